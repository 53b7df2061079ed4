#include "match/WildCardMatcher.h"

#include "match/ByteHelpers.h"
#include "match/LiteralFinder.h"
#include "match/ScanDriver.h"

#include <memory>
#include <optional>

namespace {

bool IsWild(char c) { return c == '?' || c == '*'; }

bool Agree(char text, char find, bool bMatchCase) {
    return BytesAgree(static_cast<unsigned char>(text), static_cast<unsigned char>(find), bMatchCase);
}

class CWildCardCandidates {
  public:
    explicit CWildCardCandidates(const SMatchInput& input) : m_input(input) {
        const std::string_view find = input.strFind;
        // Candidates of a Find String that begins with a literal are found by
        // its literal head; one that begins with a wild card (or a line feed)
        // is tried at every position the scan reaches.
        std::size_t head = 0;
        while (head < find.size() && !IsWild(find[head]))
            ++head;
        if (head > 0 && find[0] != '\n')
            m_finder = std::make_unique<CLiteralFinder>(find.substr(0, head), input.bMatchCase);
    }

    const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount&) {
        if (m_finder)
            return m_finder->Find(from, blockEnd - 1, m_input.pEnd);
        // A line feed at the start of a scan step is stepped over, not tried.
        if (from == m_pNextStepStart && *from == '\n')
            ++from;
        return from < blockEnd ? from : nullptr;
    }
    bool HitAt(const char* p, const char* lineEnd) const {
        return WildCardsHitAt(m_input.strFind, m_input.bMatchCase, p, lineEnd);
    }
    const char* AfterFailure(const char* p) {
        m_pNextStepStart = p + 1;
        return p + 1;
    }
    void AfterHit(const char* next) { m_pNextStepStart = next; }

  private:
    const SMatchInput& m_input;
    std::unique_ptr<CLiteralFinder> m_finder;
    const char* m_pNextStepStart = m_input.pStart;
};

} // namespace

bool WildCardsHitAt(std::string_view find, bool bMatchCase, const char* p, const char* limit) {
    const std::size_t n = find.size();
    if (!IsWild(find[0]) && !Agree(*p, find[0], bMatchCase))
        return false;
    const char* t = p + 1;
    std::size_t k = 1;
    while (k < n && t <= limit) {
        const char f = find[k];
        if (f == '?') {
            ++t;
            ++k;
        } else if (f == '*') {
            if (k == n - 1)
                return true;
            char c = find[++k];
            if (c == '\\' && k + 1 < n && IsWild(find[k + 1]))
                c = find[++k];
            while (t < limit && !Agree(*t, c, bMatchCase))
                ++t;
            if (t >= limit)
                return false;
            ++t;
            ++k;
        } else {
            if (!Agree(*t, f, bMatchCase))
                return false;
            ++t;
            ++k;
        }
    }
    return k >= n;
}

bool MatchWildCards(IMatchSink& sink, const SMatchInput& input) {
    CWildCardCandidates candidates(input);
    CScanDriver driver(sink, input, input.strFind);
    driver.Run(candidates);
    return true;
}
