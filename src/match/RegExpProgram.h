// A compiled pattern laid out once per file for the scan: one entry per item
// holding what its comparison needs at hand (the byte in both letter cases,
// the membership table, the repeat, a group's alternatives laid out the same
// way), so testing a position looks nothing up.
//
// It tests a candidate exactly as the item-by-item comparison does (greedy,
// no backtracking, each item tried while the text position is at or before
// the candidate's line end, only nothing taken at the end of the text), in
// time linear in the text:
//
// - What an item takes at a position depends on the item and the position
//   only, never on the candidate that got there. A repeated set takes the
//   same run from every position inside it, so each run is found once and
//   remembered (SRunCache): a run item's answer costs O(1) amortized, and
//   each text byte is walked at most once for each run item.
// - So one candidate costs O(pattern items) steps, and a text of m bytes
//   O(m * pattern items) in all, whatever its line lengths.
// - A candidate's line end is found once for all the candidates of a line,
//   and only when an item could pass it.
// - A state (item k tried at position t) that failed by a mismatch fails for
//   every candidate that reaches it (see RestFits), so it is remembered and
//   the next candidate stops there without walking the rest again.
#pragma once

#include "match/RegularExp.h"

#include <array>
#include <cstddef>
#include <map>
#include <vector>

class CRegExpProgram {
  public:
    enum class EKind : unsigned char { Byte, Dot, Set, AnyByte, Group, Nothing };

    struct SItem {
        EKind eKind = EKind::Nothing;
        unsigned char chByte = 0;  // Byte: the byte
        unsigned char chOther = 0; // Byte: the byte of the other letter case, or the byte again
        bool bOptional = false;    // Set, AnyByte: may take nothing
        bool bRepeat = false;      // Set, AnyByte: takes a run
        bool bComplement = false;  // Set
        const std::array<bool, 256>* pMember = nullptr; // Set: folded membership
        std::size_t nGroup = 0;                         // Group: its alternatives
        std::size_t nRun = 0; // Set or AnyByte that takes runs: its run cache
        bool bMayTakeLineFeed = true;
        // No item before this one can take a line feed, so it always lies
        // within the candidate's line.
        bool bWithinLine = false;
    };

    // The compiled pattern of `list` (not empty); the text runs from pStart
    // to pEnd, followed by two zero bytes. Main-pattern bytes agree with
    // either letter case unless bMatchCase; group alternatives follow the
    // list's folding. With pnSteps, every step of work (an item tried, a byte
    // walked by a run or by the search for a line end) is added there.
    CRegExpProgram(const CRegExpList& list, bool bMatchCase, bool bAnchor, const char* pStart,
                   const char* pEnd, std::size_t* pnSteps = nullptr);

    CRegExpProgram(const CRegExpProgram&) = delete;
    CRegExpProgram& operator=(const CRegExpProgram&) = delete;

    std::size_t Size() const { return m_arrItems.size(); }
    const SItem& Item(std::size_t k) const { return m_arrItems[k]; }

    // Whether a hit starts at p (< end). *pFirstEnd gets where the first item
    // left the text, or nullptr when it did not match.
    bool HitAt(const char* p, const char** pFirstEnd);

    // Whether items k and on match once the items before took [p, t) at a
    // candidate p that passed the anchor.
    bool RestFits(const char* p, const char* t, std::size_t k = 1);

    // Where the bytes of the latest hit (HitAt or RestFits said yes) end.
    const char* MatchEnd() const { return m_pMatchEnd; }

    // Which bytes can start item k when it must take at least one byte
    // (true), or false when it may take nothing (or is a group).
    bool StartBytes(std::size_t k, std::array<bool, 256>* pBytes) const;

    // Which bytes can start the first item, a group included (true), or
    // false when it may take nothing.
    bool FirstBytes(std::array<bool, 256>* pBytes) const;

    // The steps of work taken so far (see the constructor).
    std::size_t Steps() const { return *m_pnSteps; }

  private:
    // The runs a run item took, remembered. Runs are facts of the text, so
    // they hold for every candidate. [pFrom, pTo) is the run found last;
    // with bMayGoBack (an item after a group, whose positions may go back
    // from one candidate to the next) every run found that ends after the
    // current candidate is kept, by its start, so no byte is walked twice.
    struct SRunCache {
        const char* pFrom = nullptr;
        const char* pTo = nullptr;
        bool bMayGoBack = false;
        std::map<const char*, const char*> mapRuns;
    };

    SItem MakeItem(char16_t x, const CRegExpList& list, bool bMatchCase, bool bMayGoBack,
                   bool bInGroup);
    std::size_t AddRunCache(bool bMayGoBack);

    // The text after `item` matched at t (< end), or nullptr.
    const char* MatchOne(const SItem& item, const char* t);
    // The text after the first fitting alternative of group `nGroup` at t,
    // or nullptr.
    const char* MatchGroup(std::size_t nGroup, const char* t);
    // The end of the run that run item `item` takes from t (its byte taken).
    const char* RunEnd(const SItem& item, const char* t);
    const char* RunEndKept(SRunCache& run, const SItem& item, const char* t);
    // Where the run from t (whose byte is taken) stops: the first byte after
    // t that the item does not take, or `stop` if it comes first.
    const char* WalkRun(const SItem& item, const char* t, const char* stop);
    // The line end of a candidate at p: the n-th line feed at or after p, or
    // the end.
    const char* LineEndOf(const char* p);
    // Marks the states of the current candidate from item kFrom up to (not
    // including) kTo as failing; returns false.
    bool Failed(std::size_t kFrom, std::size_t kTo);
    void AddSteps(std::size_t n) { *m_pnSteps += n; }

    std::vector<SItem> m_arrItems;
    std::vector<std::vector<std::vector<SItem>>> m_arrGroups; // each group's alternatives
    std::vector<SRunCache> m_arrRuns;
    bool m_bAnchor;
    const char* m_pStart;
    const char* m_pEnd;
    // A candidate's line end is the n-th line feed at or after it, or the end.
    std::size_t m_nLineEndFeed = 1;

    // The line end of every candidate in [m_pLineFrom, m_pLineFirstFeed].
    const char* m_pLineFrom = nullptr;
    const char* m_pLineFirstFeed = nullptr;
    const char* m_pLineEnd = nullptr;
    const char* m_pMatchEnd = nullptr;

    const char* m_pCandidate = nullptr;     // the candidate being tested
    std::vector<const char*> m_arrFailedAt; // item k fails at this position
    std::vector<const char*> m_arrTriedAt;  // where the current candidate tried item k
    std::size_t m_nOwnSteps = 0;
    std::size_t* m_pnSteps;
};
