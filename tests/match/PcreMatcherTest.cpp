// The Perl-compatible matcher: PCRE2's patterns over small texts, listed as
// the other matchers list their hits; refused patterns; a runaway pattern
// giving up its file; a file searched in pieces finding what the whole
// search finds; the stop flag read between pieces.
#include "match/PcreMatcher.h"
#include "MatchTestSupport.h"
#include "SpanMarks.h"
#include "match/LorvaneCheck.h"
#include "match/MatchSpans.h"
#include "match/PcrePattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kNoMatch = "FAILURE No match Found!";
const std::string kTooComplex = std::string("FAILURE ") + kPcreTooComplexReason;

std::unique_ptr<CPcrePattern> Compiled(const std::string& pattern, bool bMatchCase,
                                       bool bMachineCode = true) {
    std::string strError;
    std::unique_ptr<CPcrePattern> compiled =
        CPcrePattern::Compile(pattern, bMatchCase, strError, bMachineCode);
    EXPECT_TRUE(compiled) << strError;
    EXPECT_EQ(strError, "");
    if (compiled && !bMachineCode) {
        EXPECT_FALSE(compiled->IsJit());
    }
    return compiled;
}

// The machine code and the interpreter (where the system allows no machine
// code) list the same hits.
const bool kBothEngines[] = {true, false};

// Keeps each hit's matched bytes besides the listing lines.
class CSpanRecorder : public CRecordingMatchSink {
  public:
    explicit CSpanRecorder(std::size_t nStopAfterLines = SIZE_MAX)
        : CRecordingMatchSink(nStopAfterLines) {}
    void AddHit(const SHit& hit) override {
        m_arrMatched.emplace_back(
            hit.strLines.substr(hit.nMatchStart, hit.nMatchEnd - hit.nMatchStart));
        CRecordingMatchSink::AddHit(hit);
    }
    std::vector<std::string> m_arrMatched;
};

struct SScan {
    std::vector<std::string> transcript;
    std::vector<std::string> matched;
};

SScan Scan(const CPcrePattern& pattern, const std::string& text,
           std::size_t nPiece = kScanBlockBytes, std::size_t nStopAfterLines = SIZE_MAX) {
    CScanText buffer(text);
    CSpanRecorder sink(nStopAfterLines);
    SPcreScanOptions options;
    options.nPieceBytes = nPiece;
    EXPECT_TRUE(MatchPcre(sink, buffer.Input("", false), pattern, options));
    return {sink.Transcript(), sink.m_arrMatched};
}

struct SPatternCase {
    const char* name;
    const char* pattern;
    bool bMatchCase;
    std::string text;
    std::vector<std::string> listed; // the transcript
    std::vector<std::string> matched;
};

// Every kind of pattern a user reaches for, and how its hits are listed.
const SPatternCase kPatternCases[] = {
    {"LookAhead", "foo(?=bar)", true, "foobaz\nfoobar\n", {ListedLine(2, "foobar"), " "}, {"foo"}},
    {"NegativeLookBehind",
     "(?<!x)abc",
     true,
     "xabc\nyabc\n",
     {ListedLine(2, "yabc"), " "},
     {"abc"}},
    {"LookBehindSeesThePreviousLine",
     "(?<=a\\n)b",
     true,
     "a\nb\nc\nb\n",
     {ListedLine(2, "b"), " "},
     {"b"}},
    {"BackReference", "(\\w)\\1", true, "abc\nabbc\n", {ListedLine(2, "abbc"), " "}, {"bb"}},
    {"Alternation",
     "cat|dog",
     true,
     "a cat\nbird\nhotdog\n",
     {ListedLine(1, "a cat"), ListedLine(3, "hotdog"), " "},
     {"cat", "dog"}},
    {"WordBoundary",
     "\\bcat\\b",
     true,
     "concat\ncat food\n",
     {ListedLine(2, "cat food"), " "},
     {"cat"}},
    {"WordBoundaryInCyrillic",
     "\\bпривет\\b",
     true,
     "приветствие\nпривет, мир\n",
     {ListedLine(2, "привет, мир"), " "},
     {"привет"}},
    {"UnicodeLetters",
     "^\\p{L}+$",
     true,
     "abc\nab1\nélan\n日本語\n",
     {ListedLine(1, "abc"), ListedLine(3, "élan"), ListedLine(4, "日本語"), " "},
     {"abc", "élan", "日本語"}},
    {"DotIsOneCharacter",
     "^.{4}$",
     true,
     "élan\nelan\nél\n",
     {ListedLine(1, "élan"), ListedLine(2, "elan"), " "},
     {"élan", "elan"}},
    {"MultiLinePatternListsEachLine",
     "begin\\n\\s*end",
     true,
     "x\nbegin\n  end\ny\n",
     {ListedLine(2, "begin"), ListedLine(3, "  end"), " "},
     {"begin\n  end"}},
    {"MultiLinePatternOverCrLf",
     "begin\\R\\s*end",
     true,
     "x\r\nbegin\r\n  end\r\ny\r\n",
     {ListedLine(2, "begin"), ListedLine(3, "  end"), " "},
     {"begin\r\n  end"}},
    {"DollarBeforeLf", "foo$", true, "foo\nfoox\n", {ListedLine(1, "foo"), " "}, {"foo"}},
    {"DollarBeforeCrLf", "foo$", true, "foo\r\nfoox\r\n", {ListedLine(1, "foo"), " "}, {"foo"}},
    {"DollarOnALastLineWithoutLineEnd",
     "end$",
     true,
     "x\nend",
     {ListedLine(2, "end"), " "},
     {"end"}},
    {"DotStopsBeforeCrLf", "^a.*$", true, "abc\r\n", {ListedLine(1, "abc"), " "}, {"abc"}},
    {"EmptyLines",
     "^$",
     true,
     "a\n\nb\r\n\r\nc\n",
     {ListedLine(2, ""), ListedLine(4, ""), " "},
     {"", ""}},
    {"NothingPastTheFinalLineFeed", "^$", true, "a\nb\n", {kNoMatch}, {}},
    // The machine code could start a match between the CR and the LF of a
    // line end when its search for a start was held there.
    {"NoEmptyLineInsideACrLf", "^$", true, "a\r\n\tfoo bar\r\n", {kNoMatch}, {}},
    {"CaselessUnicode",
     "élan",
     false,
     "ÉLAN\nelan\nÉlan vital\n",
     {ListedLine(1, "ÉLAN"), ListedLine(3, "Élan vital"), " "},
     {"ÉLAN", "Élan"}},
    {"CaselessCyrillicAndGreek",
     "привет|σοφία",
     false,
     "ПРИВЕТ\nΣΟΦΊΑ\nпока\n",
     {ListedLine(1, "ПРИВЕТ"), ListedLine(2, "ΣΟΦΊΑ"), " "},
     {"ПРИВЕТ", "ΣΟΦΊΑ"}},
    {"MatchCaseIsExact", "élan", true, "ÉLAN\n", {kNoMatch}, {}},
    {"InvalidBytesMatchNothingButAreSkipped",
     "b.d|élan",
     true,
     "b\xff"
     "d\n\xfe\xff élan \xc3\n",
     {ListedLine(2, "\xfe\xff élan \xc3"), " "},
     {"élan"}},
    {"HitsNeverShareALine",
     "a",
     true,
     "aaa\nbab\n",
     {ListedLine(1, "aaa"), ListedLine(2, "bab"), " "},
     {"a", "a"}},
    {"AMatchEndingWithALineFeedEndsOnItsLine",
     "foo\\n",
     true,
     "foo\nbar\n",
     {ListedLine(1, "foo"), " "},
     {"foo"}},
    {"TheScanGoesOnAfterTheHitsLastLine",
     "a\\nb|b",
     true,
     "a\nbb\nb\n",
     {ListedLine(1, "a"), ListedLine(2, "bb"), ListedLine(3, "b"), " "},
     {"a\nb", "b"}},
    {"LaterLinesKeepTheirNumbers",
     "x",
     true,
     "1\n2\nx\n4\n5\n6x\n",
     {ListedLine(3, "x"), ListedLine(6, "6x"), " "},
     {"x", "x"}},
    {"LazyAndGreedy", "<.+?>", true, "a <b> <c>\n", {ListedLine(1, "a <b> <c>"), " "}, {"<b>"}},
};

TEST(MatchPcre, ListsThePatternsHits) {
    for (bool bMachineCode : kBothEngines) {
        for (const SPatternCase& c : kPatternCases) {
            SCOPED_TRACE(std::string(c.name) + (bMachineCode ? "" : " (interpreter)"));
            const auto pattern = Compiled(c.pattern, c.bMatchCase, bMachineCode);
            ASSERT_TRUE(pattern);
            const SScan scan = Scan(*pattern, c.text);
            EXPECT_EQ(scan.transcript, c.listed);
            EXPECT_EQ(scan.matched, c.matched);
        }
    }
}

// A search in pieces finds what a search of the whole text finds: a match
// that starts in one piece and runs on through later ones is found whole,
// a long line cut inside a character or a CR LF is searched as if it were
// not cut, and line numbers go on across pieces.
TEST(MatchPcre, PiecesFindWhatTheWholeTextHolds) {
    std::string longLine;
    for (int i = 0; i < 40; ++i)
        longLine += "é\r";
    const struct {
        const char* pattern;
        std::string text;
    } cases[] = {
        {"begin[\\s\\S]*?end", "x\nbegin\nmiddle line\nmore\nend\ny\nbegin end\n"},
        {"(?s)BEGIN.*END", "a\nBEGIN\n" + std::string(100, 'z') + "\nEND\nb\n"},
        {"needle\\nnext", std::string(50, 'q') + "needle\nnext\n" + std::string(30, 'q') + "\n"},
        {"(?<=é)x|^\\r?$", longLine + "éx" + longLine + "\r\n\r\n\nq\n"},
        {"é{3}", longLine + "ééé\n"},
        {"\\bword\\b", "words\n" + std::string(70, ' ') + "word\nsword\n"},
        {"\\B", "é\r\né\r\n日本\n"},
        {"(?<![\\s\\S])", "é\r\né\r\n"},
        {"(?<!^)$", "ab\r\ncd\r\n\r\n"},
        {"^$", "a\r\n\r\nb\r\nc\r\n"},
    };
    for (bool bMachineCode : kBothEngines) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.pattern) + (bMachineCode ? "" : " (interpreter)"));
            const auto pattern = Compiled(c.pattern, true, bMachineCode);
            ASSERT_TRUE(pattern);
            const SScan whole = Scan(*pattern, c.text, c.text.size() + 1);
            ASSERT_NE(whole.transcript, std::vector<std::string>{kNoMatch});
            for (std::size_t nPiece : {1u, 2u, 3u, 5u, 7u, 16u, 31u}) {
                SCOPED_TRACE("piece " + std::to_string(nPiece));
                const SScan pieces = Scan(*pattern, c.text, nPiece);
                EXPECT_EQ(pieces.transcript, whole.transcript);
                EXPECT_EQ(pieces.matched, whole.matched);
            }
        }
    }
}

TEST(MatchPcre, RefusedPatternsGiveTheirMessageAndOffset) {
    const struct {
        const char* pattern;
        const char* message;
    } cases[] = {
        {"(abc", "Perl-compatible pattern error at offset 4: missing closing parenthesis"},
        {"ab)", "Perl-compatible pattern error at offset 2: unmatched closing parenthesis"},
        {"*a", "Perl-compatible pattern error at offset 0: quantifier does not follow a "
               "repeatable item"},
        {"x[z-a]", "Perl-compatible pattern error at offset 4: range out of order in character "
                   "class"},
        {"a\\", "Perl-compatible pattern error at offset 2: \\ at end of pattern"},
        {"a{2,1}", "Perl-compatible pattern error at offset 5: numbers out of order in {} "
                   "quantifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string strError;
        EXPECT_EQ(CPcrePattern::Compile(c.pattern, false, strError), nullptr);
        EXPECT_EQ(strError, c.message);
        EXPECT_EQ(CheckLorvane(c.pattern, false, true, true), c.message);
        // The byte language reads the same text by its own rules.
        EXPECT_NE(CheckLorvane(c.pattern, false, true, false), c.message);
    }
    EXPECT_EQ(CheckLorvane("(a+)+b", false, true, true), "");
    EXPECT_EQ(CheckLorvane("", false, true, true), "You must specify a Lorvane!");
}

// A pattern that backtracks without end gives up its file with a failure
// line (after the blank line of the hits it listed before), instead of
// running on for hours.
TEST(MatchPcre, ARunawayPatternGivesUpItsFile) {
    for (bool bMachineCode : kBothEngines) {
        SCOPED_TRACE(bMachineCode ? "machine code" : "interpreter");
        const auto pattern = Compiled("(a+)+b", true, bMachineCode);
        ASSERT_TRUE(pattern);
        const std::string runaway = std::string(5000, 'a') + "c b\n";
        EXPECT_EQ(Scan(*pattern, runaway).transcript, std::vector<std::string>{kTooComplex});
        const std::vector<std::string> afterHit = {ListedLine(1, "aab"), " ", kTooComplex};
        EXPECT_EQ(Scan(*pattern, "aab\n" + runaway + "ab\n").transcript, afterHit);
        // A text without the "b" the pattern needs is done at once.
        EXPECT_EQ(Scan(*pattern, std::string(1000, 'a') + "\n").transcript,
                  std::vector<std::string>{kNoMatch});
    }
}

TEST(MatchPcre, StopEndsTheScanButStillClosesTheFile) {
    const auto pattern = Compiled("x", true);
    ASSERT_TRUE(pattern);
    const std::string text = "x1\nx2\nx3\n";
    EXPECT_EQ(Scan(*pattern, text, kScanBlockBytes, 0).transcript,
              std::vector<std::string>{kNoMatch});
    const std::vector<std::string> one = {ListedLine(1, "x1"), " "};
    EXPECT_EQ(Scan(*pattern, text, kScanBlockBytes, 1).transcript, one);
}

// The patterns the stop-flag tests search with (a plain function pointer
// cannot carry one).
const CPcrePattern& NoHitPattern() {
    static const std::unique_ptr<CPcrePattern> pattern = Compiled("b|a{3}c|(?<=x)a", false);
    return *pattern;
}

TEST(MatchPcre, AbortEndsTheLongLinePromptly) {
    ExpectAbortEndsTheLongLinePromptly(
        [](IMatchSink& sink, const SMatchInput& input) {
            return MatchPcre(sink, input, NoHitPattern());
        },
        "", false, std::string((1 << 20) + 4096, 'a'));
}

TEST(MatchPcre, LooksAtTheStopFlagAfterBoundedWork) {
    const auto scan = [](IMatchSink& sink, const SMatchInput& input, std::size_t* pnWork) {
        static const std::unique_ptr<CPcrePattern> pattern = Compiled("hit\\d", false);
        SMatchInput measured = input;
        measured.pnWork = pnWork;
        MatchPcre(sink, measured, *pattern);
    };
    std::string longLine;
    while (longLine.size() < (1u << 20))
        longLine += "hi hit ";
    ExpectLooksAfterBoundedWork(scan, "", false, "a hit1 here", longLine, {3, 5, 9}, true);
}

// A search ahead in another thread's work area finds the hits the scan
// lists (or that there are none); a scan given them lists them as its own,
// with the same line numbers, and goes on after them by itself.
TEST(MatchPcre, HitsFoundAheadAreTheScansHits) {
    for (const SPatternCase& c : kPatternCases) {
        SCOPED_TRACE(c.name);
        const auto pattern = Compiled(c.pattern, c.bMatchCase);
        ASSERT_TRUE(pattern);
        CPcreWorkArea area(*pattern);
        CScanText buffer(c.text);
        for (std::size_t nMaxHits : {std::size_t{1}, std::size_t{100}}) {
            SPcreHitsAhead ahead;
            const EPcreProbe eProbe = FindPcreHitsAhead(*pattern, area, buffer.Start(),
                                                        c.text.size(), ahead, nullptr, nMaxHits, 3);
            if (c.listed == std::vector<std::string>{kNoMatch}) {
                EXPECT_EQ(eProbe, EPcreProbe::NoHit);
                continue;
            }
            // With as many hits as it may keep, it cannot tell whether more follow.
            if (c.matched.size() < nMaxHits) {
                EXPECT_EQ(eProbe, EPcreProbe::Hit);
            } else if (c.matched.size() > nMaxHits) {
                EXPECT_EQ(eProbe, EPcreProbe::Unsure);
            }
            ASSERT_EQ(ahead.arrMatches.size(), std::min(nMaxHits, c.matched.size()));
            for (std::size_t i = 0; i < ahead.arrMatches.size(); ++i) {
                const SPcreMatch& m = ahead.arrMatches[i];
                // (A listed hit's match ends with its last line.)
                EXPECT_TRUE(c.text.substr(m.nStart, m.nEnd - m.nStart).starts_with(c.matched[i]));
            }
            CSpanRecorder sink;
            SPcreScanOptions options;
            options.pHitsAhead = &ahead;
            MatchPcre(sink, buffer.Input("", false), *pattern, options);
            EXPECT_EQ(sink.Transcript(), c.listed);
            EXPECT_EQ(sink.m_arrMatched, c.matched);
        }
    }
}

// A search ahead that reaches a limit, or is stopped, says how far it got;
// the scan goes on from there (and so reaches the limit itself).
TEST(MatchPcre, ASearchAheadEndsAtALimitOrWhenStopped) {
    const auto pattern = Compiled("(a+)+b", true);
    ASSERT_TRUE(pattern);
    CPcreWorkArea area(*pattern);
    std::string text = "ab\n";
    for (int i = 0; i < 600; ++i)
        text += "x\n";
    text += std::string(5000, 'a') + "c b\n";
    CScanText buffer(text);
    SPcreHitsAhead ahead;
    EXPECT_EQ(
        FindPcreHitsAhead(*pattern, area, buffer.Start(), text.size(), ahead, nullptr, 100, 1000),
        EPcreProbe::Unsure);
    ASSERT_EQ(ahead.arrMatches.size(), 1u);
    EXPECT_EQ(ahead.nResumeAt, 1003u); // the piece where the limit was reached
    CSpanRecorder sink;
    SPcreScanOptions options;
    options.pHitsAhead = &ahead;
    MatchPcre(sink, buffer.Input("", false), *pattern, options);
    EXPECT_EQ(sink.Transcript(), (std::vector<std::string>{ListedLine(1, "ab"), " ", kTooComplex}));

    int nLooks = 0;
    EXPECT_EQ(FindPcreHitsAhead(
                  *pattern, area, buffer.Start(), text.size(), ahead, [&] { return ++nLooks == 3; },
                  100, 1),
              EPcreProbe::Unsure);
    EXPECT_EQ(ahead.arrMatches.size(), 1u);
    EXPECT_EQ(ahead.nResumeAt, 4u); // after its hit and one piece
}

std::string Marked(std::string_view text, std::size_t nFrom, const CPcrePattern& pattern,
                   std::vector<SMatchSpan> spans = {}) {
    SMatchSetup setup;
    setup.eKind = EMatchKind::Pcre;
    setup.pPcre = &pattern;
    AppendMatchSpans(text, nFrom, setup, spans);
    return WithSpansMarked(text, spans);
}

TEST(MatchPcre, SpansAreEveryMatchInTurn) {
    const auto digits = Compiled("\\d+", true);
    EXPECT_EQ(Marked("a1b22c333", 0, *digits), "a[1]b[22]c[333]");
    EXPECT_EQ(Marked("a1b22c333", 4, *digits), "a1b2[2]c[333]");
    // Empty matches each once, one character apart, none past a final line feed.
    const auto empty = Compiled("x*", true);
    EXPECT_EQ(Marked("éx\n", 0, *empty), "[]é[x][]\n");
    // A search that goes on after the hit's empty match does not find it again.
    const auto wordStart = Compiled("\\b", true);
    EXPECT_EQ(Marked("ab cd", 0, *wordStart, {{0, 0}}), "[]ab[] []cd[]");
    // No empty line inside a CR LF.
    const auto emptyLine = Compiled("^$", true);
    EXPECT_EQ(Marked("ab\r\n", 0, *emptyLine), "ab\r\n");
    // A look-behind sees the text before the start of the search.
    const auto behind = Compiled("(?<=a)b", true);
    EXPECT_EQ(Marked("ab ab", 1, *behind), "a[b] a[b]");
}

} // namespace
