// The elements of a compiled regular expression: sets, one-byte repetition
// elements and groups, each standing for one element code (200 to 254) in the
// compiled pattern.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kFirstElementCode = 200;
inline constexpr int kElementCodeLimit = 255;  // a pass refuses to make an element with this code

class CRegularExp {
  public:
    char m_chRepeat = ' ';        // ' ' none, '*' zero or more, '+' one or more, '?' zero or one
    bool m_bComplement = false;   // a set whose text began with "^"
    std::string m_strSet;         // a set's members (after PrepareElements), or the one byte
    std::string m_strGroup;       // a group's text, alternatives separated by "|"
    std::vector<std::string> m_arrAlternatives;  // a group's alternatives (PrepareElements)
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
    // The element with code `nCode`, or nullptr. Constant time; the index is
    // built by PrepareElements.
    const CRegularExp* FindElement(int nCode) const {
        return (nCode >= 0 && nCode < 256) ? m_arrByCode[static_cast<std::size_t>(nCode)] : nullptr;
    }
    // Deletes every element.
    void RemoveAllElements();
    // Final step over every element: case folding, alternatives, complement,
    // the any-byte set, ranges and membership tables.
    void PrepareElements(bool bMatchCase);

    // True when PrepareElements was told that case does not matter: element
    // matching then reads text bytes A to Z as a to z.
    bool FoldsText() const { return m_bFoldText; }

    std::size_t GetCount() const { return m_arrElements.size(); }
    const CRegularExp& Element(std::size_t i) const { return *m_arrElements[i]; }

  private:
    void IndexCodes();

    std::vector<std::unique_ptr<CRegularExp>> m_arrElements;
    std::array<const CRegularExp*, 256> m_arrByCode{};
    bool m_bFoldText = false;
};
