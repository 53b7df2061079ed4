#include "match/RegExpProgram.h"

#include "match/ByteHelpers.h"
#include "match/LineFeeds.h"
#include "match/RegExpMatcher.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsCode(char c) {
    return static_cast<unsigned char>(c) >= kFirstElementCode;
}

CRegExpProgram::SItem MakeItem(char x, const CRegExpList& list, bool bMatchCase) {
    using EKind = CRegExpProgram::EKind;
    CRegExpProgram::SItem item;
    if (x == '.') {
        item.eKind = EKind::Dot;
        item.bMayTakeLineFeed = false;
        return item;
    }
    if (!IsCode(x)) {
        item.eKind = EKind::Byte;
        item.chByte = static_cast<unsigned char>(x);
        item.chOther = bMatchCase ? item.chByte : FlipCase(item.chByte);
        item.bMayTakeLineFeed = item.chByte == '\n';
        return item;
    }
    const CRegularExp* element = list.FindElement(static_cast<unsigned char>(x));
    if (element == nullptr)
        return item; // Nothing: matches nowhere
    if (element->m_bGroup) {
        item.eKind = EKind::Group;
        item.nCode = static_cast<unsigned char>(x);
        return item;
    }
    item.bOptional = element->m_chRepeat == '?' || element->m_chRepeat == '*';
    item.bRepeat = element->m_chRepeat == '*' || element->m_chRepeat == '+';
    if (element->m_bAnyByte) {
        item.eKind = EKind::AnyByte;
        item.bMayTakeLineFeed = false;
        return item;
    }
    item.eKind = EKind::Set;
    item.bComplement = element->m_bComplement;
    item.pMember = &element->m_abMember;
    item.bMayTakeLineFeed = element->m_abMember['\n'] != element->m_bComplement;
    return item;
}

} // namespace

CRegExpProgram::CRegExpProgram(std::string_view pattern, const CRegExpList& list, bool bMatchCase,
                               bool bAnchor, const char* pStart, const char* pEnd)
    : m_list(list), m_bAnchor(bAnchor), m_pStart(pStart), m_pEnd(pEnd) {
    bool bLineFeedBefore = false;
    for (char x : pattern) {
        SItem item = MakeItem(x, list, bMatchCase);
        item.bWithinLine = !bLineFeedBefore;
        bLineFeedBefore = bLineFeedBefore || item.bMayTakeLineFeed;
        m_arrItems.push_back(item);
    }
    // The same count as the scan's line end of a candidate.
    const std::size_t nLineFeeds =
        static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '\n'));
    m_nLineEndFeed = (!pattern.empty() && pattern.back() == '\n') ? nLineFeeds : nLineFeeds + 1;
}

inline const char* CRegExpProgram::MatchOne(const SItem& item, const char* t) const {
    const unsigned char b = static_cast<unsigned char>(*t);
    switch (item.eKind) {
    case EKind::Byte:
        return (b == item.chByte || b == item.chOther) ? t + 1 : nullptr;
    case EKind::Dot:
        return b != '\n' ? t + 1 : nullptr;
    case EKind::Set: {
        const std::array<bool, 256>& member = *item.pMember;
        if (member[b] == item.bComplement)
            return item.bOptional ? t : nullptr;
        if (!item.bRepeat || item.bComplement)
            return t + 1;
        // The zero byte after the text is never a member, so the run stops there.
        const char* u = t + 1;
        while (member[static_cast<unsigned char>(*u)])
            ++u;
        return u;
    }
    case EKind::AnyByte: {
        if (b == '\n')
            return item.bOptional ? t : nullptr;
        if (!item.bRepeat)
            return t + 1;
        const void* lf = std::memchr(t, '\n', static_cast<std::size_t>(m_pEnd - t));
        return lf != nullptr ? static_cast<const char*>(lf) : m_pEnd;
    }
    case EKind::Group: {
        int nConsumed = 0;
        if (!MatchElement(m_list, t, item.nCode, nConsumed, m_pEnd))
            return nullptr;
        return nConsumed > 0 ? t + nConsumed : (nConsumed == 0 ? t + 1 : t);
    }
    case EKind::Nothing:
        break;
    }
    return nullptr;
}

bool CRegExpProgram::HitAt(const char* p, const char** pFirstEnd) const {
    const char* t = MatchOne(m_arrItems[0], p);
    *pFirstEnd = t;
    if (t == nullptr)
        return false;
    if (m_bAnchor && p != m_pStart && p[-1] != '\n')
        return false;
    return RestFits(p, t);
}

bool CRegExpProgram::RestFits(const char* p, const char* t, std::size_t k) const {
    const char* counted = p; // the line feeds in [p, counted) are in nLineFeeds
    std::size_t nLineFeeds = 0;
    for (; k < m_arrItems.size(); ++k) {
        const SItem& item = m_arrItems[k];
        if (!item.bWithinLine) {
            // t lies at or before the line end while fewer line feeds than
            // the line end's count lie in [p, t).
            if (t - counted < 64) {
                for (; counted < t; ++counted)
                    nLineFeeds += *counted == '\n';
            } else {
                nLineFeeds += CountLineFeeds(counted, t);
                counted = t;
            }
            if (nLineFeeds >= m_nLineEndFeed)
                return false;
        }
        if (t == m_pEnd) {
            // At the end of the text an item may only take nothing, which
            // only an optional set can.
            if (item.eKind != EKind::Set || !item.bOptional || item.bComplement)
                return false;
            continue;
        }
        t = MatchOne(item, t);
        if (t == nullptr)
            return false;
    }
    return true;
}

bool CRegExpProgram::StartBytes(std::size_t k, std::array<bool, 256>* pBytes) const {
    const SItem& item = m_arrItems[k];
    std::array<bool, 256>& bytes = *pBytes;
    switch (item.eKind) {
    case EKind::Byte:
        bytes.fill(false);
        bytes[item.chByte] = true;
        bytes[item.chOther] = true;
        return true;
    case EKind::Dot:
        bytes.fill(true);
        bytes['\n'] = false;
        return true;
    case EKind::Set:
        if (item.bOptional)
            return false;
        for (std::size_t b = 0; b < 256; ++b)
            bytes[b] = (*item.pMember)[b] != item.bComplement;
        return true;
    case EKind::AnyByte:
        if (item.bOptional)
            return false;
        bytes.fill(true);
        bytes['\n'] = false;
        return true;
    case EKind::Nothing:
        bytes.fill(false);
        return true;
    case EKind::Group:
        break;
    }
    return false;
}
