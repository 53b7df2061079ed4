/*
 * Checks CByteClass against plain byte-by-byte loops, on random member sets and texts and on a few
 * fixed edge cases. Each trial builds three classes from random member tables: one for the
 * searched byte, one for the byte before it and one for the byte after it. Find and FindBetween
 * are then called from many start points up to the same inclusive last byte. Both must return the
 * same pointer as the loops, or null where the loops find nothing.
 */
#include "match/ByteClass.h"

#include "MatchGenerators.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// A few byte values from anywhere in 0 to 255, each high half as likely as
// each low one, so both row tables are used.
std::array<bool, 256> RandomMembers(std::mt19937& rng) {
    std::array<bool, 256> members{};
    // Picks can repeat, and a repeat only sets the same entry again, so a table can hold fewer
    // members than nCount.
    const std::size_t nCount = 1 + Pick(rng, 6);
    for (std::size_t i = 0; i < nCount; ++i)
        members[Pick(rng, 256)] = true;
    return members;
}

// Text over a small alphabet of byte values from 0 to 255 that holds some of
// the members, so hits fall anywhere in the vector steps and their tails.
std::string RandomText(std::mt19937& rng, const std::array<bool, 256>& a,
                       const std::array<bool, 256>& b, std::size_t length) {
    std::string alphabet;
    for (std::size_t v = 0; v < 256; ++v) {
        // Members of either table may be left out of the alphabet, so some texts lack them. The
        // six bytes added below mean the alphabet is never empty.
        if ((a[v] || b[v]) && Chance(rng, 70))
            alphabet += static_cast<char>(v);
    }
    for (int i = 0; i < 6; ++i)
        alphabet += static_cast<char>(Pick(rng, 256));
    return RandomBytes(rng, alphabet, length);
}

// Searches the inclusive range [from, last], so from > last finds nothing. The byte is cast to
// unsigned char so that values 128 to 255 index the table, not a negative offset.
const char* PlainFind(const std::array<bool, 256>& at, const char* from, const char* last) {
    for (const char* p = from; p <= last; ++p) {
        if (at[static_cast<unsigned char>(*p)])
            return p;
    }
    return nullptr;
}

const char* PlainFindBetween(const std::array<bool, 256>& at, const std::array<bool, 256>& before,
                             const std::array<bool, 256>* pAfter, const char* from,
                             const char* last) {
    // Reads q[-1] for every candidate, and q[1] when pAfter is set. The caller must therefore
    // leave one readable byte before from and one after last.
    for (const char* q = from; q <= last; ++q) {
        if (at[static_cast<unsigned char>(*q)] && before[static_cast<unsigned char>(q[-1])] &&
            (pAfter == nullptr || (*pAfter)[static_cast<unsigned char>(q[1])]))
            return q;
    }
    return nullptr;
}

TEST(CByteClass, FindsWhatAPlainLoopFinds) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 400; ++trial) {
        const std::array<bool, 256> at = RandomMembers(rng);
        const std::array<bool, 256> before = RandomMembers(rng);
        const std::array<bool, 256> after = RandomMembers(rng);
        const CByteClass atClass(at);
        const CByteClass beforeClass(before);
        const CByteClass afterClass(after);
        // One byte before the searched range and one after it, read by
        // FindBetween.
        const std::string text = RandomText(rng, at, before, 2 + Pick(rng, 300));
        const char* const first = text.data() + 1;
        const char* const last = text.data() + text.size() - 2;
        for (const char* from = first; from <= last; from += 1 + Pick(rng, 40)) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " from " +
                         std::to_string(from - text.data()) + " of " + Describe(text));
            ASSERT_EQ(atClass.Find(from, last), PlainFind(at, from, last));
            ASSERT_EQ(atClass.FindBetween(beforeClass, nullptr, from, last),
                      PlainFindBetween(at, before, nullptr, from, last));
            ASSERT_EQ(atClass.FindBetween(beforeClass, &afterClass, from, last),
                      PlainFindBetween(at, before, &after, from, last));
        }
    }
}

// Every byte of the text is 'a'. Only the member tables decide each result.
TEST(CByteClass, FindsNothingInAnEmptyRangeOrWithoutMembers) {
    const std::string text(100, 'a');
    std::array<bool, 256> members{};
    const CByteClass none(members);
    members['a'] = true;
    const CByteClass a(members);
    EXPECT_EQ(none.Find(text.data(), text.data() + 99), nullptr);
    // from is one past last, an empty range.
    EXPECT_EQ(a.Find(text.data() + 5, text.data() + 4), nullptr);
    EXPECT_EQ(a.FindBetween(none, nullptr, text.data() + 1, text.data() + 98), nullptr);
    // The after class has no members, so no candidate can pass even though the at and before tests
    // hold.
    EXPECT_EQ(a.FindBetween(a, &none, text.data() + 1, text.data() + 98), nullptr);
    // text[0] and text[2] are 'a', so the first candidate, text + 1, already passes all three
    // tests.
    EXPECT_EQ(a.FindBetween(a, &a, text.data() + 1, text.data() + 98), text.data() + 1);
}

} // namespace
