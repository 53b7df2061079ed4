#include "ReferenceRegExpMatcher.h"

#include "ReferenceListing.h"

#include <algorithm>
#include <string>

namespace {

class CReferenceItems {
  public:
    CReferenceItems(const CRegExpList& list, bool bMatchCase, const char* end)
        : m_list(list), m_bMatchCase(bMatchCase), m_end(end) {}

    // One item of the pattern at t: "." any byte but a line feed, an element
    // code, or an ordinary byte. `nConsumed` gets 0 for one byte, a count of
    // bytes, or -1 for none.
    bool MatchItem(char16_t x, const char* t, int& nConsumed) const {
        nConsumed = 0;
        if (x == u'.')
            return *t != '\n';
        if (IsElementCode(x))
            return MatchElement(x, t, nConsumed);
        return reference::Agrees(*t, static_cast<char>(x), m_bMatchCase);
    }

    // Element `code` at t: `nConsumed` gets 0 for one byte, a count of
    // bytes, or -1 for none. A code without an element matches nothing.
    bool MatchElement(char16_t code, const char* t, int& nConsumed) const {
        nConsumed = 0;
        const CRegularExp* element = FindElement(code);
        if (element == nullptr)
            return false;
        if (element->m_bGroup)
            return MatchGroup(*element, t, nConsumed);
        return MatchSet(*element, t, nConsumed);
    }

    static const char* Moved(const char* t, int nConsumed) {
        if (nConsumed == 0)
            return t + 1;
        if (nConsumed > 0)
            return t + nConsumed;
        return t;
    }

  private:
    // The first element from the head of the list with this code.
    const CRegularExp* FindElement(char16_t code) const {
        for (std::size_t i = 0; i < m_list.GetCount(); ++i) {
            if (m_list.Element(i).m_nCode == code)
                return &m_list.Element(i);
        }
        return nullptr;
    }

    // Element matching reads "A" to "Z" as "a" to "z" when case does not matter.
    char Folded(char b) const {
        if (!m_bMatchCase && b >= 'A' && b <= 'Z')
            return static_cast<char>(b + 32);
        return b;
    }

    bool IsMember(const CRegularExp& set, char b) const {
        const char folded = Folded(b);
        return folded != '\0' && set.m_strSet.find(folded) != std::string::npos;
    }

    bool MatchSet(const CRegularExp& set, const char* t, int& nConsumed) const {
        const char r = set.m_chRepeat;
        const bool bOptional = r == '?' || r == '*';
        const bool bRepeated = r == '*' || r == '+';
        if (set.m_strSet == ".") {
            // The any-byte element.
            if (*t == '\n') {
                nConsumed = -1;
                return bOptional;
            }
            if (!bRepeated)
                return true;
            int count = 0;
            for (const char* u = t; u < m_end && *u != '\n'; ++u)
                ++count;
            nConsumed = count;
            return true;
        }
        const bool bMember = IsMember(set, *t);
        const bool bMatches = set.m_bComplement ? !bMember : bMember;
        if (!bMatches) {
            nConsumed = -1;
            return bOptional;
        }
        if (!bRepeated)
            return true;
        int count = 1;
        if (!set.m_bComplement) {
            for (const char* u = t + 1; u < m_end && IsMember(set, *u); ++u)
                ++count;
        }
        nConsumed = count;
        return true;
    }

    bool MatchGroup(const CRegularExp& group, const char* t, int& nConsumed) const {
        for (const RegExpText& alternative : group.m_arrAlternatives) {
            const char* u = t;
            int used = 0;
            bool bFits = true;
            for (char16_t a : alternative) {
                if (u >= m_end) {
                    bFits = false;
                    break;
                }
                if (IsElementCode(a)) {
                    const CRegularExp* set = FindElement(a);
                    int c = 0;
                    if (set == nullptr || !MatchSet(*set, u, c)) {
                        bFits = false;
                        break;
                    }
                    if (c > 0) {
                        u += c;
                        used += c;
                    } else if (c == 0) {
                        ++u;
                        ++used;
                    }
                    continue;
                }
                const unsigned char b = static_cast<unsigned char>(Folded(*u));
                if (a == u'.' ? b == '\n' : b != a) {
                    bFits = false;
                    break;
                }
                ++u;
                ++used;
            }
            if (bFits) {
                nConsumed = used > 0 ? used : -1;
                return true;
            }
        }
        return false;
    }

    const CRegExpList& m_list;
    bool m_bMatchCase;
    const char* m_end;
};

} // namespace

bool ReferenceMatchElement(const CRegExpList& list, bool bMatchCase, const char* t, char16_t code,
                           int& nConsumed, const char* end) {
    return CReferenceItems(list, bMatchCase, end).MatchElement(code, t, nConsumed);
}

bool ReferenceMatchRegExp(reference::CListingSink& sink, const SMatchInput& input,
                          const SRegExpPattern& pattern) {
    const RegExpText& find = pattern.pList->Pattern();
    const char* const end = input.pEnd;
    reference::SScanState state;
    state.p = input.pStart;
    state.lineStart = input.pStart;
    if (find.empty()) {
        reference::FinishFile(sink, state);
        return true;
    }
    const std::size_t n = find.size();
    const std::size_t nFindLineFeeds =
        static_cast<std::size_t>(std::count(find.begin(), find.end(), u'\n'));
    const bool bLastByteLineFeed = find.back() == u'\n';
    const CReferenceItems items(*pattern.pList, input.bMatchCase, end);
    const char*& p = state.p;

    while (p < end) {
        // 1. abort or stop
        if (sink.ShouldStop())
            break;
        // 2. a line feed at the start of a scan step is stepped over
        if (*p == '\n') {
            state.CountLineFeed(p);
            ++p;
            // A candidate at the end never hits.
            if (p == end)
                break;
        }
        // 3. first item, 4. the anchor
        int nConsumed = 0;
        bool bHit = items.MatchItem(find[0], p, nConsumed);
        if (bHit && pattern.bAnchorLineStart && p != input.pStart && p[-1] != '\n')
            bHit = false;
        const char* lineEnd = end;
        if (bHit) {
            // 5. after the first item, 6. the line end
            const char* t = CReferenceItems::Moved(p, nConsumed);
            lineEnd = reference::CandidateLineEnd(p, end, nFindLineFeeds, bLastByteLineFeed);
            // 7. the other items, each tried while t is at or before the line
            // end; at the end of the buffer an item may only take nothing.
            std::size_t i = 1;
            while (bHit && i < n && t <= lineEnd) {
                const bool bAtBufferEnd = t == end;
                bHit = items.MatchItem(find[i], t, nConsumed) && (!bAtBufferEnd || nConsumed == -1);
                t = CReferenceItems::Moved(t, nConsumed);
                ++i;
            }
            bHit = bHit && i == n;
        }
        if (!bHit) {
            // A line feed tried and failed is still a line passed.
            if (*p == '\n')
                state.CountLineFeed(p);
            ++p;
            continue;
        }
        // 8. list the hit and move on
        reference::ListHitAndMoveOn(sink, input, state, lineEnd);
    }
    reference::FinishFile(sink, state);
    return true;
}
