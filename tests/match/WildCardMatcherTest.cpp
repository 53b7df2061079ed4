#include "match/WildCardMatcher.h"

#include "match/FindStringPrep.h"

#include "MatchGenerators.h"
#include "MatchTestSupport.h"
#include "ReferenceWildCardMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The Lorvane as typed, prepared the way a wild-card run prepares it.
std::string Prepared(const std::string& typed) {
    return PrepareFindString(typed, false, false, false).strBytes;
}

std::vector<std::string> RunFast(const CScanText& text, const std::string& find, bool bMatchCase,
                                 std::size_t nStopAfterLines = SIZE_MAX) {
    CRecordingMatchSink sink(nStopAfterLines);
    EXPECT_TRUE(MatchWildCards(sink, text.Input(find, bMatchCase)));
    return sink.Transcript();
}

std::vector<std::string> RunReference(const CScanText& text, const std::string& find,
                                      bool bMatchCase, std::size_t nStopAfterLines = SIZE_MAX) {
    CRecordingMatchSink sink(nStopAfterLines);
    EXPECT_TRUE(ReferenceMatchWildCards(sink, text.Input(find, bMatchCase)));
    return sink.Transcript();
}

// ------------------------------------------------------------------ table

struct SWildCase {
    const char* name;
    std::string typed; // the Lorvane as typed
    bool bMatchCase;
    std::string text;
    std::vector<std::string> expected;
};

std::vector<SWildCase> WildCases() {
    return {
        {"QuestionMarkIsAnyOneByte",
         "a?c",
         true,
         "abc\r\na-c\r\nac\r\n",
         {Line(1, "abc"), Line(2, "a-c"), " "}},
        {"StarTakesNothingOrARunButNotTheLineEnd",
         "a*c",
         true,
         "ac\r\nabbbc\r\nab\r\nc\r\n",
         {Line(1, "ac"), Line(2, "abbbc"), " "}},
        // The "*" stops at the first c; the next byte is a space, and no other
        // spreading is tried.
        {"StarCommitsToTheFirstOccurrence", "a*cd", true, "a c cd\r\n", {kNoMatch}},
        {"LeadingStarTakesExactlyOneByte", "*bc", true, "abc\r\nbc\r\n", {Line(1, "abc"), " "}},
        {"TrailingStarListsEveryLineHoldingTheRest",
         "ab*",
         true,
         "xaby\r\nno\r\nab\r\nb a\r\n",
         {Line(1, "xaby"), Line(3, "ab"), " "}},
        {"StarSearchIgnoresCaseLikeEveryByte", "A*C", false, "abc\r\n", {Line(1, "abc"), " "}},
        {"StarSearchHonoursMatchCase", "A*C", true, "abc\r\nAbc\r\nABC\r\n", {Line(3, "ABC"), " "}},
        // The "?" takes the carriage return, and the zero after the last byte.
        {"QuestionMarkTakesTheCrAndTheBufferEnd",
         "ab?",
         true,
         "ab\r\nxx\r\nab",
         {Line(1, "ab"), Line(3, "ab"), " "}},
        {"QuestionMarkTakesTheLineFeedAtTheLineEnd", "ab?", true, "ab\nxx\n", {Line(1, "ab"), " "}},
        {"QuestionMarkNeverRunsIntoTheNextLine", "ab?c", true, "ab\ncd\n", {kNoMatch}},
        {"TwoStarsListEveryLineOfACrLfFileOnce",
         "**",
         true,
         "a\r\n\r\nbc\r\n\r\n",
         {Line(1, "a"), Line(2, ""), Line(3, "bc"), Line(4, ""), " "}},
        // A line feed at the start of a scan step is stepped over, so an empty
        // line of an LF-only file is not listed right after a hit.
        {"TwoStarsSkipAnEmptyLfLineAfterAHit",
         "**",
         true,
         "a\n\nb\n",
         {Line(1, "a"), Line(3, "b"), " "}},
        {"StarBeforeEscapedStarFindsALiteralStar",
         R"(a*\*)",
         true,
         "a b * c\r\nab c\r\n*a\r\n",
         {Line(1, "a b * c"), " "}},
        {"StarBeforeEscapedQuestionMarkFindsALiteralQuestionMark",
         R"(a*\?)",
         true,
         "a?\r\nab?\r\naxx\r\n",
         {Line(1, "a?"), Line(2, "ab?"), " "}},
        {"BackslashNotAfterAStarIsAnOrdinaryByte",
         R"(a\*)",
         true,
         "a\\b\r\nab\r\n",
         {Line(1, "a\\b"), " "}},
        {"StarBeforeABackslashAndAnOrdinaryByte",
         R"(a*\x)",
         true,
         "a1\\x\r\na1x\r\n",
         {Line(1, "a1\\x"), " "}},
        // The "*" search fails at the limit even where the byte there agrees.
        {"StarBeforeTheLineFeedThatEndsTheFindString", R"(a*\n)", true, "ab\nab\n", {kNoMatch}},
        {"StarBeforeCrLfThatEndsTheFindString",
         R"(a*\r\n)",
         true,
         "xab\r\nz\r\n",
         {Line(1, "xab"), " "}},
        {"HitOnTheLastLineWithoutLineEnd", "a?c", true, "x\r\nabc", {Line(2, "abc"), " "}},
        {"NulIsAnOrdinaryByte", "a?c", true, "x\na\0c\n"s, {Line(2, "a"), " "}},
        {"EmptyBuffer", "a?", true, "", {kNoMatch}},
        {"SingleLineFeedBuffer", "?a", true, "\n", {kNoMatch}},
        // Mended: a "*" never runs into the next line.
        {"StarDoesNotRunIntoTheNextLine", "a*c", true, "ab\ncd\n", {kNoMatch}},
        // Mended: a hit shorter than the Find String lists its own line only.
        {"TrailingStarListsOnlyTheHitsLine", "ab*", true, "ab\nxyz\n", {Line(1, "ab"), " "}},
        // Mended: a hit longer than the Find String is not cut off.
        {"LineFeedInTheFindStringSpansTheHitsLines",
         R"(a*b\nc)",
         true,
         "axxxxb\nc\nd\n",
         {Line(1, "axxxxb"), Line(2, "c"), " "}},
        {"CrLfInTheFindStringSpansTheHitsLines",
         R"(a*b\r\nc)",
         true,
         "axxb\r\ncz\r\nq\r\n",
         {Line(1, "axxb"), Line(2, "cz"), " "}},
        // Mended: no line is listed past the last line feed of the buffer.
        {"HitReachingTheEndListsNoLineAfterTheLastLineFeed",
         R"(a\n?)",
         true,
         "xa\n",
         {Line(1, "xa"), " "}},
        // Mended: a line feed tried as a candidate and failed is a line passed.
        {"FailedLineFeedCandidateOfALeadingWildCardIsCounted",
         "?b",
         true,
         "\n\nzz\nab\n",
         {Line(4, "ab"), " "}},
        {"FailedLineFeedCandidateOfALiteralIsCounted",
         R"(\nx)",
         true,
         "a\n\nb\n\nx\n",
         {Line(4, ""), Line(5, "x"), " "}},
        // A Find String that begins with a line feed is only tried at a line
        // feed that directly follows another one.
        {"LeadingLineFeedAfterAnEmptyLine",
         R"(\nb)",
         true,
         "a\n\nb\n",
         {Line(2, ""), Line(3, "b"), " "}},
        {"LeadingLineFeedAfterAnOrdinaryLine", R"(\nb)", true, "a\nb\n", {kNoMatch}},
    };
}

TEST(MatchWildCards, ListsTheLinesOfEveryCase) {
    for (const SWildCase& c : WildCases()) {
        SCOPED_TRACE(c.name);
        CScanText text(c.text);
        const std::string find = Prepared(c.typed);
        EXPECT_EQ(RunFast(text, find, c.bMatchCase), c.expected);
        EXPECT_EQ(RunReference(text, find, c.bMatchCase), c.expected) << "reference";
    }
}

TEST(MatchWildCards, StopEndsTheScanButStillClosesTheFile) {
    const std::string text = "ab\nab x\r\nq\nab\n";
    for (std::size_t nStop : {0u, 1u, 2u}) {
        SCOPED_TRACE(nStop);
        std::vector<std::string> expected;
        if (nStop == 0)
            expected = {kNoMatch};
        else if (nStop == 1)
            expected = {Line(1, "ab"), " "};
        else
            expected = {Line(1, "ab"), Line(2, "ab x"), " "};
        CScanText buffer(text);
        EXPECT_EQ(RunFast(buffer, "ab*", true, nStop), expected);
        EXPECT_EQ(RunReference(buffer, "ab*", true, nStop), expected) << "reference";
    }
}

// ----------------------------------------------------- against the reference

// A typed wild-card Lorvane of 1 to 6 pieces: letters, "?", "*", "\*", "\?"
// and the escapes of line ends and tabs; sometimes cut from the text with
// wild cards put in, so it is found. Never a single wild card.
std::string RandomWildCards(std::mt19937& rng, const std::string& text) {
    static const char* const kPieces[] = {
        "a", "b", "c", "x", "A",     "B",     "_",     " ",       "1",     "?",
        "?", "*", "*", "*", R"(\*)", R"(\?)", R"(\n)", R"(\r\n)", R"(\t)", R"(\r)"};
    std::string typed;
    if (Chance(rng, 40) && text.size() >= 6) {
        const std::size_t at = Pick(rng, text.size() - 5);
        const std::size_t length = 1 + Pick(rng, 5);
        for (char c : text.substr(at, length)) {
            if (Chance(rng, 25))
                typed += Chance(rng, 50) ? "?" : "*";
            else if (c == '\n')
                typed += R"(\n)";
            else if (c == '\r')
                typed += R"(\r)";
            else if (c == '\t')
                typed += R"(\t)";
            else if (c != '\0' && c != '*' && c != '?')
                typed += c;
        }
    }
    const std::size_t nPieces = typed.empty() ? 1 + Pick(rng, 6) : Pick(rng, 2);
    for (std::size_t i = 0; i < nPieces; ++i)
        typed += kPieces[Pick(rng, std::size(kPieces))];
    if (typed == "*" || typed == "?")
        typed += "a";
    return typed;
}

void ExpectSameAsReference(const std::string& content, const std::string& typed, bool bMatchCase,
                           std::size_t nStopAfterLines = SIZE_MAX) {
    CScanText text(content);
    const std::string find = Prepared(typed);
    std::vector<std::string> fast = RunFast(text, find, bMatchCase, nStopAfterLines);
    std::vector<std::string> reference = RunReference(text, find, bMatchCase, nStopAfterLines);
    if (fast != reference) {
        ADD_FAILURE() << "typed \"" << Describe(typed) << "\" matchCase " << bMatchCase
                      << " text of " << content.size() << " bytes"
                      << (content.size() <= 300 ? ": \"" + Describe(content) + "\"" : "");
        EXPECT_EQ(fast, reference);
    }
}

TEST(MatchWildCards, AgreesWithTheReferenceOnGeneratedTexts) {
    std::mt19937 rng(424242);
    for (int trial = 0; trial < 1500; ++trial) {
        const std::string alphabet = RandomAlphabet(rng);
        std::size_t length = Pick(rng, 2001);
        if (trial % 3 == 0)
            length %= 40;
        const std::string content = RandomBytes(rng, alphabet, length);
        const std::string typed = RandomWildCards(rng, content);
        const std::size_t nStop = Chance(rng, 5) ? Pick(rng, 4) : SIZE_MAX;
        for (bool bMatchCase : {false, true})
            ExpectSameAsReference(content, typed, bMatchCase, nStop);
        if (HasFailure())
            return;
    }
}

TEST(MatchWildCards, AgreesWithTheReferenceOnLargeTexts) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 2; ++trial) {
        const std::string alphabet = RandomAlphabet(rng);
        const std::string content = RandomBytes(rng, alphabet, 290000 + Pick(rng, 20000));
        for (int k = 0; k < 2; ++k)
            ExpectSameAsReference(content, RandomWildCards(rng, content), k % 2 == 0);
    }
}

// The text every block-edge test searches.
const std::string kEdgeInsert = "\na\n\nxyz\r\n";

TEST(MatchWildCards, AgreesWithTheReferenceOnATextLargerThanABlock) {
    std::mt19937 rng(7);
    unsigned nLine = 0;
    const std::string content = TextAroundTheBlockEdge(
        RandomBytes(rng, "abc_1\n\r\t xyzAB", (1 << 20) + 20000), kEdgeInsert, 3, &nLine);
    ExpectSameAsReference(content, "zy?x", false);
    ExpectSameAsReference(content, R"(\nx*A)", true);
    ExpectSameAsReference(content, "?_1B", false);
    ExpectSameAsReference(content, "*yz", true);
}

// ------------------------------------------------ long runs, periodic texts

// A typed Lorvane of 1 to 8 pieces made for repetitive text: many "*" and
// "?", runs of one letter, short periods, a line end now and then.
std::string RepetitiveWildCards(std::mt19937& rng) {
    static const char* const kPieces[] = {"a",
                                          "a",
                                          "aa",
                                          "aaaa",
                                          "aaaaaaaaaaaaaaaa",
                                          "ab",
                                          "abab",
                                          "abababababab",
                                          "b",
                                          "A",
                                          "B",
                                          "?",
                                          "?",
                                          "*",
                                          "*",
                                          "*",
                                          R"(\n)",
                                          R"(\r\n)",
                                          " ",
                                          "c",
                                          R"(\*)",
                                          "x"};
    std::string typed;
    const std::size_t nPieces = 1 + Pick(rng, 8);
    for (std::size_t i = 0; i < nPieces; ++i)
        typed += kPieces[Pick(rng, std::size(kPieces))];
    if (typed == "*" || typed == "?")
        typed += "a";
    return typed;
}

// The "*" runs, the literal runs and the "?" of later candidates begin where
// earlier ones began theirs; what the matcher keeps from one candidate to the
// next must never change a listing.
TEST(MatchWildCards, RepetitiveTextListsWhatTheReferenceLists) {
    std::mt19937 rng(8086);
    for (int trial = 0; trial < 120; ++trial) {
        const std::string content =
            RepetitiveText(rng, 200 + Pick(rng, 3000), 10 + Pick(rng, 1000));
        const std::string typed =
            Chance(rng, 70) ? RepetitiveWildCards(rng) : RandomWildCards(rng, content);
        const std::size_t nStop = Chance(rng, 5) ? Pick(rng, 4) : SIZE_MAX;
        for (bool bMatchCase : {false, true})
            ExpectSameAsReference(content, typed, bMatchCase, nStop);
        if (HasFailure())
            return;
    }
}

// Wild cards over one line of "a" took time in the square of the line's
// length (a minute for 256 KB): each candidate ran its "*" to the line end.
// The listings of such lines, with the one byte that ends them put at the
// start, in the middle, at the end or nowhere.
TEST(MatchWildCards, StarsOverALongRunListWhatTheReferenceLists) {
    const char* const typedFinds[] = {"a*a*a*a*b", "a*b",    "?*b",   "*a*b",
                                      "a?*b",      "aaaa*b", "a*aab", "?a*b?"};
    const std::size_t length = 4000;
    for (std::size_t at : {std::string::npos, std::size_t{0}, length / 2, length - 1}) {
        std::string content(length, 'a');
        if (at != std::string::npos)
            content[at] = 'b';
        content += "\nab\n";
        for (const char* typed : typedFinds) {
            SCOPED_TRACE(std::string(typed) + " with b at " + std::to_string(at));
            for (bool bMatchCase : {false, true})
                ExpectSameAsReference(content, typed, bMatchCase);
        }
    }
}

// Ctrl+C and the double-click abort were not seen while a long line was
// scanned: the stop flag was read once per 256 KiB block.
TEST(MatchWildCards, AbortEndsTheScanOfALongRunPromptly) {
    const std::string line = std::string(256 * 1024, 'a') + "\n";
    for (const char* typed : {"a*a*a*a*b", "a*b", "?*b"}) {
        for (bool bMatchCase : {false, true}) {
            SCOPED_TRACE(std::string(typed) + (bMatchCase ? " match case" : " either case"));
            ExpectAbortEndsTheLongLinePromptly(MatchWildCards, Prepared(typed), bMatchCase, line);
        }
    }
}

// A long Find String let the stop flag wait: the literal search for its
// head spent comparisons saved up over a long stretch without candidates at
// once, none of them counted as work.
TEST(MatchWildCards, AbortWithALongFindStringIsSeenPromptly) {
    const std::size_t kFind = 4000;
    const auto scan = [](IMatchSink& sink, const SMatchInput& input, std::size_t* pnWork) {
        SMatchInput measured = input;
        measured.pnWork = pnWork;
        MatchWildCards(sink, measured);
    };
    // A literal head: each of the last positions of the run of "a" is a
    // candidate whose comparison runs up to the "c".
    const std::string head = std::string(kFind - 1, 'a') + "b";
    const std::string headLine = std::string(4 << 20, 'x') + std::string(kFind + 1000, 'a') + "c" +
                                 std::string(kFind + 1000, 'b') + std::string(4 << 20, 'x');
    // Wild cards first: every position is a candidate of kFind steps.
    std::string steps;
    while (steps.size() < kFind)
        steps += "a?";
    steps += "b";
    const std::string stepsLine(1 << 20, 'a');
    for (bool bMatchCase : {true, false}) {
        SCOPED_TRACE(bMatchCase ? "match case" : "either case");
        ExpectLooksAfterBoundedWork(scan, Prepared(head + "?"), bMatchCase, "one " + head + "z",
                                    headLine, {10, 100}, true);
        ExpectLooksAfterBoundedWork(scan, Prepared(steps), bMatchCase, "one " + steps, stepsLine,
                                    {10, 40}, false);
    }
}

} // namespace
