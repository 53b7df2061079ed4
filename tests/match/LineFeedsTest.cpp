/*
 * Holds CountLineFeeds, FindNthLineFeed and FindLineStart against naive loops. The texts range
 * from no line feeds to all line feeds, with lengths around the 16-, 64- and 4032-byte boundaries
 * the counter works in. Every function is also called on random sub-ranges, including empty ones
 * and ones ending at the text's end.
 */
#include "match/LineFeeds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::size_t NaiveCount(const char* begin, const char* end) {
    std::size_t count = 0;
    for (const char* p = begin; p < end; ++p)
        count += (*p == '\n');
    return count;
}

// Returns the n-th line feed at or after p, or end if there are fewer. n must be at least 1: with
// 0 the decrement wraps and no line feed matches.
const char* NaiveNth(const char* p, const char* end, std::size_t n) {
    for (; p < end; ++p) {
        if (*p == '\n' && --n == 0)
            return p;
    }
    return end;
}

// Returns p itself when p[-1] is a line feed. Otherwise it walks back to the byte after the
// nearest earlier line feed, never below floor.
const char* NaiveLineStart(const char* floor, const char* p) {
    for (; p > floor; --p) {
        if (p[-1] == '\n')
            return p;
    }
    return floor;
}

// Texts from every line feed to none, long enough for the counter's wide loop
// (64 * 63 bytes a round) to run several rounds.
std::vector<std::vector<char>> Texts() {
    std::mt19937 rng(99);
    std::vector<std::vector<char>> texts;
    for (int nPercent : {0, 1, 10, 50, 90, 100}) {
        // 4032 is 64 * 63, one round of the wide loop, so 4031 to 4033 test its edges. 9000 and
        // 20000 run it several times.
        for (std::size_t length :
             {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 4031u, 4032u, 4033u, 9000u, 20000u}) {
            std::vector<char> text(length);
            for (char& c : text)
                c = std::uniform_int_distribution<int>(0, 99)(rng) < nPercent ? '\n' : 'a';
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

TEST(CountLineFeeds, CountsWhatANaiveLoopCounts) {
    std::mt19937 rng(7);
    for (const std::vector<char>& text : Texts()) {
        const char* start = text.data();
        const char* end = start + text.size();
        EXPECT_EQ(CountLineFeeds(start, end), NaiveCount(start, end)) << text.size();
        // Positions run to text.size() inclusive, so ranges may be empty or end at the text's end.
        std::uniform_int_distribution<std::size_t> pos(0, text.size());
        for (int i = 0; i < 40; ++i) {
            std::size_t a = pos(rng);
            std::size_t b = pos(rng);
            if (a > b)
                std::swap(a, b);
            ASSERT_EQ(CountLineFeeds(start + a, start + b), NaiveCount(start + a, start + b))
                << text.size() << " [" << a << ", " << b << ")";
        }
    }
}

TEST(FindNthLineFeed, FindsWhatANaiveLoopFinds) {
    std::mt19937 rng(8);
    for (const std::vector<char>& text : Texts()) {
        // Only the 9000- and 20000-byte texts are skipped.
        if (text.size() > 5000)
            continue;
        const char* start = text.data();
        const char* end = start + text.size();
        std::uniform_int_distribution<std::size_t> pos(0, text.size());
        for (int i = 0; i < 20; ++i) {
            const char* p = start + pos(rng);
            const std::size_t nAfter = NaiveCount(p, end);
            for (std::size_t n :
                 {std::size_t{1}, std::size_t{2}, std::size_t{3}, nAfter, nAfter + 1, nAfter + 2}) {
                if (n == 0)
                    continue;
                ASSERT_EQ(FindNthLineFeed(p, end, n), NaiveNth(p, end, n))
                    << text.size() << " at " << (p - start) << " n " << n;
            }
        }
    }
}

TEST(FindLineStart, FindsWhatANaiveLoopFinds) {
    std::mt19937 rng(9);
    for (const std::vector<char>& text : Texts()) {
        const char* start = text.data();
        std::uniform_int_distribution<std::size_t> pos(0, text.size());
        for (int i = 0; i < 40; ++i) {
            std::size_t a = pos(rng);
            std::size_t b = pos(rng);
            if (a > b)
                std::swap(a, b);
            ASSERT_EQ(FindLineStart(start + a, start + b), NaiveLineStart(start + a, start + b))
                << text.size() << " floor " << a << " p " << b;
        }
    }
}

} // namespace
