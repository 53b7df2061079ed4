// The elements of a compiled regular expression: sets, one-byte repetition
// elements and groups, each standing for one element code in the compiled
// pattern.
//
// A compiled pattern is a sequence of 16-bit items: a byte of the prepared
// Find String keeps its value (0 to 255), and an element code lies above
// every byte value (256 and up). So every byte a user types, 0xC8 and up
// included (UTF-8 text), stays an ordinary byte of the pattern.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A compiled pattern, a group's text or one of its alternatives: items that
// are bytes (0 to 255) or element codes.
using RegExpText = std::u16string;

inline constexpr int kFirstElementCode = 256;
inline constexpr int kMaxElements = 55;
// A pass refuses to make an element with this code (the 56th).
inline constexpr int kElementCodeLimit = kFirstElementCode + kMaxElements;

// Whether an item of a compiled pattern is an element code.
constexpr bool IsElementCode(char16_t item) {
    return item >= kFirstElementCode;
}

// The items of `bytes`, each byte as its value 0 to 255.
RegExpText WidenBytes(std::string_view bytes);

class CRegularExp {
  public:
    char m_chRepeat = ' ';      // ' ' none, '*' zero or more, '+' one or more, '?' zero or one
    bool m_bComplement = false; // a set whose text began with "^"
    std::string m_strSet;       // a set's members (after PrepareElements), or the one byte
    RegExpText m_strGroup;      // a group's text, alternatives separated by "|"
    std::vector<RegExpText> m_arrAlternatives; // a group's alternatives (PrepareElements)
    bool m_bGroup = false;
    int m_nCode = 0;

    // Ours: a one-byte repetition element (its byte is its only member).
    bool m_bOneByte = false;
    // Ours, filled by PrepareElements: the any-byte element ("." its only member).
    bool m_bAnyByte = false;
    // Ours, filled by PrepareElements: whether a text byte is a member, with
    // the text-side case folding already applied (A to Z read as a to z when
    // case does not matter). The zero byte is never a member.
    std::array<bool, 256> m_abMember{};
};

class CRegExpList {
  public:
    // Creates an element with the initial values and appends it.
    CRegularExp& NewElement();
    // The element with code `nCode`, or nullptr (also for any value that is
    // no element code). Constant time; the index is built by PrepareElements.
    const CRegularExp* FindElement(int nCode) const {
        const int index = nCode - kFirstElementCode;
        return (index >= 0 && index < kMaxElements) ? m_arrByCode[static_cast<std::size_t>(index)]
                                                    : nullptr;
    }
    // Deletes every element and forgets the compiled pattern.
    void RemoveAllElements();
    // Final step over every element: case folding, alternatives, complement,
    // the any-byte set, ranges and membership tables.
    void PrepareElements(bool bMatchCase);

    // True when PrepareElements was told that case does not matter: element
    // matching then reads text bytes A to Z as a to z.
    bool FoldsText() const { return m_bFoldText; }

    // The compiled pattern whose element codes stand for these elements
    // (empty until a compile succeeded, and for the Lorvane "^" alone).
    const RegExpText& Pattern() const { return m_strPattern; }
    void SetPattern(RegExpText pattern) { m_strPattern = std::move(pattern); }

    std::size_t GetCount() const { return m_arrElements.size(); }
    const CRegularExp& Element(std::size_t i) const { return *m_arrElements[i]; }

  private:
    void IndexCodes();

    std::vector<std::unique_ptr<CRegularExp>> m_arrElements;
    std::array<const CRegularExp*, kMaxElements> m_arrByCode{};
    RegExpText m_strPattern;
    bool m_bFoldText = false;
};
