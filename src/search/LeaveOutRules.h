// What a directory walk leaves out and how much: the exclusions, what Git
// ignores (when asked), and folders whose names begin with "." (unless
// hidden folders are searched; ".git" is never entered). It counts the files
// and folders it leaves out, so the run can say so.
#pragma once

#include "search/ExclusionRules.h"
#include "search/GitIgnoreRules.h"
#include "search/SearchCriteria.h"

#include <memory>
#include <string>
#include <string_view>

class CLeaveOutRules {
  public:
    // The rules a walk of `start` follows.
    explicit CLeaveOutRules(const SStartDir& start);

    // The walk lists folder `strPath` (the start directory or a folder below
    // it, as the walk spells it) next.
    void EnterFolder(const std::string& strPath);
    // Whether the folder or the file `name` of that folder is left out (the
    // file one that passed the filter); counted when it is.
    bool LeavesOutFolder(const std::string& name);
    bool LeavesOutFile(const std::string& name);

    int FilesLeftOut() const { return m_nFilesLeftOut; }
    int FoldersLeftOut() const { return m_nFoldersLeftOut; }

  private:
    std::string RelativePath(const std::string& name) const;

    std::string m_strStartDir;
    CExclusionRules m_exclusions;
    std::unique_ptr<CGitIgnoreRules> m_pGit;
    bool m_bHidden;
    std::string m_strFolderRel; // the folder entered last, below the start ("" or "a/b/")
    int m_nFilesLeftOut = 0;
    int m_nFoldersLeftOut = 0;
};
