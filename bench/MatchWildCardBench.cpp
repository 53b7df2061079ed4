// Time of the wild-card matcher against the length of one line: a line of
// "a" without the "b" that would end a hit, searched for "a*a*a*a*b", "a*b"
// and "?*b", with and without match case, for lines of 64 KB, 256 KB, 1 MB,
// 4 MB and 16 MB. Every candidate of such a line fails only at the line's
// end; a matcher that is linear in the line keeps the same throughput from
// the shortest line to the longest.
//
// Each case checks that nothing was listed, so a fast but wrong matcher
// fails the run instead of reporting a speed.
#include "BenchCorpus.h"

#include "match/FindStringPrep.h"
#include "match/WildCardMatcher.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace bench;

// A line of `length` times "a", its line feed, and the two NUL bytes every
// matcher may rely on (one text per length, made once).
const std::string& RunOfA(std::size_t length) {
    static std::map<std::size_t, std::unique_ptr<std::string>> texts;
    std::unique_ptr<std::string>& text = texts[length];
    if (!text) {
        text = std::make_unique<std::string>(length, 'a');
        *text += '\n';
        text->push_back('\0');
        text->push_back('\0');
    }
    return *text;
}

void BM_WildCardsOverARun(benchmark::State& state, const char* typed, bool bMatchCase) {
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    const std::string& text = RunOfA(length);
    const std::string find = PrepareFindString(typed, false, false, false).strBytes;
    TimeNoHitLine(
        state, text, length, find, bMatchCase,
        [](CCountingSink& sink, const SMatchInput& input) { MatchWildCards(sink, input); });
}

void LineLengths(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(4)->Range(64 << 10, 16 << 20)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(BM_WildCardsOverARun, stars4_case, "a*a*a*a*b", true)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_WildCardsOverARun, stars4_nocase, "a*a*a*a*b", false)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_WildCardsOverARun, star_case, "a*b", true)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_WildCardsOverARun, star_nocase, "a*b", false)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_WildCardsOverARun, any_star_case, "?*b", true)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_WildCardsOverARun, any_star_nocase, "?*b", false)->Apply(LineLengths);

BENCHMARK_MAIN();
