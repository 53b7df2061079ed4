#include "match/RegExpMatcher.h"

#include "match/ByteHelpers.h"
#include "match/LiteralFinder.h"
#include "match/ScanDriver.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace {

bool IsCode(char c) { return static_cast<unsigned char>(c) >= kFirstElementCode; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// One item of the pattern at t: how far the text moves (0 for one byte, a
// count, or -1 for nothing), or false.
bool MatchItem(char x, const CRegExpList& list, bool bMatchCase, const char* t, int& nConsumed,
               const char* end) {
    nConsumed = 0;
    if (x == '.')
        return *t != '\n';
    if (IsCode(x))
        return MatchElement(list, t, static_cast<unsigned char>(x), nConsumed, end);
    return BytesAgree(static_cast<unsigned char>(*t), static_cast<unsigned char>(x), bMatchCase);
}

const char* Moved(const char* t, int nConsumed) {
    if (nConsumed == 0)
        return t + 1;
    return nConsumed > 0 ? t + nConsumed : t;
}

bool MatchGroup(const CRegularExp& group, const CRegExpList& list, const char* t, int& nConsumed,
                const char* end) {
    for (const std::string& alternative : group.m_arrAlternatives) {
        const char* u = t;
        int used = 0;
        bool bFits = true;
        for (char a : alternative) {
            if (u >= end) {
                bFits = false;
                break;
            }
            if (IsCode(a)) {
                const CRegularExp* set = list.FindElement(static_cast<unsigned char>(a));
                int c = 0;
                if (set == nullptr || !MatchSet(*set, u, c, end)) {
                    bFits = false;
                    break;
                }
                const int taken = c > 0 ? c : (c == 0 ? 1 : 0);
                u += taken;
                used += taken;
                continue;
            }
            const char b = list.FoldsText() ? LowerAscii(*u) : *u;
            if (a == '.' ? b == '\n' : b != a) {
                bFits = false;
                break;
            }
            ++u;
            ++used;
        }
        if (bFits) {
            // An alternative that took no bytes took nothing, not one byte.
            nConsumed = used > 0 ? used : -1;
            return true;
        }
    }
    return false;
}

// Which bytes the first item of a pattern can take, so the scan can skip to
// the candidates; nullopt when the first item may also take nothing.
std::array<bool, 256> SetFirstBytes(const CRegularExp& set, bool* pMayTakeNothing) {
    std::array<bool, 256> can{};
    for (int b = 0; b < 256; ++b) {
        if (set.m_bAnyByte)
            can[static_cast<std::size_t>(b)] = b != '\n';
        else
            can[static_cast<std::size_t>(b)] = set.m_abMember[static_cast<std::size_t>(b)] != set.m_bComplement;
    }
    *pMayTakeNothing = set.m_chRepeat == '*' || set.m_chRepeat == '?';
    return can;
}

std::optional<std::array<bool, 256>> FirstItemBytes(char x, const CRegExpList& list, bool bMatchCase) {
    std::array<bool, 256> can{};
    if (x == '.') {
        can.fill(true);
        can['\n'] = false;
        return can;
    }
    if (!IsCode(x)) {
        const unsigned char f = static_cast<unsigned char>(x);
        can[f] = true;
        if (!bMatchCase)
            can[FlipCase(f)] = true;
        return can;
    }
    const CRegularExp* element = list.FindElement(static_cast<unsigned char>(x));
    if (element == nullptr)
        return can;  // matches nothing
    bool bMayTakeNothing = false;
    if (!element->m_bGroup) {
        can = SetFirstBytes(*element, &bMayTakeNothing);
        if (bMayTakeNothing)
            return std::nullopt;
        return can;
    }
    // A group: what the first item of any alternative can take.
    for (const std::string& alternative : element->m_arrAlternatives) {
        const char a = alternative[0];
        if (IsCode(a)) {
            const CRegularExp* set = list.FindElement(static_cast<unsigned char>(a));
            if (set == nullptr)
                continue;
            std::array<bool, 256> first = SetFirstBytes(*set, &bMayTakeNothing);
            if (bMayTakeNothing)
                return std::nullopt;
            for (std::size_t b = 0; b < 256; ++b)
                can[b] = can[b] || first[b];
        } else {
            for (int b = 0; b < 256; ++b) {
                const char text = static_cast<char>(b);
                const char folded = list.FoldsText() ? LowerAscii(text) : text;
                if (a == '.' ? folded != '\n' : folded == a)
                    can[static_cast<std::size_t>(b)] = true;
            }
        }
    }
    return can;
}

class CRegExpCandidates {
  public:
    CRegExpCandidates(const SMatchInput& input, const SRegExpPattern& pattern)
        : m_input(input), m_pattern(pattern) {
        const std::string_view find = input.strFind;
        std::optional<std::array<bool, 256>> first = FirstItemBytes(find[0], *pattern.pList, input.bMatchCase);
        // Positions where the first item can take a line feed, or nothing,
        // are tried one by one as the scan reaches them.
        m_bEveryPosition = !first.has_value() || (*first)['\n'];
        if (m_bEveryPosition)
            return;
        m_abFirst = *first;
        std::size_t head = 0;
        while (head < find.size() && find[head] != '.' && !IsCode(find[head]))
            ++head;
        if (head > 0)
            m_finder = std::make_unique<CLiteralFinder>(find.substr(0, head), input.bMatchCase);
        if (IsCode(find[0])) {
            const CRegularExp* element = pattern.pList->FindElement(static_cast<unsigned char>(find[0]));
            // A repeated set takes the same run from every position inside
            // it, so after a failure the rest of the run fails the same way.
            m_pRunSet = (element != nullptr && !element->m_bGroup && !element->m_bComplement &&
                         (element->m_chRepeat == '+' || element->m_chRepeat == '*'))
                            ? element
                            : nullptr;
        }
    }

    const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount&) {
        if (m_bEveryPosition) {
            // A line feed at the start of a scan step is stepped over.
            if (from == m_pNextStepStart && *from == '\n')
                ++from;
            return from < blockEnd ? from : nullptr;
        }
        if (m_finder)
            return m_finder->Find(from, blockEnd - 1, m_input.pEnd);
        for (const char* p = from; p < blockEnd; ++p) {
            if (m_abFirst[static_cast<unsigned char>(*p)])
                return p;
        }
        return nullptr;
    }

    bool HitAt(const char* p, const char* lineEnd) {
        return RegExpHitAt(m_input.strFind, *m_pattern.pList, m_input.bMatchCase, p, lineEnd,
                           m_input.pStart, m_pattern.bAnchorLineStart, m_input.pEnd);
    }

    const char* AfterFailure(const char* p) {
        m_pNextStepStart = p + 1;
        if (m_pRunSet != nullptr && !m_pattern.bAnchorLineStart) {
            int nConsumed = 0;
            MatchSet(*m_pRunSet, p, nConsumed, m_input.pEnd);
            const char* runEnd = Moved(p, nConsumed);
            // The run holds no line feed, so its positions share the line end.
            if (runEnd > p + 1 && std::memchr(p, '\n', static_cast<std::size_t>(runEnd - p)) == nullptr)
                return runEnd;
        } else if (m_pattern.bAnchorLineStart && !m_bEveryPosition) {
            // Only a line start can pass the anchor.
            const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(m_input.pEnd - p));
            return lf != nullptr ? static_cast<const char*>(lf) + 1 : m_input.pEnd;
        }
        return p + 1;
    }
    void AfterHit(const char* next) { m_pNextStepStart = next; }

  private:
    const SMatchInput& m_input;
    const SRegExpPattern& m_pattern;
    bool m_bEveryPosition = false;
    std::array<bool, 256> m_abFirst{};
    std::unique_ptr<CLiteralFinder> m_finder;
    const CRegularExp* m_pRunSet = nullptr;
    const char* m_pNextStepStart = m_input.pStart;
};

} // namespace

bool MatchSet(const CRegularExp& set, const char* t, int& nConsumed, const char* end) {
    const char r = set.m_chRepeat;
    const bool bOptional = r == '?' || r == '*';
    const bool bRepeat = r == '*' || r == '+';
    if (set.m_bAnyByte) {
        if (*t == '\n') {
            nConsumed = -1;
            return bOptional;
        }
        if (!bRepeat)
            return true;
        const void* lf = std::memchr(t, '\n', static_cast<std::size_t>(end - t));
        nConsumed = static_cast<int>((lf != nullptr ? static_cast<const char*>(lf) : end) - t);
        return true;
    }
    const auto member = [&set](char b) { return set.m_abMember[static_cast<unsigned char>(b)]; };
    if (member(*t) == set.m_bComplement) {
        nConsumed = -1;
        return bOptional;
    }
    if (!bRepeat)
        return true;
    int count = 1;
    if (!set.m_bComplement) {
        for (const char* u = t + 1; u < end && member(*u); ++u)
            ++count;
    }
    nConsumed = count;
    return true;
}

bool MatchElement(const CRegExpList& list, const char* t, int nCode, int& nConsumed, const char* end) {
    nConsumed = 0;
    const CRegularExp* element = list.FindElement(nCode);
    if (element == nullptr)
        return false;
    if (!element->m_bGroup)
        return MatchSet(*element, t, nConsumed, end);
    return MatchGroup(*element, list, t, nConsumed, end);
}

bool RegExpHitAt(std::string_view pattern, const CRegExpList& list, bool bMatchCase, const char* p,
                 const char* lineEnd, const char* bufStart, bool bAnchor, const char* end) {
    int nConsumed = 0;
    if (!MatchItem(pattern[0], list, bMatchCase, p, nConsumed, end))
        return false;
    if (bAnchor && p != bufStart && p[-1] != '\n')
        return false;
    const char* t = Moved(p, nConsumed);
    // Items are tried up to and including the line end, so an optional item
    // can end a hit at the end of its line. At the end of the buffer an item
    // may only take nothing: the zero after the text is no byte of the file.
    std::size_t k = 1;
    while (k < pattern.size() && t <= lineEnd) {
        const bool bAtBufferEnd = t == end;
        if (!MatchItem(pattern[k], list, bMatchCase, t, nConsumed, end) || (bAtBufferEnd && nConsumed != -1))
            return false;
        t = Moved(t, nConsumed);
        ++k;
    }
    return k >= pattern.size();
}

bool MatchRegExp(IMatchSink& sink, const SMatchInput& input, const SRegExpPattern& pattern) {
    CHitLister lister(sink, input);
    if (input.strFind.empty()) {
        lister.FinishFile(0);
        return true;
    }
    CRegExpCandidates candidates(input, pattern);
    CScanDriver driver(sink, input, input.strFind);
    driver.Run(candidates);
    return true;
}
