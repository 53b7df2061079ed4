/*
 * Prepares and compiles a search's Find String once as a run would, then appends its matches in
 * any given text through the stored setup.
 */
#include "search/MatchSpanFinder.h"

#include "match/RegExpCompile.h"
#include "search/MatchSetupOf.h"

CMatchSpanFinder::CMatchSpanFinder(const SSearchCriteria& criteria)
    : m_prepared(PrepareFindStringOf(criteria)), m_pRegExpList(std::make_unique<CRegExpList>()) {
    if (criteria.IsPcreSearch()) {
        std::string strError;
        m_pPcre = CPcrePattern::Compile(criteria.m_strFindString, criteria.m_bMatchCase, strError);
        // A refused pattern makes every later find append nothing rather than fail.
        m_bUsable = m_pPcre != nullptr;
    } else if (criteria.m_bRegExp) {
        m_bUsable = CompileRegExp(m_prepared.strBytes, criteria.m_bMatchCase, *m_pRegExpList);
    }
    // Built last because the setup points into the members compiled above.
    m_setup = MatchSetupOf(criteria, m_prepared, m_pRegExpList.get(), m_pPcre.get());
}

void CMatchSpanFinder::Find(std::string_view text, std::vector<SMatchSpan>& spans) const {
    FindFrom(text, 0, spans);
}

void CMatchSpanFinder::FindFrom(std::string_view text, std::size_t nFrom,
                                std::vector<SMatchSpan>& spans) const {
    if (m_bUsable)
        AppendMatchSpans(text, nFrom, m_setup, spans);
}
