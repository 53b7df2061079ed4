// The user's preferences as the settings file holds them, taken by a
// document when it is created: the editor, the list's look, the filters, the
// recent Find Strings and the last choices of the dialogs.
#pragma once

#include "search/SearchCriteria.h"

#include <string>

class CProfileReader;

inline constexpr const char* kDefaultEditor = "xdg-open";

// The ranges the Preferences dialog accepts; a value the settings file holds
// beyond the top of its range is taken as that top.
inline constexpr int kMaxBorder = 20;         // band around the list, in pixels
inline constexpr int kMaxExpandTab = 24;      // spaces per tab
inline constexpr int kMaxSaveStrings = 100;   // Find Strings remembered
inline constexpr int kMaxExcludeHistory = 10; // exclusion lists remembered

struct SPreferences {
    // Copies the preferences, filters, recent Find Strings and last choices
    // from `settings` into the fields; missing or unreadable values leave the
    // initial values, and "Border", "ExpandTab" and "MaxSaveStrings" are held
    // to kMaxBorder, kMaxExpandTab and kMaxSaveStrings. `strCurrentDir`
    // stands in for a missing "LastPath". With `bRecentStrings` false the
    // recent Find Strings are not loaded (a front end that never shows them).
    void Load(const CProfileReader& settings, const std::string& strCurrentDir,
              bool bRecentStrings = true);

    std::string m_strEditor = kDefaultEditor;
    int m_nBorder = 3;
    int m_nExpandTab = 4;
    int m_nMaxSaveStrings = 20;
    CStringArray m_arrFilters;
    CStringArray m_arrFindStrings;
    bool m_bSelectFiles = true; // the mode the criteria dialog offers first
    // The criteria dialog's "Perl-compatible" box as it was last left
    // ("PerlCompatible").
    bool m_bPcre = false;
    int m_nLastFilterIndex = 1;
    std::string m_strLastFilter;
    std::string m_strLastPath;
    // The start directory dialog's last exclusions ("LastExclude"), the
    // recent ones offered in its drop-down ("Recent Exclusions", newest
    // first, at most kMaxExcludeHistory), and its two check boxes
    // ("SkipGitIgnored", "SearchHidden").
    std::string m_strLastExclude;
    CStringArray m_arrExcludeHistory;
    bool m_bGitIgnore = false;
    bool m_bHidden = false;
    // "ListMisses": a run lists the files it searched without a match
    // ("No match Found!") among its failures. Off only when the value
    // begins with "0".
    bool m_bListMisses = true;
};
