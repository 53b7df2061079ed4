#include "match/LiteralFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

bool NaiveAgrees(unsigned char b, unsigned char f, bool bMatchCase) {
    if (b == f)
        return true;
    if (bMatchCase)
        return false;
    const bool bLetter = (f >= 'a' && f <= 'z') || (f >= 'A' && f <= 'Z');
    return bLetter && (b ^ 0x20) == f;
}

// Index of the first start in [from, lastStart] where the needle lies whole
// inside the text, or -1.
long NaiveFind(const std::string& text, const std::string& needle, bool bMatchCase, long from,
               long lastStart) {
    const long n = static_cast<long>(needle.size());
    const long last = std::min(lastStart, static_cast<long>(text.size()) - n);
    for (long p = from; p <= last; ++p) {
        bool bAgrees = true;
        for (long i = 0; i < n && bAgrees; ++i)
            bAgrees = NaiveAgrees(static_cast<unsigned char>(text[p + i]),
                                  static_cast<unsigned char>(needle[i]), bMatchCase);
        if (bAgrees)
            return p;
    }
    return -1;
}

std::string RandomBytes(std::mt19937& rng, const std::string& alphabet, std::size_t length) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length, '\0');
    for (char& c : text)
        c = alphabet[pick(rng)];
    return text;
}

// Each alphabet gives candidates at many alignments; the last ones hold bytes
// that differ from a letter only in bit 0x20 without being its other case.
const std::string kAlphabets[] = {
    "ab"s, "aAbB"s, "aAb@`[{\n"s, "zZ\xc1\xe1\x01 "s, "ab\r\n\t\0"s,
};

// Runs the naive search and `find` (a finder kept over all calls, as a scan
// keeps it) on random texts for every `from` in turn and many windows each,
// going forwards and back; reports the first difference.
template <class TFinder> void ExpectNaiveResultsForEveryWindow(unsigned seed) {
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 220; ++trial) {
        const std::string& alphabet = kAlphabets[trial % std::size(kAlphabets)];
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 140)(rng);
        const std::string text = RandomBytes(rng, alphabet, length);
        std::size_t nNeedle =
            std::uniform_int_distribution<std::size_t>(1, trial % 3 == 0 ? 40 : 5)(rng);
        std::string needle;
        if (trial % 2 == 0 && length >= nNeedle)
            needle = text.substr(
                std::uniform_int_distribution<std::size_t>(0, length - nNeedle)(rng), nNeedle);
        else
            needle = RandomBytes(rng, alphabet, nNeedle);

        // The text sits alone in an allocation of its exact size, so a read
        // at or past its end shows in a sanitizer build.
        std::vector<char> bytes(text.begin(), text.end());
        const char* start = bytes.data();
        const char* end = start + bytes.size();
        const long n = static_cast<long>(needle.size());
        const long len = static_cast<long>(length);
        for (bool bMatchCase : {false, true}) {
            TFinder finder(needle, bMatchCase);
            for (long from = 0; from <= len; ++from) {
                std::vector<long> lastStarts = {from,      from + 1,  from + 15, from + 16,
                                                from + 31, from + 32, from + 33};
                for (long d = -2; d <= n + 1; ++d)
                    lastStarts.push_back(len - n + d);
                for (long lastStart : lastStarts) {
                    if (lastStart < from || lastStart > len)
                        continue;
                    const long expected = NaiveFind(text, needle, bMatchCase, from, lastStart);
                    const char* found = finder.Find(start + from, start + lastStart, end);
                    const long got = found == nullptr ? -1 : found - start;
                    if (got != expected) {
                        ADD_FAILURE() << "needle of " << n << " bytes in " << len << " bytes, from "
                                      << from << ", lastStart " << lastStart << ", matchCase "
                                      << bMatchCase << ": got " << got << ", expected " << expected;
                        return;
                    }
                }
            }
        }
    }
}

TEST(LiteralFinder, FindsWhatANaiveSearchFinds) {
    ExpectNaiveResultsForEveryWindow<CLiteralFinder>(1234);
}

TEST(PrefixSearch, FindsWhatANaiveSearchFinds) {
    ExpectNaiveResultsForEveryWindow<CPrefixSearch>(4321);
}

// A text that goes on in blocks, as a scan asks: the search keeps its place
// from one block to the next, so a needle longer than a block still costs one
// read of the text.
TEST(PrefixSearch, ReadsEachByteOnceOverBlocksSearchedInTurn) {
    const std::string needle = std::string(3000, 'a') + "b";
    std::string text(20000, 'a');
    text.replace(15000, needle.size(), needle);
    std::vector<char> bytes(text.begin(), text.end());
    const char* start = bytes.data();
    const char* end = start + bytes.size();
    for (bool bMatchCase : {false, true}) {
        CPrefixSearch search(needle, bMatchCase);
        std::vector<long> hits;
        for (const char* from = start; from < end;) {
            const char* blockEnd = end - from > 100 ? from + 100 : end;
            const char* hit = search.Find(from, blockEnd - 1, end);
            if (hit != nullptr) {
                hits.push_back(hit - start);
                from = hit + 1;
            } else {
                from = blockEnd;
            }
        }
        EXPECT_EQ(hits, std::vector<long>{15000});
        EXPECT_LE(search.BytesRead(), text.size());
    }
}

TEST(PrefixSearch, TellsWhetherTheNeedleAgreesAtAPosition) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 300; ++trial) {
        const std::string& alphabet = kAlphabets[trial % std::size(kAlphabets)];
        const std::string text = RandomBytes(rng, alphabet, 200);
        const std::size_t nNeedle = 1 + std::uniform_int_distribution<std::size_t>(0, 12)(rng);
        const std::size_t at =
            std::uniform_int_distribution<std::size_t>(0, text.size() - nNeedle)(rng);
        const std::string needle = text.substr(at, nNeedle);
        std::vector<char> bytes(text.begin(), text.end());
        const char* start = bytes.data();
        for (bool bMatchCase : {false, true}) {
            CPrefixSearch search(needle, bMatchCase);
            // Mostly forwards, in small and large steps, now and then back.
            long t = 0;
            const long last = static_cast<long>(text.size() - nNeedle);
            for (int ask = 0; ask < 120; ++ask) {
                const bool expected = NaiveFind(text, needle, bMatchCase, t, t) == t;
                ASSERT_EQ(search.AgreesAt(start + t), expected)
                    << "trial " << trial << " at " << t << " matchCase " << bMatchCase;
                const int step = std::uniform_int_distribution<int>(-3, 9)(rng);
                t = std::clamp(t + (step < -1 ? -5 * step : step), 0L, last);
            }
        }
    }
}

// A long needle in a periodic text agrees for most of its length at every
// other position: the fast search gives up comparing there and the linear
// search takes over, with the same answers.
TEST(LiteralFinder, LongNeedleInAPeriodicTextIsSearchedLinearly) {
    for (bool bMatchCase : {false, true}) {
        std::string needle;
        for (int i = 0; i < 2000; ++i)
            needle += "ab";
        needle += "c";
        std::string text;
        for (int i = 0; i < 100000; ++i)
            text += bMatchCase ? "ab" : "aB";
        // The only "c" of the text ends the only hit.
        const std::size_t planted = 150001;
        text.replace(planted, needle.size(), needle);
        std::vector<char> bytes(text.begin(), text.end());
        const char* start = bytes.data();
        const char* end = start + bytes.size();
        CLiteralFinder finder(needle, bMatchCase);
        std::vector<long> hits;
        for (const char* from = start; from < end;) {
            const char* blockEnd = end - from > 65536 ? from + 65536 : end;
            const char* hit = finder.Find(from, blockEnd - 1, end);
            if (hit != nullptr) {
                hits.push_back(hit - start);
                from = hit + 1;
            } else {
                from = blockEnd;
            }
        }
        EXPECT_EQ(hits, std::vector<long>{static_cast<long>(planted)})
            << "matchCase " << bMatchCase;
        EXPECT_TRUE(finder.SearchesLinearly()) << "matchCase " << bMatchCase;
    }
}

// Ordinary text never costs the fast search its budget.
TEST(LiteralFinder, OrdinaryTextKeepsTheFastSearch) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "the value of a pointer is read from the stream\n";
    std::vector<char> bytes(text.begin(), text.end());
    for (bool bMatchCase : {false, true}) {
        CLiteralFinder finder("the streams", bMatchCase);
        EXPECT_EQ(
            finder.Find(bytes.data(), bytes.data() + bytes.size() - 1, bytes.data() + bytes.size()),
            nullptr);
        EXPECT_FALSE(finder.SearchesLinearly());
    }
}

TEST(LiteralFinder, FindsEveryAlignmentInALongText) {
    // One hit at each offset of a text longer than several vector widths,
    // the rest of the text a near miss.
    const std::string needle = "xYz";
    for (std::size_t at = 0; at + needle.size() <= 100; ++at) {
        std::string text(100, 'x');
        for (std::size_t i = 1; i < text.size(); i += 2)
            text[i] = 'Y';
        text.replace(at, needle.size(), "xyz");
        std::vector<char> bytes(text.begin(), text.end());
        const char* start = bytes.data();
        const char* end = start + bytes.size();
        CLiteralFinder folded(needle, false);
        const char* found = folded.Find(start, end - 1, end);
        ASSERT_NE(found, nullptr) << at;
        EXPECT_EQ(found - start, static_cast<long>(at));
        CLiteralFinder exact(needle, true);
        EXPECT_EQ(exact.Find(start, end - 1, end), nullptr) << at;
    }
}

} // namespace
