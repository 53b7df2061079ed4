// A set of byte values that a scan looks for 32 text bytes at a time: each
// byte's low half picks a row of eight bits and its high half one bit of it
// (two look-ups, one for the bytes below 128 and one for those above). A
// plain loop takes over where the machine has no wide vectors.
#pragma once

#include <array>

class CByteClass {
  public:
    // The bytes b with abMember[b] true.
    explicit CByteClass(const std::array<bool, 256>& abMember);

    bool Has(char b) const { return m_abMember[static_cast<unsigned char>(b)]; }

    // The first p in [from, last] whose byte is a member, or nullptr. Reads
    // only [from, last].
    const char* Find(const char* from, const char* last) const;

    // The first q in [from, last] whose byte is a member, whose byte before
    // (q[-1]) is a member of `before` and, with pAfter, whose byte after
    // (q[1]) is a member of *pAfter; or nullptr. Reads only [from - 1, last]
    // (to last + 1 with pAfter).
    const char* FindBetween(const CByteClass& before, const CByteClass* pAfter, const char* from,
                            const char* last) const;

  private:
    std::array<bool, 256> m_abMember;
    // Row of low half l: bit h set when byte h * 16 + l is a member, for the
    // high halves 0 to 7 (m_arrRowsLow) and 8 to 15 (m_arrRowsHigh).
    alignas(16) std::array<unsigned char, 16> m_arrRowsLow{};
    alignas(16) std::array<unsigned char, 16> m_arrRowsHigh{};
    bool m_bHighMembers = false; // a byte from 128 on is a member
};
