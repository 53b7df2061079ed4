#include "search/GitIgnoreRules.h"

#include "platform/DirectoryListing.h"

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

CGitIgnoreRules::CGitIgnoreRules(const std::string& strStartDir, WalksInto walksInto)
    : m_strStartDir(strStartDir), m_walksInto(std::move(walksInto)) {
    git_libgit2_init();
    Open(strStartDir, true);
}

CGitIgnoreRules::~CGitIgnoreRules() {
    for (const std::unique_ptr<SWorkTree>& tree : m_arrTrees) {
        tree->pListed.reset();
        git_index_free(tree->pIndex);
        git_repository_free(tree->pRepo);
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
    auto tree = std::make_unique<SWorkTree>();
    tree->pRepo = pRepo;
    if (git_repository_index(&tree->pIndex, pRepo) != 0)
        tree->pIndex = nullptr;
    tree->strWalkRoot = strPath;
    // Where the walk's folder lies in the work tree: the real paths compared.
    const std::string real = RealFolder(strPath);
    const std::string realWorkdir = RealFolder(workdir);
    if (!realWorkdir.empty() && real.starts_with(realWorkdir))
        tree->strPrefix = real.substr(realWorkdir.size());
    // Inside a folder Git ignores, all is ignored but what Git tracks: that is
    // asked path by path.
    int ignored = 0;
    if (!tree->strPrefix.empty() &&
        (git_ignore_path_is_ignored(&ignored, pRepo, tree->strPrefix.c_str()) != 0 || ignored)) {
        m_arrTrees.push_back(std::move(tree));
        return;
    }
    // What Git ignores in the folder is listed now, below each entry the walk
    // will look at.
    std::vector<std::string> arrFolders;
    std::vector<std::string> arrFiles;
    CDirectoryListing listing(strPath);
    SDirEntry entry;
    while (listing.Next(entry)) {
        if (entry.kind == EEntryKind::File)
            arrFiles.push_back(entry.strName);
        else if (entry.kind == EEntryKind::Directory && entry.strName != ".git" &&
                 m_walksInto(strPath, entry.strName))
            arrFolders.push_back(entry.strName);
    }
    tree->pListed =
        std::make_unique<CGitIgnoredPaths>(strPath, flags, tree->strPrefix, arrFolders, arrFiles);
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
    for (const std::unique_ptr<SWorkTree>& tree : m_arrTrees) {
        if (IsUnder(tree->strWalkRoot, strPath) &&
            (m_pTree == nullptr || tree->strWalkRoot.size() > m_pTree->strWalkRoot.size()))
            m_pTree = tree.get();
    }
    if (m_pTree != nullptr)
        m_strFolderPrefix = m_pTree->strPrefix + Below(m_pTree->strWalkRoot, strPath);
}

bool CGitIgnoreRules::IsReady(std::chrono::milliseconds wait) {
    return m_pTree == nullptr || m_pTree->pListed == nullptr ||
           m_pTree->pListed->WaitUntilDone(wait);
}

void CGitIgnoreRules::Cancel() {
    for (const std::unique_ptr<SWorkTree>& tree : m_arrTrees) {
        if (tree->pListed)
            tree->pListed->Cancel();
    }
}

bool CGitIgnoreRules::Ignores(const std::string& rel, bool bFolder) {
    const std::string asked = bFolder ? rel + "/" : rel;
    // What Git tracks stays, and so does a folder that holds some of it.
    git_index* pIndex = m_pTree->pIndex;
    if (pIndex != nullptr) {
        size_t pos = 0;
        if (bFolder ? git_index_find_prefix(&pos, pIndex, asked.c_str()) == 0
                    : git_index_get_bypath(pIndex, rel.c_str(), 0) != nullptr)
            return false;
    }
    if (m_pTree->pListed) {
        // libgit2's walk calls the untracked files of an ignored folder that
        // holds tracked ones untracked, where Git ignores them: with anything
        // tracked, what the walk did not call ignored is asked on its own.
        const std::optional<bool> listed = m_pTree->pListed->Ignores(asked);
        if (listed && (*listed || pIndex == nullptr || git_index_entrycount(pIndex) == 0))
            return *listed;
    }
    int ignored = 0;
    return git_ignore_path_is_ignored(&ignored, m_pTree->pRepo, asked.c_str()) == 0 && ignored != 0;
}

bool CGitIgnoreRules::IgnoresFolder(std::string_view name) {
    if (m_pTree == nullptr)
        return false;
    return Ignores(m_strFolderPrefix + std::string(name), true);
}

bool CGitIgnoreRules::IgnoresFile(std::string_view name) {
    if (m_pTree == nullptr)
        return false;
    return Ignores(m_strFolderPrefix + std::string(name), false);
}
