// What a run matches with, for those who look for matches in its hits again.
#pragma once

#include "match/FindStringPrep.h"
#include "match/MatchSpans.h"
#include "search/SearchCriteria.h"

// The Find String of `criteria` as a run prepares it: a Perl-compatible
// pattern is taken as typed (PCRE2 reads its escapes itself).
inline SPreparedFindString PrepareFindStringOf(const SSearchCriteria& criteria) {
    if (criteria.IsPcreSearch()) {
        SPreparedFindString prepared;
        prepared.strBytes = criteria.m_strFindString;
        return prepared;
    }
    return PrepareFindString(criteria.m_strFindString, criteria.m_bRegExp, criteria.m_bUnixFile,
                             criteria.m_bWholeWord);
}

// The setup of a run with `criteria`, its Find String prepared as `prepared`
// (and, for a regular expression, compiled into `pRegExpList`, or for a
// Perl-compatible one into `pPcre`); it refers to them.
inline SMatchSetup MatchSetupOf(const SSearchCriteria& criteria,
                                const SPreparedFindString& prepared, const CRegExpList* pRegExpList,
                                const CPcrePattern* pPcre) {
    SMatchSetup setup;
    setup.eKind = criteria.m_bWildCards     ? EMatchKind::WildCards
                  : criteria.IsPcreSearch() ? EMatchKind::Pcre
                  : criteria.m_bRegExp      ? EMatchKind::RegExp
                                            : EMatchKind::Plain;
    setup.strFind = prepared.strBytes;
    setup.bMatchCase = criteria.m_bMatchCase;
    setup.pRegExpList = pRegExpList;
    setup.bAnchorLineStart = prepared.bAnchorLineStart;
    setup.pPcre = pPcre;
    return setup;
}
