#include "match/FoldedMatch.h"

#include "match/CaseFold.h"
#include "match/HitLister.h"
#include "match/LineFeeds.h"
#include "match/PlainMatcher.h"
#include "match/WildCardMatcher.h"
#include "platform/Utf8.h"

#include <cstring>
#include <string>

namespace {

// The folded length of the unit (a valid sequence, else one byte) at `p`.
std::size_t FoldedUnit(const char* p, const char* end, std::size_t& nFoldedLength,
                       std::string& scratch) {
    const std::size_t length =
        Utf8SequenceLength(std::string_view(p, static_cast<std::size_t>(end - p)));
    if (length <= 1) {
        nFoldedLength = 1;
        return 1;
    }
    scratch.clear();
    AppendFolded(std::string_view(p, length), scratch);
    nFoldedLength = scratch.size();
    return length;
}

// Hands the folded scan's hits on as they lie in the text: lines are the
// same in both (a line feed folds to itself), and within a line the folded
// offsets are found again by folding the line's units one by one.
class CUnfoldingSink : public IMatchSink {
  public:
    CUnfoldingSink(IMatchSink& sink, const SMatchInput& input, const SMatchInput& folded)
        : m_sink(sink), m_lister(sink, input), m_input(input), m_pFoldedEnd(folded.pEnd),
          m_pLine(input.pStart), m_pFoldedLine(folded.pStart) {}

    void AddHit(const SHit& hit) override {
        // The hit's first line, in both texts.
        if (m_nLine < hit.nLine) {
            const std::size_t n = hit.nLine - m_nLine;
            m_pLine = AfterNthLineFeed(m_pLine, m_input.pEnd, n);
            m_pFoldedLine = AfterNthLineFeed(m_pFoldedLine, m_pFoldedEnd, n);
            m_nLine = hit.nLine;
        }
        const char* foldedMatchStart = hit.strLines.data() + hit.nMatchStart;
        const char* foldedMatchEnd = hit.strLines.data() + hit.nMatchEnd;
        const char* matchStart = Unfold(foldedMatchStart);
        const char* matchEnd = Unfold(foldedMatchEnd);
        // The hit's last line ends where the text's line does.
        const char* lineEnd = m_pLine;
        for (std::size_t n = HitLineCount(hit); n > 0; --n) {
            const void* lf =
                std::memchr(lineEnd, '\n', static_cast<std::size_t>(m_input.pEnd - lineEnd));
            lineEnd = lf != nullptr ? static_cast<const char*>(lf) : m_input.pEnd;
            if (n > 1 && lineEnd < m_input.pEnd)
                ++lineEnd;
        }
        m_lister.ListSpan(m_pLine, lineEnd, hit.nLine, matchStart, matchEnd);
    }
    void EndFile(bool bAnyHit) override { m_sink.EndFile(bAnyHit); }
    void AddFailure(std::string_view reason) override { m_sink.AddFailure(reason); }
    void ShowProgress(std::string_view fileName, int nPercent) override {
        m_sink.ShowProgress(fileName, nPercent);
    }
    bool ShouldStop() const override { return m_sink.ShouldStop(); }

  private:
    static const char* AfterNthLineFeed(const char* p, const char* end, std::size_t n) {
        const char* lf = FindNthLineFeed(p, end, n);
        return lf < end ? lf + 1 : end;
    }

    // Where the folded position `folded` (on or after the current folded
    // line's start) lies in the text.
    const char* Unfold(const char* folded) {
        const char* p = m_pLine;
        const char* f = m_pFoldedLine;
        while (f < folded && p < m_input.pEnd) {
            std::size_t nFolded = 0;
            p += FoldedUnit(p, m_input.pEnd, nFolded, m_scratch);
            f += nFolded;
        }
        return p;
    }

    IMatchSink& m_sink;
    CHitLister m_lister;
    const SMatchInput& m_input;
    const char* m_pFoldedEnd;
    unsigned m_nLine = 1;
    const char* m_pLine;       // the start of line m_nLine in the text
    const char* m_pFoldedLine; // and in the folded text
    std::string m_scratch;
};

} // namespace

char* CFoldBuffer::Reserve(std::size_t nBytes) {
    if (nBytes > m_nCapacity) {
        m_nCapacity = 0;
        if (!m_memory.Allocate(nBytes + nBytes / 2))
            return nullptr;
        m_nCapacity = nBytes + nBytes / 2;
    }
    return m_memory.Data();
}

void MatchFolded(IMatchSink& sink, const SMatchInput& input, bool bWildCards,
                 CFoldBuffer& scratch) {
    const std::string_view text(input.pStart, static_cast<std::size_t>(input.pEnd - input.pStart));
    char* start = scratch.Reserve(text.size() * 2 + 2);
    if (start == nullptr) {
        if (bWildCards)
            MatchWildCards(sink, input);
        else
            MatchPlain(sink, input);
        return;
    }
    char* end = FoldInto(text, start);
    end[0] = '\0';
    end[1] = '\0';
    std::string find;
    AppendFolded(input.strFind, find);

    SMatchInput folded = input;
    folded.pStart = start;
    folded.pEnd = end;
    folded.strFind = find;
    folded.nLength = static_cast<std::size_t>(end - start);
    folded.bMatchCase = true;
    CUnfoldingSink unfolding(sink, input, folded);
    if (bWildCards)
        MatchWildCards(unfolding, folded);
    else
        MatchPlain(unfolding, folded);
}

void MatchPlainOrWildCards(IMatchSink& sink, const SMatchInput& input, bool bWildCards,
                           CFoldBuffer& scratch) {
    if (!input.bMatchCase && NeedsFoldedText(input.strFind, input.pStart, input.pEnd)) {
        MatchFolded(sink, input, bWildCards, scratch);
        return;
    }
    if (bWildCards)
        MatchWildCards(sink, input);
    else
        MatchPlain(sink, input);
}
