// What a run matches with, for those who look for matches in its hits again.
#pragma once

#include "match/FindStringPrep.h"
#include "match/MatchSpans.h"
#include "search/SearchCriteria.h"

// The spec of a run with `criteria`, its Find String prepared as `prepared`
// (and, for a regular expression, compiled into `pRegExpList`); it refers to
// both.
inline SMatchSpec MatchSpecOf(const SSearchCriteria& criteria, const SPreparedFindString& prepared,
                              const CRegExpList* pRegExpList) {
    SMatchSpec spec;
    spec.eKind = criteria.m_bWildCards ? EMatchKind::WildCards
                 : criteria.m_bRegExp  ? EMatchKind::RegExp
                                       : EMatchKind::Plain;
    spec.strFind = prepared.strBytes;
    spec.bMatchCase = criteria.m_bMatchCase;
    spec.pRegExpList = pRegExpList;
    spec.bAnchorLineStart = prepared.bAnchorLineStart;
    return spec;
}
