/*
 * Decides which folders and files the walk leaves out, from hidden names, the user's exclusions
 * and, if chosen, Git's ignore rules, counting each one left out. EnterFolder must precede the
 * LeavesOut calls, which use the folder path it records.
 */
#include "search/LeaveOutRules.h"

CLeaveOutRules::CLeaveOutRules(const SStartDir& start)
    : m_strStartDir(start.m_strStartDir), m_exclusions(start.m_strExclude),
      m_bHidden(start.m_bHidden), m_bSubDirs(start.m_bSubDirs) {
    // Git's listing is built only for folders the walk will enter, so those it skips anyway cost
    // nothing.
    if (start.m_bGitIgnore)
        m_pGit = std::make_unique<CGitIgnoreRules>(
            start.m_strStartDir, [this](const std::string& strFolderPath, const std::string& name) {
                return m_bSubDirs && !HiddenOrExcluded(FolderRelative(strFolderPath), name);
            });
}

bool CLeaveOutRules::IsReady(std::chrono::milliseconds wait) {
    return !m_pGit || m_pGit->IsReady(wait);
}

void CLeaveOutRules::Cancel() {
    if (m_pGit)
        m_pGit->Cancel();
}

// With start "/src", "/src/a/b" gives "a/b/"; the start itself gives "".
std::string CLeaveOutRules::FolderRelative(const std::string& strPath) const {
    if (strPath.size() <= m_strStartDir.size())
        return {};
    std::string rel = strPath.substr(m_strStartDir.size());
    while (rel.starts_with('/'))
        rel.erase(0, 1);
    return rel + '/';
}

void CLeaveOutRules::EnterFolder(const std::string& strPath) {
    m_strFolderRel = FolderRelative(strPath);
    if (m_pGit)
        m_pGit->EnterFolder(strPath);
}

bool CLeaveOutRules::HiddenOrExcluded(const std::string& strFolderRel,
                                      const std::string& name) const {
    // Dot names are left out unless hidden ones are wanted; ".git" always is.
    return (name.starts_with('.') && (!m_bHidden || name == ".git")) ||
           (!m_exclusions.IsEmpty() && m_exclusions.ExcludesFolder(strFolderRel + name, name));
}

bool CLeaveOutRules::LeavesOutFolder(const std::string& name) {
    const bool bLeftOut =
        HiddenOrExcluded(m_strFolderRel, name) || (m_pGit && m_pGit->IgnoresFolder(name));
    // The bool adds 0 or 1.
    m_nFoldersLeftOut += bLeftOut;
    return bLeftOut;
}

bool CLeaveOutRules::LeavesOutFile(const std::string& name) {
    const bool bLeftOut =
        (!m_exclusions.IsEmpty() && m_exclusions.ExcludesFile(m_strFolderRel + name, name)) ||
        (m_pGit && m_pGit->IgnoresFile(name));
    m_nFilesLeftOut += bLeftOut;
    return bLeftOut;
}
