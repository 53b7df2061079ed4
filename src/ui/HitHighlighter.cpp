#include "ui/HitHighlighter.h"

#include "search/LineStore.h"
#include "search/ListingLine.h"
#include "search/ListingWriter.h"
#include "search/MatchSpanFinder.h"
#include "ui/DisplayText.h"

#include <algorithm>

namespace {

// Where the listed text of the hit line `row` begins: after its number and
// the two blanks that follow it.
std::size_t TextStart(std::string_view row) {
    const std::size_t nDigits = std::min(row.find_first_not_of("0123456789"), row.size());
    return std::min(nDigits + 2, row.size());
}

// A line stored at the listing's longest length was (most likely) cut there:
// what followed in the file is unknown, so no match may run on past it.
bool IsCut(std::string_view row) {
    return row.size() >= kMaxListedLine;
}

// Sorts `spans` and merges those that overlap or touch.
void Merge(std::vector<SMatchSpan>& spans) {
    std::sort(spans.begin(), spans.end(),
              [](const SMatchSpan& a, const SMatchSpan& b) { return a.nStart < b.nStart; });
    std::size_t n = 0;
    for (const SMatchSpan& span : spans) {
        if (n > 0 && span.nStart <= spans[n - 1].nEnd)
            spans[n - 1].nEnd = std::max(spans[n - 1].nEnd, span.nEnd);
        else
            spans[n++] = span;
    }
    spans.resize(n);
}

} // namespace

CHitHighlighter::CHitHighlighter(const CLineStore& store, const SSearchCriteria& criteria)
    : m_store(store), m_criteria(criteria) {}

CHitHighlighter::~CHitHighlighter() = default;

CHitHighlighter::SKey CHitHighlighter::KeyOf(const SSearchCriteria& criteria) {
    return {criteria.m_strFindString, criteria.m_bWholeWord, criteria.m_bMatchCase,
            criteria.m_bWildCards,    criteria.m_bRegExp,    criteria.m_bUnixFile,
            criteria.m_bPcre};
}

const CMatchSpanFinder* CHitHighlighter::Finder() const {
    // Compared on every call: the criteria of a document change only when
    // its criteria dialog is accepted, and comparing costs far less than
    // finding a match.
    if (!m_bPrepared || !(m_key == KeyOf(m_criteria))) {
        m_key = KeyOf(m_criteria);
        m_bPrepared = true;
        m_pFinder.reset();
        if (!m_key.strFind.empty()) {
            m_pFinder = std::make_unique<CMatchSpanFinder>(m_criteria);
            const SPreparedFindString& prepared = m_pFinder->Prepared();
            m_nLineFeeds = static_cast<std::size_t>(
                std::count(prepared.strBytes.begin(), prepared.strBytes.end(), '\n'));
            // A Find String that crosses lines through CR LF was meant for
            // files with CR LF line ends.
            m_strLineEnd = prepared.strBytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        }
    }
    return m_pFinder.get();
}

std::vector<SMatchSpan> CHitHighlighter::ByteSpans(std::size_t nIndex) const {
    std::vector<SMatchSpan> spans;
    if (nIndex >= m_store.Count())
        return spans;
    const std::string_view row = m_store.Line(nIndex);
    if (RecogniseListingLine(row).eKind != EListingLineKind::Hit)
        return spans;
    const CMatchSpanFinder* finder = Finder();
    if (finder == nullptr)
        return spans;
    // The listed text alone, without its number: a "^" matches at its
    // start, and the blanks after the number are not the file's.
    const std::size_t nTextStart = TextStart(row);
    finder->Find(row.substr(nTextStart), spans);
    for (SMatchSpan& span : spans) {
        span.nStart += nTextStart;
        span.nEnd += nTextStart;
    }
    if (m_nLineFeeds > 0) {
        AddJoinedSpans(nIndex, nTextStart, *finder, spans);
        Merge(spans);
    }
    return spans;
}

void CHitHighlighter::AddJoinedSpans(std::size_t nIndex, std::size_t nTextStart,
                                     const CMatchSpanFinder& finder,
                                     std::vector<SMatchSpan>& spans) const {
    // A hit lies on at most one line more than its Find String holds line
    // feeds, and hits never share a line: the lines that may belong to this
    // row's hit are the hit lines up to that many above and below it whose
    // numbers follow each other.
    const auto number = [this](std::size_t i) { return RecogniseListingLine(m_store.Line(i)); };
    const unsigned nLine = number(nIndex).nLine;
    std::size_t nFirst = nIndex;
    while (nFirst > 0 && nIndex - nFirst < m_nLineFeeds) {
        const SListingLine above = number(nFirst - 1);
        if (above.eKind != EListingLineKind::Hit || above.nLine + (nIndex - nFirst) + 1 != nLine ||
            IsCut(m_store.Line(nFirst - 1)))
            break;
        --nFirst;
    }
    std::size_t nLast = nIndex;
    while (nLast + 1 < m_store.Count() && nLast - nIndex < m_nLineFeeds &&
           !IsCut(m_store.Line(nLast))) {
        const SListingLine below = number(nLast + 1);
        if (below.eKind != EListingLineKind::Hit || below.nLine != nLine + (nLast - nIndex) + 1)
            break;
        ++nLast;
    }
    // The lines as the file had them, each with its line end (a Find String
    // that ends with one matches at the end of a line), except after a line
    // that was cut.
    std::string joined;
    std::size_t nRowStart = 0;
    std::size_t nRowEnd = 0;
    for (std::size_t i = nFirst; i <= nLast; ++i) {
        const std::string_view line = m_store.Line(i);
        if (i == nIndex)
            nRowStart = joined.size();
        joined.append(line.substr(TextStart(line)));
        if (i == nIndex)
            nRowEnd = joined.size();
        if (!IsCut(line))
            joined.append(m_strLineEnd);
    }
    std::vector<SMatchSpan> found;
    finder.Find(joined, found);
    for (const SMatchSpan& span : found) {
        const std::size_t nStart = std::max(span.nStart, nRowStart);
        const std::size_t nEnd = std::min(span.nEnd, nRowEnd);
        if (nStart < nEnd)
            spans.push_back({nStart - nRowStart + nTextStart, nEnd - nRowStart + nTextStart});
    }
}

std::vector<SDisplaySpan> CHitHighlighter::DisplaySpans(std::size_t nIndex) const {
    std::vector<SDisplaySpan> shown;
    const std::vector<SMatchSpan> spans = ByteSpans(nIndex);
    if (spans.empty())
        return shown;
    const std::string_view row = m_store.Line(nIndex);
    shown.reserve(spans.size());
    for (const SMatchSpan& span : spans) {
        const qsizetype nStart = DisplayOffset(row, span.nStart);
        const qsizetype nEnd = DisplayOffset(row, span.nEnd);
        if (nEnd > nStart)
            shown.push_back({nStart, nEnd - nStart});
    }
    return shown;
}
