#include "match/MatchSpans.h"

#include "match/CaseFold.h"
#include "match/FoldedMatch.h"
#include "match/LiteralFinder.h"
#include "match/MatchSink.h"
#include "match/PlainMatcher.h"
#include "match/RegExpMatcher.h"
#include "match/WildCardMatcher.h"

namespace {

// Takes the first hit of a scan and stops it there.
class CFirstMatch : public IMatchSink {
  public:
    explicit CFirstMatch(const char* pBase) : m_pBase(pBase) {}

    void AddHit(const SHit& hit) override {
        if (m_bFound)
            return;
        m_bFound = true;
        const std::size_t lineStart = static_cast<std::size_t>(hit.strLines.data() - m_pBase);
        m_span = {lineStart + hit.nMatchStart, lineStart + hit.nMatchEnd};
    }
    void EndFile(bool) override {}
    void AddFailure(std::string_view) override {}
    void ShowProgress(std::string_view, int) override {}
    bool ShouldStop() const override { return m_bFound; }

    bool Found() const { return m_bFound; }
    const SMatchSpan& Span() const { return m_span; }

  private:
    const char* m_pBase;
    bool m_bFound = false;
    SMatchSpan m_span;
};

// The first match in `rest` (which a matcher reads with two NUL bytes after
// it), relative to its start.
bool FirstMatch(const std::string& rest, const SMatchSetup& setup, SMatchSpan& span) {
    CFirstMatch sink(rest.data());
    SMatchInput input;
    input.pStart = rest.data();
    input.pEnd = rest.data() + rest.size() - 2;
    input.strFind = setup.strFind;
    input.nLength = rest.size() - 2;
    input.bMatchCase = setup.bMatchCase;
    CFoldBuffer folded;
    switch (setup.eKind) {
    case EMatchKind::Plain:
        if (setup.strFind.empty())
            return false;
        MatchPlainOrWildCards(sink, input, false, folded);
        break;
    case EMatchKind::WildCards:
        MatchPlainOrWildCards(sink, input, true, folded);
        break;
    case EMatchKind::RegExp:
        MatchRegExp(sink, input, SRegExpPattern{setup.pRegExpList, setup.bAnchorLineStart});
        break;
    case EMatchKind::Pcre:
        return false; // searched in place (AppendPcreSpans)
    }
    if (!sink.Found())
        return false;
    span = sink.Span();
    span.nEnd = std::min(span.nEnd, input.nLength);
    return true;
}

// The matches of a Perl-compatible pattern, found in the text itself. After
// an empty match (the one before nFrom included) the search moves on by one
// character, so no match is found twice; none starts past a final line feed.
void AppendPcreSpans(std::string_view text, std::size_t nFrom, const CPcrePattern& pattern,
                     std::vector<SMatchSpan>& spans) {
    // The search may start a match at the very end (the last start allowed
    // is never the LF of a CR LF, where the machine code may wrongly start
    // one); one found there is dropped after a final line feed.
    const bool bEndsWithLineFeed = !text.empty() && text.back() == '\n';
    bool bAfterEmpty = !spans.empty() && spans.back().nStart == nFrom && spans.back().nEnd == nFrom;
    while (true) {
        if (bAfterEmpty) {
            ++nFrom;
            while (nFrom < text.size() && (static_cast<unsigned char>(text[nFrom]) & 0xC0) == 0x80)
                ++nFrom;
        }
        SPcreMatch match;
        if (nFrom > text.size() ||
            pattern.Find(text.data(), text.size(), nFrom, text.size(), match, EPcreUse::Spans) !=
                EPcreFind::Found ||
            (match.nStart == text.size() && bEndsWithLineFeed))
            return;
        spans.push_back({match.nStart, match.nEnd});
        bAfterEmpty = match.nEnd == match.nStart;
        nFrom = match.nEnd;
    }
}

} // namespace

void AppendMatchSpans(std::string_view text, std::size_t nFrom, const SMatchSetup& setup,
                      std::vector<SMatchSpan>& spans) {
    if (setup.eKind == EMatchKind::Pcre) {
        if (setup.pPcre != nullptr)
            AppendPcreSpans(text, nFrom, *setup.pPcre, spans);
        return;
    }
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (setup.eKind == EMatchKind::Plain && !setup.strFind.empty() &&
        (setup.bMatchCase || !NeedsFoldedText(setup.strFind, begin, end))) {
        // Every occurrence is a match: one finder goes through the text
        // itself, as the plain scan's does.
        const CLiteralFinder finder(setup.strFind, setup.bMatchCase);
        const std::size_t nLength = setup.strFind.size();
        for (const char* p = begin + std::min(nFrom, text.size());
             static_cast<std::size_t>(end - p) >= nLength;) {
            const char* hit = finder.Find(p, end - nLength, end);
            if (hit == nullptr)
                return;
            const auto nStart = static_cast<std::size_t>(hit - begin);
            spans.push_back({nStart, nStart + nLength});
            p = hit + nLength;
        }
        return;
    }
    std::string rest;
    while (nFrom < text.size()) {
        // An anchored pattern matches only at a line's start: the search
        // goes on from the next one.
        if (setup.eKind == EMatchKind::RegExp && setup.bAnchorLineStart && nFrom > 0 &&
            text[nFrom - 1] != '\n') {
            const std::size_t lf = text.find('\n', nFrom);
            if (lf == std::string_view::npos)
                return;
            nFrom = lf + 1;
            continue;
        }
        rest.assign(text.substr(nFrom));
        rest.append(2, '\0');
        SMatchSpan span;
        if (!FirstMatch(rest, setup, span))
            return;
        spans.push_back({nFrom + span.nStart, nFrom + span.nEnd});
        nFrom += span.nEnd > span.nStart ? span.nEnd : span.nStart + 1;
    }
}
