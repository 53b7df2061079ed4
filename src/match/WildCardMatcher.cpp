#include "match/WildCardMatcher.h"

#include "match/ByteHelpers.h"
#include "match/LiteralFinder.h"
#include "match/ScanDriver.h"
#include "platform/Utf8.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

bool IsWild(char c) {
    return c == '?' || c == '*';
}

// Whether `p` lies inside a valid UTF-8 sequence that begins before it (in
// the text [start, end)).
bool InsideCharacter(const char* start, const char* end, const char* p) {
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
        return false;
    // The sequence's first byte is the nearest byte before that is no
    // continuation byte, at most three back.
    for (std::size_t back = 1; back <= 3 && static_cast<std::size_t>(p - start) >= back; ++back) {
        const char* q = p - back;
        if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80)
            return Utf8SequenceLength(std::string_view(q, static_cast<std::size_t>(end - q))) >
                   back;
    }
    return false;
}

// The first byte in [from, to) that agrees with `c`, or nullptr.
const char* FindAgreeing(const char* from, const char* to, char c, bool bMatchCase) {
    if (from < to &&
        BytesAgree(static_cast<unsigned char>(*from), static_cast<unsigned char>(c), bMatchCase))
        return from;
    const std::size_t n = static_cast<std::size_t>(to - from);
    const char* same = static_cast<const char*>(std::memchr(from, c, n));
    const char other = static_cast<char>(FlipCase(static_cast<unsigned char>(c)));
    if (bMatchCase || other == c)
        return same;
    // The other case is looked for only before the first byte of this one.
    const std::size_t nBefore = same != nullptr ? static_cast<std::size_t>(same - from) : n;
    const char* flipped = static_cast<const char*>(std::memchr(from, other, nBefore));
    return flipped != nullptr ? flipped : same;
}

// The comparison of candidates with a wild-card Find String, in time linear
// in the text over a whole scan. The Find String is taken apart into steps:
// a run of literal bytes, a run of "?", a "*" with the byte that ends its
// run, a "*" at the end. A comparison is greedy and never goes back, so where
// a step ends, and whether it fails, depends only on where it begins and on
// the candidate's limit, never on the candidate that got there. Two things
// follow from that:
// - where the steps of a later candidate begin is never before where those
//   of an earlier one began, so each step keeps what it learned about the
//   text for the next candidate: a literal run keeps its search state (it
//   reads each text byte once over the scan), a "*" the next byte that ends
//   its run (found once, not once per candidate);
// - each step remembers where the latest candidate began it; a candidate that
//   begins it at the same place under the same limit fails as that one did
//   (one that hit has moved the scan past its limit).
// A scan of n bytes with a Find String of k steps costs O(n * k) at most:
// each candidate begins at most k steps, each step's reading of the text
// adds up to O(n) over the scan, and the length of a literal run does not
// count. Candidates whose steps meet (many that run into one "*") cost less.
class CWildCardComparison {
  public:
    CWildCardComparison(std::string_view find, bool bMatchCase) : m_bMatchCase(bMatchCase) {
        const std::size_t n = find.size();
        std::size_t k = 0;
        // A leading "*" takes exactly one character, like "?".
        if (IsWild(find[0])) {
            AddAnyChar();
            k = 1;
        }
        while (k < n) {
            const char f = find[k];
            if (f == '?') {
                AddAnyChar();
                ++k;
            } else if (f == '*') {
                if (k == n - 1) {
                    m_arrSteps.push_back(SStep{EKind::Rest});
                    break;
                }
                char c = find[++k];
                if (c == '\\' && k + 1 < n && IsWild(find[k + 1]))
                    c = find[++k];
                ++k;
                SStep star{EKind::Star};
                star.chStop = c;
                star.nIndex = m_arrStars.size();
                m_arrStars.emplace_back();
                m_arrSteps.push_back(star);
            } else {
                std::size_t run = k;
                while (run < n && !IsWild(find[run]))
                    ++run;
                SStep literal{EKind::Literal};
                literal.nLength = run - k;
                literal.chFirst = find[k];
                literal.nIndex = m_arrLiterals.size();
                m_arrLiterals.emplace_back(find.substr(k, run - k), bMatchCase);
                m_arrSteps.push_back(literal);
                k = run;
            }
        }
    }

    // The literal bytes before the first wild card (0 when there are none).
    std::size_t HeadLength() const {
        return !m_arrSteps.empty() && m_arrSteps[0].eKind == EKind::Literal ? m_arrSteps[0].nLength
                                                                            : 0;
    }

    // Whether a candidate at p hits, comparing up to and including `limit`.
    // With `bHeadAgrees` the bytes before the first wild card are known to
    // agree at p. Candidates come in increasing order, and after a hit only
    // from beyond its limit on.
    bool HitAt(const char* p, const char* limit, bool bHeadAgrees) {
        const char* t = p;
        for (std::size_t j = 0; j < m_arrSteps.size(); ++j) {
            SStep& step = m_arrSteps[j];
            ++m_nWork;
            if (j > 0) {
                if (step.pBeganAt == t && step.pBeganLimit == limit)
                    return false;
                step.pBeganAt = t;
                step.pBeganLimit = limit;
            }
            // Every byte a step takes lies at or before the limit; the first
            // byte of a candidate always does.
            switch (step.eKind) {
            case EKind::Literal: {
                if (limit - t < static_cast<std::ptrdiff_t>(step.nLength) - 1)
                    return false;
                if (!(j == 0 && bHeadAgrees) && !LiteralAgrees(step, t))
                    return false;
                t += step.nLength;
                break;
            }
            case EKind::AnyChars:
                // Each "?" takes one character: a valid UTF-8 sequence,
                // else one byte.
                for (std::size_t n = 0; n < step.nLength; ++n) {
                    if (t > limit)
                        return false;
                    const std::size_t length = Utf8SequenceLength(
                        std::string_view(t, static_cast<std::size_t>(limit - t) + 1));
                    t += length > 0 ? length : 1;
                }
                break;
            case EKind::Star: {
                // The run may not reach the limit, even where the byte there
                // would agree.
                if (t >= limit)
                    return false;
                const char* stop = RunEnd(m_arrStars[step.nIndex], step.chStop, t, limit);
                if (stop == nullptr)
                    return false;
                t = stop + 1;
                break;
            }
            case EKind::Rest:
                // A "*" at the end takes the rest of the hit's line.
                m_pMatchEnd = limit;
                return t <= limit;
            }
        }
        m_pMatchEnd = t;
        return true;
    }

    // Where the bytes of the latest hit end.
    const char* MatchEnd() const { return m_pMatchEnd; }

    // Work done since the last call: steps begun and text bytes read.
    std::size_t TakeWork() {
        std::size_t work = m_nWork;
        m_nWork = 0;
        return work;
    }

  private:
    enum class EKind { Literal, AnyChars, Star, Rest };

    struct SStep {
        EKind eKind;
        std::size_t nLength = 0;           // Literal: its bytes; AnyChars: its "?"s
        char chFirst = 0;                  // Literal: its first byte
        char chStop = 0;                   // Star: the byte that ends the run
        std::size_t nIndex = 0;            // Literal: m_arrLiterals; Star: m_arrStars
        const char* pBeganAt = nullptr;    // where the latest candidate began this step
        const char* pBeganLimit = nullptr; // and that candidate's limit
    };

    // What a "*" knows: no byte in [pFrom, pTo) ends its run, and (bFound)
    // the byte at pTo does.
    struct SStarRun {
        const char* pFrom = nullptr;
        const char* pTo = nullptr;
        bool bFound = false;
    };

    void AddAnyChar() {
        if (!m_arrSteps.empty() && m_arrSteps.back().eKind == EKind::AnyChars) {
            ++m_arrSteps.back().nLength;
            return;
        }
        SStep any{EKind::AnyChars};
        any.nLength = 1;
        m_arrSteps.push_back(any);
    }

    bool LiteralAgrees(const SStep& step, const char* t) {
        // Most candidates of ordinary text fail at the first byte; the search
        // is asked only when that agrees (it need not be asked about every
        // position).
        if (!BytesAgree(static_cast<unsigned char>(*t), static_cast<unsigned char>(step.chFirst),
                        m_bMatchCase))
            return false;
        CPrefixSearch& search = m_arrLiterals[step.nIndex];
        const std::size_t before = search.BytesRead();
        const bool bAgrees = search.AgreesAt(t);
        m_nWork += search.BytesRead() - before;
        return bAgrees;
    }

    // The first byte in [t, limit) that agrees with `c`, or nullptr.
    const char* RunEnd(SStarRun& run, char c, const char* t, const char* limit) {
        if (run.pFrom == nullptr || t < run.pFrom || t > run.pTo) {
            run.pFrom = t;
            run.pTo = t;
            run.bFound = false;
        }
        if (!run.bFound && run.pTo < limit) {
            const char* found = FindAgreeing(run.pTo, limit, c, m_bMatchCase);
            const char* to = found != nullptr ? found : limit;
            m_nWork += static_cast<std::size_t>(to - run.pTo);
            run.pTo = to;
            run.bFound = found != nullptr;
        }
        return run.bFound && run.pTo < limit ? run.pTo : nullptr;
    }

    bool m_bMatchCase;
    std::vector<SStep> m_arrSteps;
    std::vector<CPrefixSearch> m_arrLiterals;
    std::vector<SStarRun> m_arrStars;
    std::size_t m_nWork = 0;
    const char* m_pMatchEnd = nullptr;
};

class CWildCardCandidates {
  public:
    explicit CWildCardCandidates(const SMatchInput& input)
        : m_input(input), m_comparison(input.strFind, input.bMatchCase) {
        const std::string_view find = input.strFind;
        // Candidates of a Find String that begins with a literal are found by
        // its literal head; one that begins with a wild card (or a line feed)
        // is tried at every position the scan reaches.
        const std::size_t head = m_comparison.HeadLength();
        if (head > 0 && find[0] != '\n')
            m_finder = std::make_unique<CLiteralFinder>(find.substr(0, head), input.bMatchCase);
    }

    const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount&) {
        if (m_finder)
            return m_finder->Find(from, blockEnd - 1, m_input.pEnd);
        while (true) {
            // A line feed at the start of a scan step is stepped over, not
            // tried.
            if (from == m_pNextStepStart && *from == '\n')
                ++from;
            // A leading wild card takes a whole character: a candidate
            // inside one fails, and the next scan step begins after it.
            if (!m_bWildFirst || from >= blockEnd ||
                !InsideCharacter(m_input.pStart, m_input.pEnd, from))
                break;
            m_pNextStepStart = ++from;
        }
        return from < blockEnd ? from : nullptr;
    }
    bool HitAt(const char* p, const char* lineEnd) {
        // The finder hands out only positions where the head agrees.
        return m_comparison.HitAt(p, lineEnd, m_finder != nullptr);
    }
    const char* AfterFailure(const char* p) {
        m_pNextStepStart = p + 1;
        return p + 1;
    }
    const char* MatchEnd(const char*) const { return m_comparison.MatchEnd(); }
    void AfterHit(const char* next) { m_pNextStepStart = next; }
    // The comparisons' work and what the head's finder compared or read
    // since the last call.
    std::size_t TakeWork() {
        std::size_t nWork = m_comparison.TakeWork();
        if (m_finder) {
            const std::size_t nFound = m_finder->Work() - m_nFinderWorkTaken;
            m_nFinderWorkTaken += nFound;
            nWork += nFound;
        }
        return nWork;
    }

  private:
    const SMatchInput& m_input;
    CWildCardComparison m_comparison;
    std::unique_ptr<CLiteralFinder> m_finder;
    std::size_t m_nFinderWorkTaken = 0;
    const char* m_pNextStepStart = m_input.pStart;
    const bool m_bWildFirst = !m_input.strFind.empty() && IsWild(m_input.strFind[0]);
};

} // namespace

bool WildCardsHitAt(std::string_view find, bool bMatchCase, const char* p, const char* limit) {
    CWildCardComparison comparison(find, bMatchCase);
    return comparison.HitAt(p, limit, false);
}

bool MatchWildCards(IMatchSink& sink, const SMatchInput& input) {
    CWildCardCandidates candidates(input);
    CScanDriver driver(sink, input, input.strFind);
    driver.Run(candidates);
    return true;
}
