#include "search/LeaveOutRules.h"

CLeaveOutRules::CLeaveOutRules(const SStartDir& start)
    : m_strStartDir(start.m_strStartDir), m_exclusions(start.m_strExclude),
      m_bHidden(start.m_bHidden) {
    if (start.m_bGitIgnore)
        m_pGit = std::make_unique<CGitIgnoreRules>(start.m_strStartDir);
}

void CLeaveOutRules::EnterFolder(const std::string& strPath) {
    m_strFolderRel.clear();
    if (strPath.size() > m_strStartDir.size()) {
        m_strFolderRel = strPath.substr(m_strStartDir.size());
        while (m_strFolderRel.starts_with('/'))
            m_strFolderRel.erase(0, 1);
        m_strFolderRel += '/';
    }
    if (m_pGit)
        m_pGit->EnterFolder(strPath);
}

std::string CLeaveOutRules::RelativePath(const std::string& name) const {
    return m_strFolderRel + name;
}

bool CLeaveOutRules::LeavesOutFolder(const std::string& name) {
    const bool bHidden = name.starts_with('.');
    const bool bLeftOut =
        (bHidden && (!m_bHidden || name == ".git")) ||
        (!m_exclusions.IsEmpty() && m_exclusions.ExcludesFolder(RelativePath(name), name)) ||
        (m_pGit && m_pGit->IgnoresFolder(name));
    m_nFoldersLeftOut += bLeftOut;
    return bLeftOut;
}

bool CLeaveOutRules::LeavesOutFile(const std::string& name) {
    const bool bLeftOut =
        (!m_exclusions.IsEmpty() && m_exclusions.ExcludesFile(RelativePath(name), name)) ||
        (m_pGit && m_pGit->IgnoresFile(name));
    m_nFilesLeftOut += bLeftOut;
    return bLeftOut;
}
