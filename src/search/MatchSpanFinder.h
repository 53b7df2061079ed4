// Where a search's Find String matches in a piece of text, for those who show
// the matches of a listing again (the highlight in the list, the preview):
// the Find String prepared (and compiled) once from the criteria, as the run
// prepared it, and the matches found by the run's own matchers.
#pragma once

#include "match/FindStringPrep.h"
#include "match/MatchSpans.h"
#include "match/PcrePattern.h"
#include "match/RegularExp.h"
#include "search/SearchCriteria.h"

#include <memory>
#include <string_view>
#include <vector>

class CMatchSpanFinder {
  public:
    // Prepares the Find String of `criteria` as a run does. A regular
    // expression the run would refuse (the element limit, or PCRE2's
    // refusal) finds nothing.
    explicit CMatchSpanFinder(const SSearchCriteria& criteria);
    CMatchSpanFinder(const CMatchSpanFinder&) = delete;
    CMatchSpanFinder& operator=(const CMatchSpanFinder&) = delete;

    // Appends the matches in `text` (in order, without overlap) to `spans`.
    // Allocates; pumps nothing.
    void Find(std::string_view text, std::vector<SMatchSpan>& spans) const;
    // The same from offset `nFrom` on.
    void FindFrom(std::string_view text, std::size_t nFrom, std::vector<SMatchSpan>& spans) const;

    // The Find String as the run prepared it (its line feeds tell how many
    // lines a hit may span).
    const SPreparedFindString& Prepared() const { return m_prepared; }

  private:
    SPreparedFindString m_prepared;
    std::unique_ptr<CRegExpList> m_pRegExpList;
    std::unique_ptr<CPcrePattern> m_pPcre;
    SMatchSetup m_setup;
    bool m_bUsable = true;
};
