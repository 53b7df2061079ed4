// What a directory walk leaves out and how much: the exclusions, what Git
// ignores (when asked), and folders whose names begin with "." (unless
// hidden folders are searched; ".git" is never entered). It counts the files
// and folders it leaves out, so the run can say so.
#pragma once

#include "search/ExclusionRules.h"
#include "search/GitIgnoreRules.h"
#include "search/SearchCriteria.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

class CLeaveOutRules {
  public:
    // The rules a walk of `start` follows.
    explicit CLeaveOutRules(const SStartDir& start);
    CLeaveOutRules(const CLeaveOutRules&) = delete;
    CLeaveOutRules& operator=(const CLeaveOutRules&) = delete;

    // The walk lists folder `strPath` (the start directory or a folder below
    // it, as the walk spells it) next.
    void EnterFolder(const std::string& strPath);
    // Whether the folder or the file `name` of that folder is left out (the
    // file one that passed the filter); counted when it is.
    bool LeavesOutFolder(const std::string& name);
    bool LeavesOutFile(const std::string& name);

    // Whether what the rules need to know of the folder entered last is
    // ready (Git's listing of what it ignores), waiting at most `wait`.
    bool IsReady(std::chrono::milliseconds wait);
    // Stops what the rules still work out (the walk was stopped).
    void Cancel();

    int FilesLeftOut() const { return m_nFilesLeftOut; }
    int FoldersLeftOut() const { return m_nFoldersLeftOut; }

  private:
    // Folder `strPath` below the start directory ("" or "a/b/").
    std::string FolderRelative(const std::string& strPath) const;
    // Whether the hidden-folder rule or the exclusions leave out folder
    // `name` of the folder `strFolderRel` below the start (nothing counted).
    bool HiddenOrExcluded(const std::string& strFolderRel, const std::string& name) const;

    std::string m_strStartDir;
    CExclusionRules m_exclusions;
    std::unique_ptr<CGitIgnoreRules> m_pGit;
    bool m_bHidden;
    bool m_bSubDirs;
    std::string m_strFolderRel; // the folder entered last, below the start ("" or "a/b/")
    int m_nFilesLeftOut = 0;
    int m_nFoldersLeftOut = 0;
};
