#include "match/FoldedMatch.h"

#include "match/CaseFold.h"
#include "match/HitLister.h"
#include "match/LineFeeds.h"
#include "match/LiteralFinder.h"
#include "match/PlainMatcher.h"
#include "match/ScanDriver.h"
#include "match/WildCardMatcher.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
            char unit[4];
            std::size_t nFolded = 0;
            p += FoldUnit(p, m_input.pEnd, unit, nFolded);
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
};

// The character of the Find String whose forms a folded plain scan looks
// for in the text as it stands: a match holds one of its forms `nOffset`
// bytes after the match's start. Only a character after ASCII characters
// that have no other form than their ASCII cases can be taken (their forms
// are one byte each, so the offset is fixed); of those the one outside ASCII
// with the fewest forms is taken (its bytes are rarer), else the first.
struct SFoldAnchor {
    std::size_t nOffset = 0;
    std::vector<std::string> arrForms;
};

SFoldAnchor FoldAnchorOf(std::string_view find) {
    SFoldAnchor best;
    bool bBestOutsideAscii = false;
    for (std::size_t i = 0; i < find.size();) {
        const std::size_t length = std::max<std::size_t>(1, Utf8SequenceLength(find.substr(i)));
        const bool bOutsideAscii = length > 1;
        const char32_t c = bOutsideAscii ? DecodeUtf8(find.data() + i, length)
                                         : static_cast<unsigned char>(find[i]);
        std::vector<std::string> forms = FoldVariants(c);
        if (forms.empty())
            forms.assign(1, std::string(find.substr(i, length)));
        const bool bOneByteForms = std::all_of(
            forms.begin(), forms.end(), [](const std::string& form) { return form.size() == 1; });
        if (i == 0 ||
            (bOutsideAscii && (!bBestOutsideAscii || forms.size() < best.arrForms.size()))) {
            best.nOffset = i;
            best.arrForms = std::move(forms);
            bBestOutsideAscii = bOutsideAscii;
        }
        // The characters after this one lie at a fixed offset only while
        // every form of the ones before is a single byte.
        if (!bOneByteForms)
            break;
        i += length;
    }
    return best;
}

// A plain scan under case folding without folding the text: candidates are
// the places where a form of the anchor character stands, and a candidate is
// a hit when the text's units there fold to the folded Find String. The text
// is read in place, so the hits need no mapping back.
class CFoldedPlainCandidates {
  public:
    CFoldedPlainCandidates(const SMatchInput& input, SFoldAnchor anchor)
        : m_nOffset(anchor.nOffset), m_pEnd(input.pEnd) {
        AppendFolded(input.strFind, m_strFolded);
        for (const std::string& form : anchor.arrForms)
            m_arrForms.push_back({CLiteralFinder(form, true), nullptr, nullptr});
    }

    const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount&) {
        const char* lo = from + m_nOffset;
        const char* hi = blockEnd - 1 + m_nOffset;
        if (lo >= m_pEnd)
            return nullptr;
        hi = std::min(hi, m_pEnd - 1);
        const char* first = nullptr;
        for (SForm& form : m_arrForms) {
            // What an earlier call found still holds until the scan passes
            // it; a block searched without a find stays without one.
            if (form.pFound == nullptr || form.pFound < lo) {
                if (form.pFound == nullptr && form.pNoneUpTo != nullptr && form.pNoneUpTo >= hi)
                    continue;
                form.pFound = form.finder.Find(lo, hi, m_pEnd);
                if (form.pFound == nullptr) {
                    form.pNoneUpTo = hi;
                    continue;
                }
            }
            if (form.pFound <= hi && (first == nullptr || form.pFound < first))
                first = form.pFound;
        }
        return first != nullptr ? first - m_nOffset : nullptr;
    }
    bool HitAt(const char* p, const char* lineEnd) {
        // A Find String that ends with a line feed matches up to and with
        // the line feed at lineEnd.
        const char* limit = lineEnd < m_pEnd ? lineEnd + 1 : m_pEnd;
        m_pMatchEnd = FoldedMatchEnd(p, limit, m_pEnd, m_strFolded);
        m_nCompared += m_strFolded.size();
        return m_pMatchEnd != nullptr;
    }
    const char* MatchEnd(const char*) const { return m_pMatchEnd; }
    const char* AfterFailure(const char* p) const { return p + 1; }
    void AfterHit(const char*) const {}
    std::size_t TakeWork() {
        std::size_t nWork = m_nCompared;
        for (const SForm& form : m_arrForms)
            nWork += form.finder.Work();
        const std::size_t nNew = nWork - m_nWorkTaken;
        m_nWorkTaken = nWork;
        return nNew;
    }

  private:
    struct SForm {
        CLiteralFinder finder;
        const char* pFound;    // its next place at or after the scan's, or nullptr
        const char* pNoneUpTo; // with pFound nullptr: not found up to here
    };

    std::string m_strFolded;
    std::vector<SForm> m_arrForms;
    std::size_t m_nOffset;
    const char* m_pEnd;
    const char* m_pMatchEnd = nullptr;
    std::size_t m_nCompared = 0;
    std::size_t m_nWorkTaken = 0;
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
    if (!bWildCards) {
        CFoldedPlainCandidates candidates(input, FoldAnchorOf(input.strFind));
        CScanDriver driver(sink, input, input.strFind);
        driver.Run(candidates);
        return;
    }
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
