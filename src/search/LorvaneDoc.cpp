/*
 * Sets up a new document by loading its preferences from the settings and copying their
 * file-selection mode into the criteria.
 */
#include "search/LorvaneDoc.h"

#include "platform/ProfileFile.h"

bool CLorvaneDoc::OnNewDocument(const std::string& strSettingsFile,
                                const std::string& strCurrentDir) {
    // Recent Find Strings are loaded here, as the default.
    return OnNewDocument(CProfileReader(strSettingsFile), strCurrentDir);
}

bool CLorvaneDoc::OnNewDocument(const CProfileReader& settings, const std::string& strCurrentDir,
                                bool bRecentStrings) {
    m_prefs.Load(settings, strCurrentDir, bRecentStrings);
    m_criteria.m_bSelectFiles = m_prefs.m_bSelectFiles;
    return true;
}
