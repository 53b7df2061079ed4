#include "match/RegExpProgram.h"

#include "match/ByteHelpers.h"
#include "match/LineFeeds.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

bool TakesRuns(const CRegExpProgram::SItem& item) {
    using EKind = CRegExpProgram::EKind;
    return item.bRepeat &&
           ((item.eKind == EKind::Set && !item.bComplement) || item.eKind == EKind::AnyByte);
}

} // namespace

CRegExpProgram::CRegExpProgram(const CRegExpList& list, bool bMatchCase, bool bAnchor,
                               const char* pStart, const char* pEnd, std::size_t* pnSteps)
    : m_bAnchor(bAnchor), m_pStart(pStart), m_pEnd(pEnd),
      m_pnSteps(pnSteps != nullptr ? pnSteps : &m_nOwnSteps) {
    const RegExpText& pattern = list.Pattern();
    // The positions an item is tried at rise with the candidate, as every
    // item but a group ends no earlier when it starts later (a run taken
    // from inside a run ends where that run ends). After a group they may go
    // back: its first fitting alternative may end earlier from a later
    // position.
    bool bAfterGroup = false;
    bool bLineFeedBefore = false;
    for (char16_t x : pattern) {
        SItem item = MakeItem(x, list, bMatchCase, bAfterGroup, false);
        if (item.eKind == EKind::Group)
            bAfterGroup = true;
        item.bWithinLine = !bLineFeedBefore;
        bLineFeedBefore = bLineFeedBefore || item.bMayTakeLineFeed;
        m_arrItems.push_back(item);
    }
    // The same count as the scan's line end of a candidate.
    const std::size_t nLineFeeds =
        static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), u'\n'));
    m_nLineEndFeed = (!pattern.empty() && pattern.back() == u'\n') ? nLineFeeds : nLineFeeds + 1;
    m_arrFailedAt.assign(m_arrItems.size(), nullptr);
    m_arrTriedAt.assign(m_arrItems.size(), nullptr);
}

std::size_t CRegExpProgram::AddRunCache(bool bMayGoBack) {
    m_arrRuns.emplace_back();
    m_arrRuns.back().bMayGoBack = bMayGoBack;
    return m_arrRuns.size() - 1;
}

// An ordinary byte, ".", or the element of a code. A byte of the main
// pattern agrees with the other letter case unless bMatchCase; a byte of a
// group's alternative is compared with the text byte folded as the list
// folds (A to Z read as a to z), and a "." there is any byte but a line feed
// too.
CRegExpProgram::SItem CRegExpProgram::MakeItem(char16_t x, const CRegExpList& list, bool bMatchCase,
                                               bool bMayGoBack, bool bInGroup) {
    SItem item;
    if (x == u'.') {
        item.eKind = EKind::Dot;
        item.bMayTakeLineFeed = false;
        return item;
    }
    if (!IsElementCode(x)) {
        item.eKind = EKind::Byte;
        item.chByte = static_cast<unsigned char>(x);
        item.bMayTakeLineFeed = item.chByte == '\n';
        if (!bInGroup) {
            item.chOther = bMatchCase ? item.chByte : FlipCase(item.chByte);
        } else if (!list.FoldsText() || !IsAsciiUpper(item.chByte)) {
            const bool bLower = IsAsciiLower(item.chByte);
            item.chOther = (list.FoldsText() && bLower) ? FlipCase(item.chByte) : item.chByte;
        } else {
            // A folded text byte is never an upper-case letter.
            item.eKind = EKind::Nothing;
        }
        return item;
    }
    const CRegularExp* element = list.FindElement(x);
    if (element == nullptr)
        return item; // Nothing: matches nowhere
    if (element->m_bGroup) {
        // A group inside a group cannot be written; such an item matches
        // nothing.
        if (bInGroup)
            return item;
        item.eKind = EKind::Group;
        item.nGroup = m_arrGroups.size();
        std::vector<std::vector<SItem>> alternatives;
        for (const RegExpText& text : element->m_arrAlternatives) {
            std::vector<SItem> alternative;
            for (char16_t a : text)
                alternative.push_back(MakeItem(a, list, bMatchCase, bMayGoBack, true));
            alternatives.push_back(std::move(alternative));
        }
        m_arrGroups.push_back(std::move(alternatives));
        return item;
    }
    item.bOptional = element->m_chRepeat == '?' || element->m_chRepeat == '*';
    item.bRepeat = element->m_chRepeat == '*' || element->m_chRepeat == '+';
    if (element->m_bAnyByte) {
        item.eKind = EKind::AnyByte;
        item.bMayTakeLineFeed = false;
    } else {
        item.eKind = EKind::Set;
        item.bComplement = element->m_bComplement;
        item.pMember = &element->m_abMember;
        item.bMayTakeLineFeed = element->m_abMember['\n'] != element->m_bComplement;
    }
    if (TakesRuns(item))
        item.nRun = AddRunCache(bMayGoBack);
    return item;
}

inline const char* CRegExpProgram::MatchOne(const SItem& item, const char* t) {
    AddSteps(1);
    const unsigned char b = static_cast<unsigned char>(*t);
    switch (item.eKind) {
    case EKind::Byte:
        return (b == item.chByte || b == item.chOther) ? t + 1 : nullptr;
    case EKind::Dot:
        return b != '\n' ? t + 1 : nullptr;
    case EKind::Set:
        if ((*item.pMember)[b] == item.bComplement)
            return item.bOptional ? t : nullptr;
        if (!item.bRepeat || item.bComplement)
            return t + 1;
        return RunEnd(item, t);
    case EKind::AnyByte:
        if (b == '\n')
            return item.bOptional ? t : nullptr;
        if (!item.bRepeat)
            return t + 1;
        return RunEnd(item, t);
    case EKind::Group:
        return MatchGroup(item.nGroup, t);
    case EKind::Nothing:
        break;
    }
    return nullptr;
}

const char* CRegExpProgram::MatchGroup(std::size_t nGroup, const char* t) {
    for (const std::vector<SItem>& alternative : m_arrGroups[nGroup]) {
        const char* u = t;
        bool bFits = true;
        for (const SItem& item : alternative) {
            // No item of an alternative matches at or beyond the end.
            if (u >= m_pEnd) {
                bFits = false;
                break;
            }
            u = MatchOne(item, u);
            if (u == nullptr) {
                bFits = false;
                break;
            }
        }
        // An alternative that took no bytes leaves the text where it was.
        if (bFits)
            return u;
    }
    return nullptr;
}

const char* CRegExpProgram::WalkRun(const SItem& item, const char* t, const char* stop) {
    const char* u = t + 1;
    if (item.eKind == EKind::AnyByte) {
        const void* lf =
            u < stop ? std::memchr(u, '\n', static_cast<std::size_t>(stop - u)) : nullptr;
        u = lf != nullptr ? static_cast<const char*>(lf) : stop;
    } else {
        const std::array<bool, 256>& member = *item.pMember;
        while (u < stop && member[static_cast<unsigned char>(*u)])
            ++u;
    }
    AddSteps(static_cast<std::size_t>(u - t));
    return u;
}

const char* CRegExpProgram::RunEnd(const SItem& item, const char* t) {
    SRunCache& run = m_arrRuns[item.nRun];
    // Every position inside a run takes the rest of that same run.
    if (t >= run.pFrom && t < run.pTo)
        return run.pTo;
    if (run.bMayGoBack)
        return RunEndKept(run, item, t);
    // Positions rise, so t lies past the run found last: its bytes are
    // walked for the first time.
    run.pFrom = t;
    run.pTo = WalkRun(item, t, m_pEnd);
    return run.pTo;
}

const char* CRegExpProgram::RunEndKept(SRunCache& run, const SItem& item, const char* t) {
    std::map<const char*, const char*>& runs = run.mapRuns;
    // No position before the candidate is asked for again.
    while (!runs.empty() && runs.begin()->second <= m_pCandidate)
        runs.erase(runs.begin());
    auto next = runs.upper_bound(t);
    if (next != runs.begin()) {
        auto before = std::prev(next);
        if (t < before->second) {
            run.pFrom = before->first;
            run.pTo = before->second;
            return run.pTo;
        }
    }
    // Walk only the bytes no kept run holds: up to the next kept run, which
    // the run from t then joins.
    const char* stop = next != runs.end() ? next->first : m_pEnd;
    const char* to = WalkRun(item, t, stop);
    if (next != runs.end() && to == stop) {
        to = next->second;
        runs.erase(next);
    }
    runs.emplace(t, to);
    run.pFrom = t;
    run.pTo = to;
    return to;
}

const char* CRegExpProgram::LineEndOf(const char* p) {
    if (p >= m_pLineFrom && p <= m_pLineFirstFeed)
        return m_pLineEnd;
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(m_pEnd - p));
    m_pLineFrom = p;
    m_pLineFirstFeed = lf != nullptr ? static_cast<const char*>(lf) : m_pEnd;
    m_pLineEnd = m_nLineEndFeed <= 1 ? m_pLineFirstFeed
                                     : FindNthLineFeed(m_pLineFirstFeed, m_pEnd, m_nLineEndFeed);
    AddSteps(static_cast<std::size_t>(m_pLineEnd - p));
    return m_pLineEnd;
}

bool CRegExpProgram::HitAt(const char* p, const char** pFirstEnd) {
    const char* t = MatchOne(m_arrItems[0], p);
    *pFirstEnd = t;
    if (t == nullptr)
        return false;
    if (m_bAnchor && p != m_pStart && p[-1] != '\n')
        return false;
    return RestFits(p, t);
}

bool CRegExpProgram::Failed(std::size_t kFrom, std::size_t kTo) {
    for (std::size_t k = kFrom; k < kTo; ++k)
        m_arrFailedAt[k] = m_arrTriedAt[k];
    return false;
}

// Whether state (k, t), item k tried at t, leads to a hit depends on the
// candidate only through its line end L: every step of the walk from it is a
// function of the item and the position (and the text), and L only ends the
// walk early, when the position passes it. So a walk from (k, t) that failed
// by a mismatch (an item that did not match, or took a byte at the end of
// the text), with every position up to the mismatch at or before L, fails
// for any other line end L' too: with L' at least that last position the
// walk is the same; with L' smaller it stops earlier, at the limit. Every
// state the walk passed failed the same way. Such states are remembered
// (the last one for each item) and end later walks at once. A walk that
// failed at the limit only is remembered nowhere: a later candidate in
// another line has a line end further on.
bool CRegExpProgram::RestFits(const char* p, const char* t, std::size_t k) {
    m_pCandidate = p;
    const std::size_t kFirst = k;
    const std::size_t n = m_arrItems.size();
    for (; k < n; ++k) {
        m_arrTriedAt[k] = t;
        if (m_arrFailedAt[k] == t)
            return Failed(kFirst, k);
        const SItem& item = m_arrItems[k];
        // An item behind one that may take a line feed may lie past the line
        // end; the items before such an item never pass it.
        if (!item.bWithinLine && t > LineEndOf(p))
            return false;
        if (t == m_pEnd) {
            // At the end of the text an item may only take nothing, which
            // only an optional set can.
            if (item.eKind != EKind::Set || !item.bOptional || item.bComplement)
                return Failed(kFirst, k + 1);
            continue;
        }
        t = MatchOne(item, t);
        if (t == nullptr)
            return Failed(kFirst, k + 1);
    }
    m_pMatchEnd = t;
    return true;
}

namespace {

// The bytes `item` can start with when it must take one (true), or false
// when it may take nothing (or is a group).
bool ItemStartBytes(const CRegExpProgram::SItem& item, std::array<bool, 256>* pBytes) {
    using EKind = CRegExpProgram::EKind;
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

} // namespace

bool CRegExpProgram::StartBytes(std::size_t k, std::array<bool, 256>* pBytes) const {
    return ItemStartBytes(m_arrItems[k], pBytes);
}

bool CRegExpProgram::FirstBytes(std::array<bool, 256>* pBytes) const {
    const SItem& first = m_arrItems[0];
    if (first.eKind != EKind::Group)
        return ItemStartBytes(first, pBytes);
    // A group: what the first item of any alternative can take.
    pBytes->fill(false);
    for (const std::vector<SItem>& alternative : m_arrGroups[first.nGroup]) {
        std::array<bool, 256> bytes{};
        if (!ItemStartBytes(alternative[0], &bytes))
            return false;
        for (std::size_t b = 0; b < 256; ++b)
            (*pBytes)[b] = (*pBytes)[b] || bytes[b];
    }
    return true;
}
