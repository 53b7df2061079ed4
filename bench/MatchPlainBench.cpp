// Throughput of the plain matcher on a 64 MB buffer of generated source-like
// text, for a rare and a frequent literal, with and without match case, and
// of memchr over the same buffer as a reference for the memory speed.
//
// Also its time against the length of one line of "abab..." searched for a
// 50 kB Find String "abab...abc" (every other position agrees with it up to
// its last byte), with and without match case, for lines of 64 KB to 16 MB:
// a linear search keeps the same throughput for every length.
//
// The text (BenchCorpus.h) is the same on every run. Each case checks the
// number of listed lines it gets against the number planted, so a fast but
// wrong matcher fails the run instead of reporting a speed.
#include "BenchCorpus.h"

#include "match/PlainMatcher.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace bench;

const SCorpus& Corpus() {
    static const SCorpus corpus = MakeCorpus();
    return corpus;
}

void BM_MatchPlain(benchmark::State& state, std::string_view needle, bool bMatchCase) {
    const SCorpus& corpus = Corpus();
    const SMatchInput input = WholeTextInput(corpus, needle, bMatchCase);

    const bool bRare = needle == kRare;
    const long long nExpected = bRare ? (bMatchCase ? corpus.nRareExact : corpus.nRareAny)
                                      : (bMatchCase ? corpus.nFrequentExact : corpus.nFrequentAny);
    TimeScanOfText(state, nExpected, [&](CCountingSink& sink) { MatchPlain(sink, input); });
}

// memchr for a byte the text never holds: one pass over the whole buffer.
void BM_MemchrBaseline(benchmark::State& state) {
    const SCorpus& corpus = Corpus();
    for (auto _ : state) {
        const void* p = std::memchr(corpus.strText.data(), '\x01', kBufferBytes);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kBufferBytes));
}

// A line of `length` bytes of "abab...", its line feed and the two NUL bytes
// (one text per length, made once).
const std::string& PeriodicLine(std::size_t length) {
    static std::map<std::size_t, std::unique_ptr<std::string>> texts;
    std::unique_ptr<std::string>& text = texts[length];
    if (!text) {
        text = std::make_unique<std::string>(length, 'a');
        for (std::size_t i = 1; i < length; i += 2)
            (*text)[i] = 'b';
        *text += '\n';
        text->push_back('\0');
        text->push_back('\0');
    }
    return *text;
}

void BM_LongFindOverAPeriodicLine(benchmark::State& state, bool bMatchCase) {
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    const std::string& text = PeriodicLine(length);
    std::string find;
    for (int i = 0; i < 25000; ++i)
        find += "ab";
    find += 'c';
    TimeNoHitLine(state, text, length, find, bMatchCase,
                  [](CCountingSink& sink, const SMatchInput& input) { MatchPlain(sink, input); });
}

} // namespace

BENCHMARK_CAPTURE(BM_MatchPlain, rare_case, kRare, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchPlain, rare_nocase, kRare, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchPlain, frequent_case, kFrequent, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchPlain, frequent_nocase, kFrequent, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongFindOverAPeriodicLine, case, true)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongFindOverAPeriodicLine, nocase, false)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
