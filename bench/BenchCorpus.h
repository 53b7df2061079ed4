// The generated source-like text the matcher benchmarks scan: 64 MB of
// pseudo code and prose, the same on every run (a fixed seed), with a rare
// literal planted at fixed places and a frequent one on about one line in
// twenty. A benchmark may plant lines of its own between the ordinary ones.
//
// Also the sink the benchmarks hand to the matchers, which only counts the
// listed lines, so that each case can check what it found against what was
// planted.
#pragma once

#include "match/MatchSink.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

inline constexpr std::size_t kBufferBytes = 64u << 20;
inline constexpr std::string_view kRare = "frobnicate_widget_overflow";
inline constexpr std::string_view kFrequent = "check_bounds";
inline constexpr int kRarePlanted = 8;         // lines holding the rare literal
inline constexpr int kRareOtherCase = 3;       // of those, in another letter case
inline constexpr unsigned kFrequentEvery = 20; // about one line in this many
inline constexpr unsigned kOtherCaseEvery = 8; // one frequent line in this many is upper case

// A small, fast generator whose output does not depend on the library.
class CSplitMix {
  public:
    explicit CSplitMix(std::uint64_t seed) : m_nState(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

  private:
    std::uint64_t m_nState;
};

// None of these, nor any join of them, holds either literal in any case, nor
// "foo", nor a run of letters, "_", digits and "x".
inline constexpr std::array<std::string_view, 96> kCodeWords = {
    "buf",     "len",    "size",   "count",  "idx",    "pos",    "ptr",   "ctx",   "cfg",
    "opts",    "node",   "list",   "map",    "vec",    "arr",    "str",   "data",  "item",
    "key",     "val",    "tmp",    "res",    "err",    "ret",    "flags", "mode",  "path",
    "name",    "file",   "dir",    "fd",     "sock",   "conn",   "req",   "resp",  "msg",
    "hdr",     "body",   "offset", "width",  "height", "left",   "right", "top",   "bottom",
    "begin",   "end",    "start",  "stop",   "first",  "last",   "next",  "prev",  "head",
    "tail",    "parent", "child",  "root",   "leaf",   "tree",   "graph", "edge",  "vertex",
    "cost",    "weight", "score",  "total",  "sum",    "avg",    "min",   "max",   "lo",
    "hi",      "mid",    "step",   "delta",  "scale",  "factor", "ratio", "rate",  "limit",
    "timeout", "retry",  "state",  "status", "user",   "group",  "owner", "token", "lexer",
    "parser",  "expr",   "stmt",   "decl",   "type",   "widget"};
inline constexpr std::array<std::string_view, 48> kEnglishWords = {
    "the",    "of",      "and",    "to",     "in",     "is",     "it",    "that",
    "for",    "was",     "on",     "are",    "as",     "with",   "be",    "by",
    "at",     "this",    "have",   "from",   "when",   "we",     "there", "can",
    "which",  "their",   "if",     "will",   "each",   "about",  "value", "state",
    "result", "pointer", "handle", "stream", "thread", "queue",  "frame", "layout",
    "buffer", "cache",   "index",  "window", "event",  "signal", "timer", "overflow"};
inline constexpr std::array<std::string_view, 8> kTypes = {
    "int", "unsigned", "size_t", "char", "const char *", "bool", "double", "auto"};

inline void AppendIdent(std::string& out, CSplitMix& rng) {
    std::size_t r = rng.Below(10);
    out += kCodeWords[rng.Below(kCodeWords.size())];
    if (r < 5) {
        out += '_';
        out += kCodeWords[rng.Below(kCodeWords.size())];
    } else if (r < 7) {
        std::string_view w = kCodeWords[rng.Below(kCodeWords.size())];
        out += static_cast<char>(w[0] - 32);
        out += w.substr(1);
    } else if (r < 8) {
        out += '_';
        out += std::to_string(rng.Below(100));
    }
}

inline void AppendEnglish(std::string& out, CSplitMix& rng, std::size_t nWords) {
    for (std::size_t i = 0; i < nWords; ++i) {
        if (i > 0)
            out += ' ';
        out += kEnglishWords[rng.Below(kEnglishWords.size())];
    }
}

// One line of pseudo code or prose, without its line feed.
inline void AppendLine(std::string& out, CSplitMix& rng) {
    static constexpr std::array<std::string_view, 8> kIndents = {
        "", "    ", "    ", "        ", "        ", "            ", "\t", "\t\t"};
    out += kIndents[rng.Below(kIndents.size())];
    std::size_t r = rng.Below(100);
    if (r < 10)
        return;
    if (r < 35) {
        out += kTypes[rng.Below(kTypes.size())];
        out += ' ';
        AppendIdent(out, rng);
        out += " = ";
        AppendIdent(out, rng);
        out += '(';
        AppendIdent(out, rng);
        out += ", ";
        out += std::to_string(rng.Below(1000));
        out += ");";
    } else if (r < 50) {
        out += "if (";
        AppendIdent(out, rng);
        out += " < ";
        AppendIdent(out, rng);
        out += ") {";
    } else if (r < 60) {
        AppendIdent(out, rng);
        out += "->";
        AppendIdent(out, rng);
        out += " = ";
        AppendIdent(out, rng);
        out += " + ";
        AppendIdent(out, rng);
        out += ';';
    } else if (r < 66) {
        out += "return ";
        AppendIdent(out, rng);
        out += ';';
    } else if (r < 72) {
        out += "for (size_t ";
        AppendIdent(out, rng);
        out += " = 0; i < n; ++i) {";
    } else if (r < 84) {
        out += "// ";
        AppendEnglish(out, rng, 3 + rng.Below(12));
    } else if (r < 90) {
        out += r < 87 ? "}" : "} else {";
    } else {
        AppendEnglish(out, rng, 4 + rng.Below(20));
        out += '.';
    }
}

inline void AppendFrequentLine(std::string& out, CSplitMix& rng, bool bOtherCase) {
    out += "    if (!";
    out += bOtherCase ? "CHECK_BOUNDS" : "check_bounds";
    out += '(';
    AppendIdent(out, rng);
    out += ", ";
    AppendIdent(out, rng);
    out += ")) return -1;";
}

struct SCorpus {
    std::string strText; // kBufferBytes of text, then two NUL bytes
    int nRareExact = 0;
    int nRareAny = 0;
    int nFrequentExact = 0;
    int nFrequentAny = 0;
};

// Plants nothing: the text of a benchmark that adds no lines of its own.
struct SNoExtraLines {
    bool operator()(std::string&, CSplitMix&) const { return false; }
};

// Builds the text. Where an ordinary line would go, `extra(text, rng)` may
// append a line of its own (without the line feed) and return true; it keeps
// its own counts. With SNoExtraLines the text is the same as it has always
// been, so earlier results stay comparable.
template <class TExtraLines = SNoExtraLines> SCorpus MakeCorpus(TExtraLines extra = {}) {
    SCorpus c;
    CSplitMix rng(20240611);
    std::string& t = c.strText;
    t.reserve(kBufferBytes + 4096);
    // The rare lines go at fixed fractions of the buffer, the last one near its end.
    std::array<std::size_t, kRarePlanted> rareAt{};
    for (int i = 0; i < kRarePlanted; ++i)
        rareAt[static_cast<std::size_t>(i)] =
            kBufferBytes / kRarePlanted * static_cast<std::size_t>(i) +
            kBufferBytes / kRarePlanted / 2 + 977u * static_cast<std::size_t>(i);
    std::size_t nextRare = 0;
    while (t.size() < kBufferBytes - 256) {
        if (nextRare < rareAt.size() && t.size() >= rareAt[nextRare]) {
            bool bOtherCase = static_cast<int>(nextRare) < kRareOtherCase;
            t += "    ";
            t += bOtherCase ? "Frobnicate_Widget_Overflow" : kRare;
            t += '(';
            AppendIdent(t, rng);
            t += ", 42);";
            ++nextRare;
            ++c.nRareAny;
            c.nRareExact += bOtherCase ? 0 : 1;
        } else if (rng.Below(kFrequentEvery) == 0) {
            bool bOtherCase = rng.Below(kOtherCaseEvery) == 0;
            AppendFrequentLine(t, rng, bOtherCase);
            ++c.nFrequentAny;
            c.nFrequentExact += bOtherCase ? 0 : 1;
        } else if (!extra(t, rng)) {
            AppendLine(t, rng);
        }
        t += '\n';
    }
    t.resize(kBufferBytes, ' '); // pads the last line
    t.push_back('\0');
    t.push_back('\0');
    return c;
}

// An input over the whole text for the prepared (or compiled) Find String `find`.
inline SMatchInput WholeTextInput(const SCorpus& corpus, std::string_view find, bool bMatchCase) {
    SMatchInput input;
    input.strFileName = "bench.txt";
    input.pStart = corpus.strText.data();
    input.pEnd = corpus.strText.data() + kBufferBytes;
    input.strFind = find;
    input.nLength = kBufferBytes;
    input.bMatchCase = bMatchCase;
    return input;
}

// Counts the matched lines it is given; stores nothing.
class CCountingSink final : public IMatchSink {
  public:
    void AddHit(const SHit& hit) override { m_nLines += static_cast<long long>(HitLineCount(hit)); }
    void EndFile(bool) override {}
    void AddFailure(std::string_view) override {}
    void ShowProgress(std::string_view, int) override {}
    bool ShouldStop() const override { return false; }

    long long m_nLines = 0;
};

// Runs `scan(sink)` over the text for every iteration, then checks the
// listed lines against the `nExpected` planted ones (a fast but wrong
// matcher fails the run) and reports the throughput.
template <class TScan>
void TimeScanOfText(benchmark::State& state, long long nExpected, TScan scan) {
    long long nLines = 0;
    for (auto _ : state) {
        CCountingSink sink;
        scan(sink);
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
                            static_cast<std::int64_t>(kBufferBytes));
    state.counters["lines"] = static_cast<double>(nLines);
}

// Times `match(sink, input)` over `text`, one line of `length` bytes and its
// line feed that holds no hit, then checks that nothing was listed and
// reports the throughput.
template <class TMatch>
void TimeNoHitLine(benchmark::State& state, const std::string& text, std::size_t length,
                   std::string_view find, bool bMatchCase, TMatch match) {
    SMatchInput input;
    input.strFileName = "line.txt";
    input.pStart = text.data();
    input.pEnd = text.data() + length + 1;
    input.strFind = find;
    input.nLength = length + 1;
    input.bMatchCase = bMatchCase;
    long long nLines = 0;
    for (auto _ : state) {
        CCountingSink sink;
        match(sink, input);
        // No DoNotOptimize here: the matcher is a call into another
        // library, and benchmark 1.7's "+r,m" asm can clobber the count.
        nLines = sink.m_nLines;
    }
    if (nLines != 0) {
        state.SkipWithError(("listed " + std::to_string(nLines) + " lines, expected none").c_str());
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(length + 1));
}

} // namespace bench
