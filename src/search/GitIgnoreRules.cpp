#include "search/GitIgnoreRules.h"

#include <git2.h>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The real path of `path` with a trailing "/" ("" when it has none).
std::string RealFolder(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return {};
    std::string real = resolved;
    if (!real.ends_with('/'))
        real += '/';
    return real;
}

// The part of `path` below `root` (both as the walk spells them), with a
// trailing "/" ("" for the root itself).
std::string Below(const std::string& root, const std::string& path) {
    if (path.size() <= root.size())
        return {};
    std::string rest = path.substr(root.size());
    while (rest.starts_with('/'))
        rest.erase(0, 1);
    if (!rest.empty() && !rest.ends_with('/'))
        rest += '/';
    return rest;
}

bool IsUnder(const std::string& root, const std::string& path) {
    return path.starts_with(root) &&
           (path.size() == root.size() || root.ends_with('/') || path[root.size()] == '/');
}

} // namespace

CGitIgnoreRules::CGitIgnoreRules(const std::string& strStartDir) : m_strStartDir(strStartDir) {
    git_libgit2_init();
    Open(strStartDir, true);
}

CGitIgnoreRules::~CGitIgnoreRules() {
    for (SWorkTree& tree : m_arrTrees) {
        git_index_free(tree.pIndex);
        git_repository_free(tree.pRepo);
    }
    git_libgit2_shutdown();
}

void CGitIgnoreRules::Open(const std::string& strPath, bool bSearchUp) {
    git_repository* pRepo = nullptr;
    const unsigned flags = bSearchUp ? 0u : static_cast<unsigned>(GIT_REPOSITORY_OPEN_NO_SEARCH);
    if (git_repository_open_ext(&pRepo, strPath.c_str(), flags, nullptr) != 0)
        return;
    const char* workdir = git_repository_workdir(pRepo);
    if (workdir == nullptr) { // a bare repository has no files to ignore
        git_repository_free(pRepo);
        return;
    }
    SWorkTree tree;
    tree.pRepo = pRepo;
    if (git_repository_index(&tree.pIndex, pRepo) != 0)
        tree.pIndex = nullptr;
    tree.strWalkRoot = strPath;
    // Where the walk's folder lies in the work tree: the real paths compared.
    const std::string real = RealFolder(strPath);
    const std::string realWorkdir = RealFolder(workdir);
    if (!realWorkdir.empty() && real.starts_with(realWorkdir))
        tree.strPrefix = real.substr(realWorkdir.size());
    m_arrTrees.push_back(std::move(tree));
}

void CGitIgnoreRules::EnterFolder(const std::string& strPath) {
    // A folder below the start with a .git of its own is a work tree of its
    // own.
    struct stat st;
    if (strPath != m_strStartDir && ::lstat((strPath + "/.git").c_str(), &st) == 0)
        Open(strPath, false);
    // The innermost work tree holding the folder governs it.
    m_pTree = nullptr;
    for (const SWorkTree& tree : m_arrTrees) {
        if (IsUnder(tree.strWalkRoot, strPath) &&
            (m_pTree == nullptr || tree.strWalkRoot.size() > m_pTree->strWalkRoot.size()))
            m_pTree = &tree;
    }
    if (m_pTree != nullptr)
        m_strFolderPrefix = m_pTree->strPrefix + Below(m_pTree->strWalkRoot, strPath);
}

bool CGitIgnoreRules::Ignores(const std::string& rel, bool bFolder) const {
    int ignored = 0;
    const std::string asked = bFolder ? rel + "/" : rel;
    if (git_ignore_path_is_ignored(&ignored, m_pTree->pRepo, asked.c_str()) != 0 || ignored == 0)
        return false;
    if (m_pTree->pIndex == nullptr)
        return true;
    // What Git tracks stays, and so does a folder that holds some of it.
    if (!bFolder)
        return git_index_get_bypath(m_pTree->pIndex, rel.c_str(), 0) == nullptr;
    size_t pos = 0;
    return git_index_find_prefix(&pos, m_pTree->pIndex, asked.c_str()) != 0;
}

bool CGitIgnoreRules::IgnoresFolder(std::string_view name) const {
    if (m_pTree == nullptr)
        return false;
    return Ignores(m_strFolderPrefix + std::string(name), true);
}

bool CGitIgnoreRules::IgnoresFile(std::string_view name) const {
    if (m_pTree == nullptr)
        return false;
    return Ignores(m_strFolderPrefix + std::string(name), false);
}
