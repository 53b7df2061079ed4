// What Git ignores in the work trees a directory walk passes through, read
// with libgit2: the .gitignore files at every level, .git/info/exclude and
// the user's global excludes file. A file Git tracks is never ignored (as
// `git ls-files --cached --others --exclude-standard` lists it), nor a
// folder that holds one. A folder with a .git of its own below the start
// directory is another work tree (a nested repository or a submodule): its
// own rules apply there, not the outer tree's.
//
// Each work tree's ignored paths are listed ahead of the walk, in threads
// (CGitIgnoredPaths); a path the listing does not cover is asked of libgit2
// on its own.
#pragma once

#include "search/GitIgnoredPaths.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct git_repository;
struct git_index;

class CGitIgnoreRules {
  public:
    // Whether the walk goes into folder `name` of folder `strFolderPath`
    // (not worth listing what Git ignores in it otherwise).
    using WalksInto =
        std::function<bool(const std::string& strFolderPath, const std::string& name)>;

    // The rules for a walk from `strStartDir` (as the walk spells its paths).
    // Outside any work tree they ignore nothing.
    CGitIgnoreRules(const std::string& strStartDir, WalksInto walksInto);
    ~CGitIgnoreRules();
    CGitIgnoreRules(const CGitIgnoreRules&) = delete;
    CGitIgnoreRules& operator=(const CGitIgnoreRules&) = delete;

    // The walk lists folder `strPath` (below or at the start directory) next.
    void EnterFolder(const std::string& strPath);
    // Whether the listing of what Git ignores in the folder entered last is
    // ready, waiting at most `wait` for it.
    bool IsReady(std::chrono::milliseconds wait);
    // Stops the listings that still run.
    void Cancel();
    // Whether Git ignores the folder or the file `name` in the folder entered
    // last.
    bool IgnoresFolder(std::string_view name);
    bool IgnoresFile(std::string_view name);

  private:
    struct SWorkTree {
        git_repository* pRepo = nullptr;
        git_index* pIndex = nullptr;
        std::string strWalkRoot; // the walk's spelling of the folder paths below start from
        std::string strPrefix;   // that folder's path in the work tree ("" or "a/b/")
        std::unique_ptr<CGitIgnoredPaths> pListed;
    };
    void Open(const std::string& strPath, bool bSearchUp);
    bool Ignores(const std::string& rel, bool bFolder);

    std::string m_strStartDir;
    WalksInto m_walksInto;
    std::vector<std::unique_ptr<SWorkTree>> m_arrTrees;
    SWorkTree* m_pTree = nullptr;  // the work tree of the folder entered last
    std::string m_strFolderPrefix; // that folder's path in its work tree ("" or "a/b/")
};
