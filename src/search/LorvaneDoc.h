// One search document: its criteria, the copy of the user's preferences
// taken when it was created, and the listing its run produced or its result
// file held. The run's live state belongs to the run; the document only
// says whether one is going.
#pragma once

#include "search/Listing.h"
#include "search/Preferences.h"
#include "search/RunState.h"
#include "search/SearchCriteria.h"

#include <string>

class CProfileReader;

inline constexpr int kLineLimit = 128000; // ordinary lines one listing holds
// The longest listing line with its CR LF, as a result file holds it: a
// path of the longest a walk reaches with every byte escaped fits with room
// to spare. A longer line (a command-line path that no system call takes) is
// stored cut to it, so every listing the programs write reads back.
inline constexpr int kMaxListingLineBytes = 65536;
// The line stored in place of the first line past the limit.
inline constexpr const char* kLineLimitNote = "**** Application line limit reached! ****";

class CLorvaneDoc {
  public:
    CLorvaneDoc() = default;
    CLorvaneDoc(const CLorvaneDoc&) = delete;
    CLorvaneDoc& operator=(const CLorvaneDoc&) = delete;

    // Loads the preferences from the settings file at `strSettingsFile` (see
    // SPreferences::Load) and offers their last mode in the criteria.
    // Always returns true. Does not pump events.
    bool OnNewDocument(const std::string& strSettingsFile, const std::string& strCurrentDir);
    // The same with every key read from `settings` (the file read once).
    bool OnNewDocument(const CProfileReader& settings, const std::string& strCurrentDir,
                       bool bRecentStrings = true);

    // True while a run of this document is between its header block and its
    // closing lines.
    bool IsSearching() const { return m_pRun != nullptr && m_pRun->IsSearching(); }
    // The run that stores into this document (nullptr: none), set by the run
    // for its lifetime.
    void SetRunState(const CRunState* pRun) { m_pRun = pRun; }

    void SetModifiedFlag(bool bModified) { m_bModified = bModified; }
    bool IsModified() const { return m_bModified; }

    SSearchCriteria m_criteria;
    SPreferences m_prefs;
    CListing m_listing;
    bool m_bStarted = false; // a search was begun in this document
    bool m_bClosing = false; // the document is closing: a read in progress ends
    bool m_bFramePending = false;
    int m_nPrintPages = 0;      // pages of the last print or preview
    int m_nPrintPageLines = 60; // store lines a printed page holds

  private:
    const CRunState* m_pRun = nullptr;
    bool m_bModified = false;
};
