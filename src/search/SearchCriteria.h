// What a search looks for and where. Each front end builds it once (the
// desktop from its criteria and start directory dialogs, lorvane-find from
// its options) before the run, which only reads it.
#pragma once

#include <string>
#include <vector>

using CStringArray = std::vector<std::string>;

// The folder a directory search walks, as the start directory dialog (or
// lorvane-find's -d, -f and -s) gives it.
struct SStartDir {
    std::string m_strStartDir;
    std::string m_strFilter = "*.*";
    bool m_bSubDirs = false;
    // What the walk leaves out: exclusion patterns separated by ";" or ","
    // (see ExclusionRules.h), what Git ignores, and (unless m_bHidden)
    // folders whose names begin with ".". ".git" is never entered.
    std::string m_strExclude;
    bool m_bGitIgnore = false;
    bool m_bHidden = false;
};

struct SSearchCriteria {
    std::string m_strFindString;
    bool m_bWholeWord = false;
    bool m_bMatchCase = false;
    bool m_bWildCards = false;
    bool m_bRegExp = false;
    // With m_bRegExp: the Lorvane is a Perl-compatible regular expression
    // (PCRE2), taken as typed; m_bUnixFile has no meaning then.
    bool m_bPcre = false;
    bool m_bUnixFile = false;
    // Where: the Search File list, or the files a directory walk finds.
    bool m_bSelectFiles = true;
    CStringArray m_arrSearchFiles;
    // Directory mode: the start directory answer; cancelled when the user
    // cancelled the start directory dialog (the run then searches nothing).
    SStartDir m_startDir;
    bool m_bStartDirCancelled = false;

    // A plain search (no wild cards, no regular expression) lists every
    // occurrence of the Find String, so a file without one needs no matcher.
    bool IsPlainSearch() const { return !m_bWildCards && !m_bRegExp; }
    // A Perl-compatible regular-expression search.
    bool IsPcreSearch() const { return m_bRegExp && m_bPcre; }
};
