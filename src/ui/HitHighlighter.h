// Where the matched text lies in the listed hit lines. The listing keeps no
// spans: a row is searched again when it is drawn, for that row only, with
// the run's own matchers and options (CMatchSpanFinder), so nothing is kept
// beside the listing but the prepared Find String.
#pragma once

#include "match/MatchSpans.h"
#include "search/SearchCriteria.h"

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CLineStore;
class CMatchSpanFinder;

// A highlighted stretch of a row's shown text (DisplayText of the line), in
// UTF-16 units.
struct SDisplaySpan {
    qsizetype nStart = 0;
    qsizetype nLength = 0;
    bool operator==(const SDisplaySpan&) const = default;
};

class CHitHighlighter {
  public:
    // Finds the matches of `criteria` in the lines of `store`; both belong
    // to the document and must outlive the highlighter. The Find String is
    // prepared when first needed and again whenever the criteria's Find
    // String or options differ from those it was prepared for.
    CHitHighlighter(const CLineStore& store, const SSearchCriteria& criteria);
    ~CHitHighlighter();
    CHitHighlighter(const CHitHighlighter&) = delete;
    CHitHighlighter& operator=(const CHitHighlighter&) = delete;

    // The matches on store line `nIndex`, as byte spans of the line (its
    // "%05u  " number included), in order and without overlap. Only the
    // text after the number is searched, as the file had it: a match must lie
    // inside the listed text (a line cut at its listed length shows the
    // matches inside the cut). When the Find String holds line feeds, the
    // hit lines around it with consecutive numbers are joined with line ends
    // and searched too, and the part of each match that lies on this line is
    // kept. Nothing for a line that is not a hit line, for an empty Find
    // String or a regular expression a run would refuse. Allocates; pumps
    // nothing.
    std::vector<SMatchSpan> ByteSpans(std::size_t nIndex) const;

    // The same spans in the line's shown text (see DisplayText).
    std::vector<SDisplaySpan> DisplaySpans(std::size_t nIndex) const;

  private:
    // The Find String and options the finder was prepared for.
    struct SKey {
        std::string strFind;
        bool bWholeWord = false, bMatchCase = false, bWildCards = false, bRegExp = false,
             bUnixFile = false, bPcre = false;
        bool operator==(const SKey&) const = default;
    };
    static SKey KeyOf(const SSearchCriteria& criteria);
    // The finder for the criteria of the moment (nullptr: nothing to find).
    const CMatchSpanFinder* Finder() const;
    // Appends the part on line `nIndex` of the matches in the joined text of
    // the hit lines around it.
    void AddJoinedSpans(std::size_t nIndex, std::size_t nTextStart, const CMatchSpanFinder& finder,
                        std::vector<SMatchSpan>& spans) const;

    const CLineStore& m_store;
    const SSearchCriteria& m_criteria;
    // Prepared on demand from a const call: the paint that needs it.
    mutable std::unique_ptr<CMatchSpanFinder> m_pFinder;
    mutable SKey m_key;
    mutable bool m_bPrepared = false;
    mutable std::size_t m_nLineFeeds = 0; // line feeds in the prepared Find String
    mutable std::string m_strLineEnd;     // what joins a hit's lines: "\n" or "\r\n"
};
