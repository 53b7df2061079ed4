// A compiled pattern laid out once per file for the scan: one entry per item
// holding what its comparison needs at hand (the byte in both letter cases,
// the membership table, the repeat), so testing a position looks nothing up.
// It tests a position exactly as RegExpHitAt does, but finds the candidate's
// line end only when an item could pass it: the comparison may go on while
// fewer line feeds than the line end's count lie between the candidate and
// the item.
#pragma once

#include "match/RegularExp.h"

#include <array>
#include <cstddef>
#include <string_view>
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
        int nCode = 0;                                  // Group: its element code
        bool bMayTakeLineFeed = true;
        // No item before this one can take a line feed, so it always lies
        // within the candidate's line.
        bool bWithinLine = false;
    };

    // `pattern` is the compiled Find String (not empty) over `list`; the text
    // runs from pStart to pEnd, followed by two zero bytes.
    CRegExpProgram(std::string_view pattern, const CRegExpList& list, bool bMatchCase, bool bAnchor,
                   const char* pStart, const char* pEnd);

    std::size_t Size() const { return m_arrItems.size(); }
    const SItem& Item(std::size_t k) const { return m_arrItems[k]; }

    // Whether a hit starts at p (< end). *pFirstEnd gets where the first item
    // left the text, or nullptr when it did not match.
    bool HitAt(const char* p, const char** pFirstEnd) const;

    // Whether items k and on match once the items before took [p, t) at a
    // candidate p that passed the anchor.
    bool RestFits(const char* p, const char* t, std::size_t k = 1) const;

    // Which bytes can start item k when it must take at least one byte
    // (true), or false when it may take nothing (or is a group).
    bool StartBytes(std::size_t k, std::array<bool, 256>* pBytes) const;

  private:
    // The text after item `item` matched at t (< end), or nullptr.
    const char* MatchOne(const SItem& item, const char* t) const;

    std::vector<SItem> m_arrItems;
    const CRegExpList& m_list;
    bool m_bAnchor;
    const char* m_pStart;
    const char* m_pEnd;
    // A candidate's line end is the n-th line feed at or after it, or the end.
    std::size_t m_nLineEndFeed = 1;
};
