// Throughput of the regular-expression and wild-card matchers on the 64 MB
// generated text of the plain matcher's benchmark (BenchCorpus.h), with lines
// of their own planted in it:
//   - a regular expression with a leading literal, "foo[0-9]+", next to the
//     plain matcher for "foo" on the same text (the literal head should keep
//     the expression near the plain speed);
//   - a set-led expression, "[a-z]+_[0-9]+x", whose candidates are found by
//     the set of its first item, not by a literal;
//   - the wild cards "frob*overflow" (a literal head and a rare hit) and
//     "check_b?unds" (a literal head and a hit on about one line in twenty);
//   - memchr over the same text, as a reference for the memory speed;
//   - the regular-expression matcher on one long line (64 KB to 16 MB) of
//     "a", or of "ab" repeated, for expressions whose candidates each walked
//     the rest of the line once ("a[a]*a[a]*b", "a.*b", "[a]*b", with and
//     without case): the time must grow with the line, not its square.
//
// Each Lorvane is prepared as a search run prepares it. Each case checks the
// number of listed lines against the number planted, so a fast but wrong
// matcher fails the run instead of reporting a speed.
#include "BenchCorpus.h"

#include "match/FindStringPrep.h"
#include "match/PlainMatcher.h"
#include "match/RegExpCompile.h"
#include "match/RegExpMatcher.h"
#include "match/WildCardMatcher.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace bench;

constexpr unsigned kFooEvery = 500; // about one line in this many holds "foo" and digits
constexpr unsigned kSetLedEvery =
    20000; // about one line in this many matches the set-led expression

struct SRegExpCorpus {
    SCorpus base;
    int nFooLines = 0;    // lines holding "foo" followed by digits (and no other "foo")
    int nSetLedLines = 0; // lines holding lower-case letters, "_", digits and "x"
};

SRegExpCorpus MakeRegExpCorpus() {
    SRegExpCorpus c;
    auto extra = [&c](std::string& t, CSplitMix& rng) {
        if (rng.Below(kFooEvery) == 0) {
            t += "        ret = foo";
            t += std::to_string(1 + rng.Below(9999));
            t += '(';
            AppendIdent(t, rng);
            t += ");";
            ++c.nFooLines;
            return true;
        }
        if (rng.Below(kSetLedEvery) == 0) {
            t += "    int ";
            t += kCodeWords[rng.Below(kCodeWords.size())];
            t += '_';
            t += std::to_string(rng.Below(1000));
            t += "x = 0;";
            ++c.nSetLedLines;
            return true;
        }
        return false;
    };
    c.base = MakeCorpus(extra);
    return c;
}

const SRegExpCorpus& Corpus() {
    static const SRegExpCorpus corpus = MakeRegExpCorpus();
    return corpus;
}

enum class EPlanted { Foo, SetLed, RareExact, RareAny, FrequentExact, FrequentAny };

long long Planted(EPlanted which) {
    const SRegExpCorpus& c = Corpus();
    switch (which) {
    case EPlanted::Foo:
        return c.nFooLines;
    case EPlanted::SetLed:
        return c.nSetLedLines;
    case EPlanted::RareExact:
        return c.base.nRareExact;
    case EPlanted::RareAny:
        return c.base.nRareAny;
    case EPlanted::FrequentExact:
        return c.base.nFrequentExact;
    case EPlanted::FrequentAny:
        return c.base.nFrequentAny;
    }
    return -1;
}

// Runs `scan(sink)` for every iteration and checks the lines it listed.
template <class TScan> void TimeScan(benchmark::State& state, EPlanted which, TScan scan) {
    TimeScanOfText(state, Planted(which), scan);
}

void BM_MatchPlain(benchmark::State& state, std::string_view lorvane, bool bMatchCase,
                   EPlanted which) {
    const SPreparedFindString prepared = PrepareFindString(lorvane, false, false, false);
    const SMatchInput input = WholeTextInput(Corpus().base, prepared.strBytes, bMatchCase);
    TimeScan(state, which, [&input](CCountingSink& sink) { MatchPlain(sink, input); });
}

// Prepares and compiles `lorvane` into `list`; false (the run skipped with
// an error) when it does not compile.
bool CompileForBench(benchmark::State& state, std::string_view lorvane, bool bMatchCase,
                     SPreparedFindString& prepared, CRegExpList& list) {
    prepared = PrepareFindString(lorvane, true, false, false);
    if (CompileRegExp(prepared.strBytes, bMatchCase, list))
        return true;
    state.SkipWithError("the expression did not compile");
    return false;
}

void BM_MatchRegExp(benchmark::State& state, std::string_view lorvane, bool bMatchCase,
                    EPlanted which) {
    SPreparedFindString prepared;
    CRegExpList list;
    if (!CompileForBench(state, lorvane, bMatchCase, prepared, list))
        return;
    const SRegExpPattern pattern{&list, prepared.bAnchorLineStart};
    const SMatchInput input = WholeTextInput(Corpus().base, prepared.strBytes, bMatchCase);
    TimeScan(state, which,
             [&input, &pattern](CCountingSink& sink) { MatchRegExp(sink, input, pattern); });
}

void BM_MatchWildCards(benchmark::State& state, std::string_view lorvane, bool bMatchCase,
                       EPlanted which) {
    const SPreparedFindString prepared = PrepareFindString(lorvane, false, false, false);
    const SMatchInput input = WholeTextInput(Corpus().base, prepared.strBytes, bMatchCase);
    TimeScan(state, which, [&input](CCountingSink& sink) { MatchWildCards(sink, input); });
}

// One line of `unit` repeated to `nLength` bytes, a line feed and the two
// zero bytes after the text; made once for each kind and length.
const std::string& LongLine(const std::string& unit, std::size_t nLength) {
    static std::map<std::pair<std::string, std::size_t>, std::string> lines;
    std::string& line = lines[{unit, nLength}];
    if (line.empty()) {
        line.reserve(nLength + 3);
        while (line.size() < nLength)
            line += unit;
        line.resize(nLength);
        line += '\n';
        line += '\0';
        line += '\0';
    }
    return line;
}

// The expression over one line of state.range(0) bytes of `unit`; checks
// that it lists `nExpected` lines (0 or 1).
void BM_LongLine(benchmark::State& state, std::string_view lorvane, bool bMatchCase,
                 const char* unit, long long nExpected) {
    const std::size_t nLength = static_cast<std::size_t>(state.range(0));
    const std::string& line = LongLine(unit, nLength);
    SPreparedFindString prepared;
    CRegExpList list;
    if (!CompileForBench(state, lorvane, bMatchCase, prepared, list))
        return;
    const SRegExpPattern pattern{&list, prepared.bAnchorLineStart};
    SMatchInput input;
    input.strFileName = "line.txt";
    input.pStart = line.data();
    input.pEnd = line.data() + nLength + 1;
    input.strFind = prepared.strBytes;
    input.nLength = nLength + 1;
    input.bMatchCase = bMatchCase;
    long long nLines = 0;
    for (auto _ : state) {
        CCountingSink sink;
        MatchRegExp(sink, input, pattern);
        nLines = sink.m_nLines;
        benchmark::DoNotOptimize(nLines);
    }
    if (nLines != nExpected) {
        state.SkipWithError(
            ("listed " + std::to_string(nLines) + " lines, expected " + std::to_string(nExpected))
                .c_str());
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(nLength + 1));
}

// memchr for a byte the text never holds: one pass over the whole buffer.
void BM_MemchrBaseline(benchmark::State& state) {
    const std::string& text = Corpus().base.strText;
    for (auto _ : state) {
        const void* p = std::memchr(text.data(), '\x01', kBufferBytes);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kBufferBytes));
}

} // namespace

// The literal-led expression and its literal alone, side by side.
BENCHMARK_CAPTURE(BM_MatchPlain, foo_case, "foo", true, EPlanted::Foo)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchRegExp, foo_digits_case, "foo[0-9]+", true, EPlanted::Foo)
    ->Unit(benchmark::kMillisecond);
// The set-led expression; lorvane-find ignores case unless told otherwise.
BENCHMARK_CAPTURE(BM_MatchRegExp, set_led_case, "[a-z]+_[0-9]+x", true, EPlanted::SetLed)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchRegExp, set_led_nocase, "[a-z]+_[0-9]+x", false, EPlanted::SetLed)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchWildCards, frob_star_case, "frob*overflow", true, EPlanted::RareExact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchWildCards, frob_star_nocase, "frob*overflow", false, EPlanted::RareAny)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchWildCards, check_any_case, "check_b?unds", true, EPlanted::FrequentExact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchWildCards, check_any_nocase, "check_b?unds", false, EPlanted::FrequentAny)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrBaseline)->Unit(benchmark::kMillisecond);

// One long line: 64 KB, 256 KB, 1 MB, 4 MB, 16 MB. Over "a" nothing is found;
// over "ab" only "[a]*b" lists the line (".*" takes its last "b").
#define LORVANE_LONG_LINE(name, lorvane, matchCase, unit, expected)                                \
    BENCHMARK_CAPTURE(BM_LongLine, name, lorvane, matchCase, unit, expected)                       \
        ->RangeMultiplier(4)                                                                       \
        ->Range(64 << 10, 16 << 20)                                                                \
        ->Unit(benchmark::kMillisecond)
LORVANE_LONG_LINE(a_runs_a_case, "a[a]*a[a]*b", true, "a", 0);
LORVANE_LONG_LINE(a_runs_a_nocase, "A[A]*A[A]*B", false, "a", 0);
LORVANE_LONG_LINE(a_runs_ab_case, "a[a]*a[a]*b", true, "ab", 0);
LORVANE_LONG_LINE(a_runs_ab_nocase, "A[A]*A[A]*B", false, "ab", 0);
LORVANE_LONG_LINE(dot_star_a_case, "a.*b", true, "a", 0);
LORVANE_LONG_LINE(dot_star_a_nocase, "A.*B", false, "a", 0);
LORVANE_LONG_LINE(dot_star_ab_case, "a.*b", true, "ab", 0);
LORVANE_LONG_LINE(dot_star_ab_nocase, "A.*B", false, "ab", 0);
LORVANE_LONG_LINE(set_star_a_case, "[a]*b", true, "a", 0);
LORVANE_LONG_LINE(set_star_a_nocase, "[A]*B", false, "a", 0);
LORVANE_LONG_LINE(set_star_ab_case, "[a]*b", true, "ab", 1);
LORVANE_LONG_LINE(set_star_ab_nocase, "[A]*B", false, "ab", 1);

BENCHMARK_MAIN();
