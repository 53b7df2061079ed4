// Throughput of the plain matcher on a 64 MB buffer of generated source-like
// text, for a rare and a frequent literal, with and without match case, and
// of memchr over the same buffer as a reference for the memory speed.
//
// The text (BenchCorpus.h) is the same on every run. Each case checks the
// number of listed lines it gets against the number planted, so a fast but
// wrong matcher fails the run instead of reporting a speed.
#include "BenchCorpus.h"

#include "match/PlainMatcher.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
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

} // namespace

BENCHMARK_CAPTURE(BM_MatchPlain, rare_case, kRare, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchPlain, rare_nocase, kRare, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchPlain, frequent_case, kFrequent, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchPlain, frequent_nocase, kFrequent, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrBaseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
