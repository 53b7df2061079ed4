// Finds a literal byte string in a text fast: two of its rarest bytes are
// compared 16 or 32 text positions at a time (both letter cases when case is
// ignored), and only the positions where both agree are compared in full.
// A text that makes those full comparisons cost more than a few times the
// text passed (a periodic text and a long literal: "abab..." in "abab...")
// is searched on by CPrefixSearch, which reads each byte once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Line feeds a search passed on its way: those in [from, pCountedTo).
struct SLineFeedCount {
    const char* pCountedTo = nullptr;
    std::size_t nLineFeeds = 0;
};

// A literal search in time linear in the text whatever it holds: it keeps
// the longest start of the needle that ends where it has read to, and on a
// byte that does not continue it falls back along a table of the needle's
// borders, so no text byte is read twice. ASCII letters agree with either
// case unless `bMatchCase`. It keeps its place between calls: a search that
// goes on at or after a position it has read to reads nothing again. One
// object serves one text at a time.
class CPrefixSearch {
  public:
    // `needle` must not be empty.
    CPrefixSearch(std::string_view needle, bool bMatchCase);

    // The first p in [from, lastStart] where the needle agrees with the text,
    // p + needle length <= end; nullptr when there is none. Reads nothing at
    // or past `end`.
    const char* Find(const char* from, const char* lastStart, const char* end);

    // Whether the needle agrees with the text at `t`; reads at most the bytes
    // t .. t + length - 1, which the caller makes sure exist, and stops at
    // the first that shows it does not. Asked about positions in increasing
    // order, it reads each text byte at most once.
    bool AgreesAt(const char* t);

    // Text bytes read so far, over all calls.
    std::size_t BytesRead() const { return m_nBytesRead; }

    std::size_t Length() const { return m_strNeedle.size(); }

  private:
    void Restart(const char* at);
    // Reads on up to `stop`. Without `lastStart` it stops where the whole
    // needle agrees; with it, as soon as no start at or before `lastStart`
    // can agree any more (so a needle that fails at its first byte costs one
    // byte read).
    void ReadTo(const char* stop, const char* lastStart);

    std::string m_strNeedle;              // the needle, case-folded unless match case
    std::vector<std::size_t> m_arrBorder; // [q]: longest proper border of the first q bytes
    const unsigned char* m_pFold;         // folds a text byte the way the needle was folded
    const char* m_pFloor = nullptr;       // the state covers needle starts from here on
    const char* m_pRead = nullptr;        // text read up to here (not included)
    std::size_t m_nState = 0;             // needle bytes that agree with the text before m_pRead
    std::size_t m_nBytesRead = 0;
};

class CLiteralFinder {
  public:
    // `needle` must not be empty. With `bMatchCase` false, ASCII letters agree
    // with either case (FlipCase), every other byte only with itself.
    CLiteralFinder(std::string_view needle, bool bMatchCase);

    // The first position p in [from, lastStart] where the needle agrees with
    // the text at p, p + needle length <= end; nullptr when there is none.
    // Reads nothing at or past `end`. With `pCount`, also counts the line
    // feeds it passes (on machines with wide vectors; pCountedTo stays
    // nullptr where it counted nothing). Time: linear in the text searched
    // and the needle's length over all calls on one text, whatever it holds
    // (a finder serves one text at a time).
    const char* Find(const char* from, const char* lastStart, const char* end,
                     SLineFeedCount* pCount = nullptr) const;

    std::size_t Length() const { return m_strNeedle.size(); }

    // The text bytes the searches have compared with the needle or read
    // beyond scanning for its two probe bytes, over all calls: what
    // candidates cost, however long the needle.
    std::size_t Work() const { return m_nCompared + (m_linear ? m_linear->BytesRead() : 0); }

    // Whether the searches have gone over to the linear search (for tests).
    bool SearchesLinearly() const { return m_linear.has_value(); }

  private:
    std::string m_strNeedle;
    bool m_bMatchCase;
    std::size_t m_nOffset1 = 0; // position of the rarest byte
    std::size_t m_nOffset2 = 0; // position of the next rarest byte
    // The fast search's account: bytes compared at candidates against
    // positions passed. Once the comparisons cost too much, every later
    // search of this finder goes to m_linear. What a search leaves unspent
    // is kept only up to the allowance a new finder starts with, so no one
    // search spends much more than that and four bytes a position.
    mutable std::size_t m_nCompared = 0;
    mutable std::size_t m_nPassed = 0;
    mutable std::optional<CPrefixSearch> m_linear;
};
