// One search: what it is about, the listing it produced, and the copy of the
// user's preferences taken when it was created.
#pragma once

#include "search/Listing.h"

#include <memory>
#include <string>
#include <vector>

using CStringArray = std::vector<std::string>;

class CProfileReader;

inline constexpr int kLineLimit = 128000; // ordinary lines one listing holds
// The longest listing line with its CR LF, as a result file holds it: a
// path of the longest a walk reaches with every byte escaped fits with room
// to spare. A longer line (a command-line path that no system call takes) is
// stored cut to it, so every listing the programs write reads back.
inline constexpr int kMaxListingLineBytes = 65536;
// The line stored in place of the first line past the limit.
inline constexpr const char* kLineLimitNote = "**** Application line limit reached! ****";
inline constexpr const char* kDefaultEditor = "xdg-open";

// The ranges the Preferences dialog accepts; a value the settings file holds
// beyond the top of its range is taken as that top.
inline constexpr int kMaxBorder = 20;       // band around the list, in pixels
inline constexpr int kMaxExpandTab = 24;    // spaces per tab
inline constexpr int kMaxSaveStrings = 100; // Find Strings remembered

class CLorvaneDoc {
  public:
    CLorvaneDoc();
    CLorvaneDoc(const CLorvaneDoc&) = delete;
    CLorvaneDoc& operator=(const CLorvaneDoc&) = delete;

    // Copies the preferences, filters, recent Find Strings and last choices
    // from the settings file at `strSettingsFile` into the fields; missing
    // or unreadable values leave the initial values, and "Border",
    // "ExpandTab" and "MaxSaveStrings" are held to kMaxBorder, kMaxExpandTab
    // and kMaxSaveStrings. `strCurrentDir` stands in for a missing
    // "LastPath". Always returns true. Does not pump events.
    bool OnNewDocument(const std::string& strSettingsFile, const std::string& strCurrentDir);
    // The same with every key read from `settings` (the file read once).
    // With `bRecentStrings` false the recent Find Strings are not loaded (a
    // front end that never shows them).
    bool OnNewDocument(const CProfileReader& settings, const std::string& strCurrentDir,
                       bool bRecentStrings = true);

    // Frees every stored line and empties the store.
    void DeleteLines();

    // True while a run of this document is between its header block and its
    // closing lines (set and cleared by the run only).
    bool IsSearching() const { return m_bSearching; }

    void SetModifiedFlag(bool bModified) { m_bModified = bModified; }
    bool IsModified() const { return m_bModified; }

    bool m_bAbort = false;
    bool m_bSelectFiles = true;
    bool m_bClosing = false;
    bool m_bStarted = false;
    bool m_bSearching = false;
    bool m_bWholeWord = false;
    bool m_bMatchCase = false;
    bool m_bFramePending = false;
    bool m_bRegExp = false;
    bool m_bUnixFile = false;
    bool m_bWildCards = false;
    std::string m_strFindString;
    std::string m_strLastFilter;
    std::string m_strLastPath;
    std::string m_strEditor = kDefaultEditor;
    CStringArray m_arrFilters;
    CStringArray m_arrFindStrings;
    // The listing's failure lines refer to these strings: never changed once
    // a run has stored them.
    CStringArray m_arrFailures;
    CStringArray m_arrSearchFiles;
    CListing m_listing; // the lines, their count and the widest
    int m_nLastFilterIndex = 1;
    int m_nBorder = 3;
    int m_nExpandTab = 4;
    int m_nPrintPages = 0;      // pages of the last print or preview
    int m_nPrintPageLines = 60; // store lines a printed page holds
    int m_nMaxSaveStrings = 20;

  private:
    bool m_bModified = false;
};
