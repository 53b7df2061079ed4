// Finds a literal byte string in a text fast: two of its rarest bytes are
// compared 16 or 32 text positions at a time (both letter cases when case is
// ignored), and only the positions where both agree are compared in full.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Line feeds a search passed on its way: those in [from, pCountedTo).
struct SLineFeedCount {
    const char* pCountedTo = nullptr;
    std::size_t nLineFeeds = 0;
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
    // nullptr where it counted nothing).
    const char* Find(const char* from, const char* lastStart, const char* end,
                     SLineFeedCount* pCount = nullptr) const;

    std::size_t Length() const { return m_strNeedle.size(); }

  private:

    std::string m_strNeedle;
    bool m_bMatchCase;
    std::size_t m_nOffset1 = 0;  // position of the rarest byte
    std::size_t m_nOffset2 = 0;  // position of the next rarest byte
};
