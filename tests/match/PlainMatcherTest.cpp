#include "match/PlainMatcher.h"
#include "match/ScanDriver.h"

#include "MatchGenerators.h"
#include "MatchTestSupport.h"
#include "ReferencePlainMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string kNoMatch = "FAILURE No match Found!";

// A Find String as preparation leaves it: `strConverted` (escapes already
// turned into bytes), wrapped in spaces for whole-word matching.
struct SFind {
    std::string strConverted;
    bool bWholeWord = false;

    std::string Prepared() const { return bWholeWord ? " " + strConverted + " " : strConverted; }
    bool EndsWithLineEnd() const { return !strConverted.empty() && strConverted.back() == '\n'; }
};

std::vector<std::string> RunFast(const CScanText& text, const std::string& find, bool bMatchCase,
                                 int nExpandTab = 4, std::size_t nStopAfterLines = SIZE_MAX) {
    CRecordingMatchSink sink(nStopAfterLines, nExpandTab);
    EXPECT_TRUE(MatchPlain(sink, text.Input(find, bMatchCase)));
    return sink.Transcript();
}

std::vector<std::string> RunReference(const CScanText& text, const SFind& find, bool bMatchCase,
                                      int nExpandTab = 4, std::size_t nStopAfterLines = SIZE_MAX) {
    const std::string prepared = find.Prepared();
    CRecordingMatchSink sink(nStopAfterLines, nExpandTab);
    EXPECT_TRUE(
        ReferenceMatchPlain(sink, text.Input(prepared, bMatchCase), find.EndsWithLineEnd()));
    return sink.Transcript();
}

std::string Line(unsigned nLine, const std::string& text) {
    char number[16];
    std::snprintf(number, sizeof number, "%05u  ", nLine);
    return number + text;
}

// ------------------------------------------------------------------ table

struct SPlainCase {
    const char* name;
    SFind find;
    bool bMatchCase;
    int nExpandTab;
    std::string text;
    std::vector<std::string> expected;
};

std::vector<SPlainCase> PlainCases() {
    const std::string longX(2500, 'x');
    return {
        {"CrLfFileListsEveryLineWithAHitAndTheLastWithoutLineEnd",
         {"abc"},
         false,
         4,
         "abc\r\nxabcx\r\nno\r\nabc",
         {Line(1, "abc"), Line(2, "xabcx"), Line(4, "abc"), " "}},
        {"LfFileListsEveryLineWithAHit",
         {"abc"},
         true,
         4,
         "abc\nxabcx\nno\nabc",
         {Line(1, "abc"), Line(2, "xabcx"), Line(4, "abc"), " "}},
        {"TwoHitsInOneLineListItOnce",
         {"abc"},
         true,
         4,
         "abcxabc\nabc abc\r\n",
         {Line(1, "abcxabc"), Line(2, "abc abc"), " "}},
        {"HitsNeverOverlap", {"aa"}, true, 4, "aaa\naa\n", {Line(1, "aaa"), Line(2, "aa"), " "}},
        {"EmptyLinesBeforeAHitAreCounted", {"abc"}, true, 4, "a\n\n\nabc\n", {Line(4, "abc"), " "}},
        {"EmptyCrLfLinesBeforeAHitAreCounted",
         {"abc"},
         true,
         4,
         "a\r\n\r\n\r\nabc\r\n",
         {Line(4, "abc"), " "}},
        {"IgnoringCaseFindsEitherCase",
         {"abc"},
         false,
         4,
         "ABC\naBc\nabd\n",
         {Line(1, "ABC"), Line(2, "aBc"), " "}},
        {"IgnoringCaseFoldsOnlyAsciiLetters",
         {"\xe9@"},
         false,
         4,
         "\xc9@\n\xe9`\n\xe9@\n",
         {Line(3, "\xe9@"), " "}},
        {"MatchCaseIsExact", {"abc"}, true, 4, "ABC\naBc\n", {kNoMatch}},
        {"TabIsAlwaysExpandTabSpaces",
         {"abc"},
         true,
         3,
         "\tabc\nx\ta\tabc\n",
         {Line(1, "   abc"), Line(2, "x   a   abc"), " "}},
        {"MultiLineFindStringListsEachLineOfTheHit",
         {"abc\r\ndef"},
         true,
         4,
         "xx abc\r\ndef yy\r\nzz\r\n",
         {Line(1, "xx abc"), Line(2, "def yy"), " "}},
        {"MultiLineHitKeepsLaterLineNumbers",
         {"abc\r\ndef"},
         true,
         4,
         "xx abc\r\ndef yy\r\nzz abc\r\ndef\r\n",
         {Line(1, "xx abc"), Line(2, "def yy"), Line(3, "zz abc"), Line(4, "def"), " "}},
        {"EmptyLineInsideAHitIsListed",
         {"a\n\nb"},
         true,
         4,
         "xa\n\nby\n",
         {Line(1, "xa"), Line(2, ""), Line(3, "by"), " "}},
        {"FindStringEndingWithLineEndListsItsLineOnly",
         {"abc\r\n"},
         true,
         4,
         "x\r\ny\r\nabc\r\nz\r\n",
         {Line(3, "abc"), " "}},
        {"LineFeedAloneListsEveryEndedLine",
         {"\n"},
         true,
         4,
         "a\n\nb\nc",
         {Line(1, "a"), Line(2, ""), Line(3, "b"), " "}},
        {"SingleLineFeedBufferAndLineFeed", {"\n"}, true, 4, "\n", {Line(1, ""), " "}},
        {"SingleLineFeedBufferAndText", {"abc"}, false, 4, "\n", {kNoMatch}},
        {"NoHitIsAFailureOnly", {"abc"}, true, 4, "ab\nbc\n", {kNoMatch}},
        {"EmptyBuffer", {"abc"}, true, 4, "", {kNoMatch}},
        {"FindStringLongerThanTheBuffer", {"abcdef"}, true, 4, "abc", {kNoMatch}},
        {"RestOfAHitsLastLineIsNotSearched",
         {"b\nc"},
         true,
         4,
         "ab\ncb\nc\n",
         {Line(1, "ab"), Line(2, "cb"), " "}},
        {"HitInTheLastBytesWithoutLineFeed", {"abc"}, true, 4, "x\nyabc", {Line(2, "yabc"), " "}},
        {"PartialHitAtTheEndIsNoHit", {"abc"}, false, 4, "x\nab", {kNoMatch}},
        {"ZerosAfterTheEndAreNotText", {"b\0"s}, true, 4, "a\nab", {kNoMatch}},
        {"CrAtTheVeryEndIsDropped", {"abc"}, true, 4, "x\nabc\r", {Line(2, "abc"), " "}},
        {"CrInsideALineIsKept", {"abc"}, true, 4, "a\rb abc\r\n", {Line(1, "a\rb abc"), " "}},
        {"NulEndsTheListedText", {"abc"}, true, 4, "ab\0cd abc\n"s, {Line(1, "ab"), " "}},
        {"NulIsAnOrdinaryByteToMatch", {"d\0e"s}, true, 4, "x\nxd\0ey\n"s, {Line(2, "xd"), " "}},
        {"NulAtLineStartListsAnEmptyText", {"abc"}, true, 4, "\0\n\0abc\n"s, {Line(2, ""), " "}},
        {"NulAsLastByteOfTheBuffer", {"b\0"s}, true, 4, "a\nab\0"s, {Line(2, "ab"), " "}},
        {"WholeWordNeedsASpaceOnEachSide",
         {"word", true},
         true,
         4,
         "a word here\nword at start\nthe word\n\tword\tx\nswords \nmy word.\n a  word  b\n",
         {Line(1, "a word here"), Line(7, " a  word  b"), " "}},
        // A line feed tried as a candidate and failed is a line passed.
        {"FailedLineFeedCandidateIsCounted",
         {"\n\n"},
         true,
         4,
         "a\nb\n\nc\n",
         {Line(2, "b"), Line(3, ""), " "}},
        {"FailedLineFeedCandidateWithAgreeingFirstByteIsCounted",
         {"\nb\n"},
         true,
         4,
         "a\nc\nb\n",
         {Line(2, "c"), Line(3, "b"), " "}},
        // A Find String that begins with a line feed is found at any line feed.
        {"FindStringBeginningWithLineFeed",
         {"\nab"},
         true,
         4,
         "x\nab\n",
         {Line(1, "x"), Line(2, "ab"), " "}},
        {"FindStringBeginningWithLineFeedAfterEmptyLines",
         {"\nab"},
         true,
         4,
         "x\n\n\nab\n",
         {Line(3, ""), Line(4, "ab"), " "}},
        // A whole-word Find String ending in a line end: its last space lies
        // in the next line, which is listed whole.
        {"WholeWordEndingWithLineFeedListsTheNextLineWhole",
         {"abc\n", true},
         true,
         4,
         "x abc\n yz\nq\n",
         {Line(1, "x abc"), Line(2, " yz"), " "}},
        {"WholeWordEndingWithCrLfListsTheNextLineWhole",
         {"abc\r\n", true},
         true,
         4,
         "x abc\r\n yz\r\nq abc\r\n",
         {Line(1, "x abc"), Line(2, " yz"), " "}},
        {"ListedLineIsCutTo2047Bytes",
         {"abc"},
         true,
         4,
         longX + "abc\n",
         {Line(1, std::string(2040, 'x')), " "}},
        {"ListedLineOf2047BytesIsWhole",
         {"abc"},
         true,
         4,
         std::string(2037, 'x') + "abc\n",
         {Line(1, std::string(2037, 'x') + "abc"), " "}},
        {"CutFallsInsideAnExpandedTab",
         {"abc"},
         true,
         4,
         std::string(2035, 'x') + "\tabc\n",
         {Line(1, std::string(2035, 'x') + "    a"), " "}},
        {"EachLineOfAMultiLineHitIsCut",
         {"c\nd"},
         true,
         4,
         longX + "c\nd" + std::string(3000, 'y') + "\n",
         {Line(1, std::string(2040, 'x')), Line(2, "d" + std::string(2039, 'y')), " "}},
        {"SixDigitLineNumberIsPrintedInFull",
         {"abc"},
         true,
         4,
         std::string(100000, '\n') + "abc",
         {"100001  abc", " "}},
    };
}

TEST(MatchPlain, ListsTheLinesOfEveryCase) {
    for (const SPlainCase& c : PlainCases()) {
        SCOPED_TRACE(c.name);
        CScanText text(c.text);
        EXPECT_EQ(RunFast(text, c.find.Prepared(), c.bMatchCase, c.nExpandTab), c.expected);
        EXPECT_EQ(RunReference(text, c.find, c.bMatchCase, c.nExpandTab), c.expected)
            << "reference";
    }
}

// ------------------------------------------------------------------- stop

struct SStopCase {
    const char* name;
    std::string find;
    std::string text;
    std::size_t nStopAfterLines;
    std::vector<std::string> expected;
};

TEST(MatchPlain, StopEndsTheScanButStillClosesTheFile) {
    const SStopCase cases[] = {
        {"StopAfterTheFirstLine", "abc", "abc\nabc\nabc\n", 1, {Line(1, "abc"), " "}},
        // Every line of the hit is still handed over, then the scan ends.
        {"StopInsideAMultiLineHit",
         "abc\r\ndef",
         "abc\r\ndef\r\nabc\r\ndef\r\n",
         1,
         {Line(1, "abc"), Line(2, "def"), " "}},
        {"StopBeforeTheFirstHit", "abc", "abc\nabc\n", 0, {kNoMatch}},
        {"StopAfterTheSecondLineOfMany", "a", "a\nb\na\na\n", 2, {Line(1, "a"), Line(3, "a"), " "}},
    };
    for (const SStopCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScanText text(c.text);
        EXPECT_EQ(RunFast(text, c.find, true, 4, c.nStopAfterLines), c.expected);
        EXPECT_EQ(RunReference(text, {c.find}, true, 4, c.nStopAfterLines), c.expected)
            << "reference";
    }
}

TEST(MatchPlain, ReportsProgressAsAGrowingPercentage) {
    std::string withHits;
    for (int i = 0; i < 300000; ++i)
        withHits += "abc\n";
    const std::string withoutHits(1200000, '\n');
    for (bool bHits : {true, false}) {
        const std::string& content = bHits ? withHits : withoutHits;
        CScanText text(content);
        CRecordingMatchSink sink;
        MatchPlain(sink, text.Input("abc", true));
        // One report for each kProgressWork units of work: a byte passed is
        // one, a hit one more, and each byte compared with the Find String
        // one more. None at the end of the file.
        const std::size_t nHits = bHits ? 300000 : 0;
        if (nHits == 0) {
            EXPECT_EQ(sink.Progress().size(), (content.size() - 1) / kProgressWork);
        } else {
            EXPECT_GE(sink.Progress().size(), (content.size() - 1) / kProgressWork);
            EXPECT_LE(sink.Progress().size(), (content.size() + 4 * nHits) / kProgressWork);
        }
        EXPECT_EQ(sink.ProgressFile(), "file.txt");
        int previous = 0;
        for (int percent : sink.Progress()) {
            EXPECT_GE(percent, previous);
            EXPECT_LT(percent, 100);
            previous = percent;
        }
    }
}

// ----------------------------------------------------- against the reference

// The alphabet of the plain matcher's generated texts: few letters, so short
// Find Strings are found often, and line ends of every kind.
std::string PlainAlphabet(std::mt19937& rng) {
    std::string alphabet = "aab";
    alphabet.append(std::uniform_int_distribution<std::size_t>(1, 3)(rng), '\n');
    if (Chance(rng, 60))
        alphabet += '\r';
    if (Chance(rng, 50))
        alphabet += '\t';
    if (Chance(rng, 25))
        alphabet += '\0';
    if (Chance(rng, 40))
        alphabet += "AB";
    if (Chance(rng, 40))
        alphabet += "  ";
    return alphabet;
}

// A Find String of 1 to 6 bytes: random, or cut from the text so it is found;
// sometimes ending with a line feed, sometimes whole-word.
SFind RandomFind(std::mt19937& rng, const std::string& alphabet, const std::string& text) {
    std::size_t length = std::uniform_int_distribution<std::size_t>(1, 6)(rng);
    SFind find;
    if (Chance(rng, 50) && text.size() >= length) {
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - length)(rng);
        find.strConverted = text.substr(at, length);
    } else {
        find.strConverted = RandomBytes(rng, alphabet, length);
    }
    if (Chance(rng, 20))
        find.strConverted += '\n';
    find.bWholeWord = Chance(rng, 20);
    return find;
}

void ExpectSameAsReference(const std::string& content, const SFind& find, bool bMatchCase,
                           int nExpandTab = 4) {
    CScanText text(content);
    const std::string prepared = find.Prepared();
    std::vector<std::string> fast = RunFast(text, prepared, bMatchCase, nExpandTab);
    std::vector<std::string> reference = RunReference(text, find, bMatchCase, nExpandTab);
    if (fast != reference) {
        ADD_FAILURE() << "find \"" << Describe(prepared) << "\" matchCase " << bMatchCase
                      << " text of " << content.size() << " bytes"
                      << (content.size() <= 200 ? ": \"" + Describe(content) + "\"" : "");
        EXPECT_EQ(fast, reference);
    }
}

TEST(MatchPlain, AgreesWithTheReferenceOnGeneratedTexts) {
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 2500; ++trial) {
        const std::string alphabet = PlainAlphabet(rng);
        std::size_t length = std::uniform_int_distribution<std::size_t>(0, 3000)(rng);
        if (trial % 4 == 0)
            length %= 40;
        const std::string content = RandomBytes(rng, alphabet, length);
        const SFind find = RandomFind(rng, alphabet, content);
        const int nExpandTab = std::uniform_int_distribution<int>(1, 8)(rng);
        for (bool bMatchCase : {false, true})
            ExpectSameAsReference(content, find, bMatchCase, nExpandTab);
        if (HasFailure())
            return;
    }
}

TEST(MatchPlain, AgreesWithTheReferenceOnLargeTexts) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 8; ++trial) {
        const std::string alphabet = PlainAlphabet(rng);
        std::size_t length = std::uniform_int_distribution<std::size_t>(190000, 210000)(rng);
        const std::string content = RandomBytes(rng, alphabet, length);
        for (int k = 0; k < 3; ++k) {
            const SFind find = RandomFind(rng, alphabet, content);
            ExpectSameAsReference(content, find, k % 2 == 0);
        }
    }
}

TEST(MatchPlain, AgreesWithTheReferenceOnATextLargerThanABlock) {
    std::mt19937 rng(5);
    const std::string alphabet = "abcdefgh\n\r\t AB";
    const std::string content = RandomBytes(rng, alphabet, (1 << 20) + 300000);
    for (const SFind& find : {SFind{"hg\nf"}, SFind{"ah"}, SFind{"bad", true}, SFind{"g\r\n"}}) {
        for (bool bMatchCase : {false, true})
            ExpectSameAsReference(content, find, bMatchCase);
    }
}

// ------------------------------------------- long Find Strings, periodic texts

// A Find String cut from the text, often long, often with one byte changed
// (at its end, where a near miss costs most, or anywhere), sometimes with
// its letters' case changed, ending with a line feed or whole-word.
SFind LongFindFrom(std::mt19937& rng, const std::string& text) {
    const std::size_t length = std::min(text.size(), 2 + Pick(rng, Chance(rng, 50) ? 700 : 60));
    const std::size_t at = Pick(rng, text.size() - length + 1);
    SFind find{text.substr(at, length)};
    if (Chance(rng, 60)) {
        const std::size_t k = Chance(rng, 50) ? length - 1 : Pick(rng, length);
        find.strConverted[k] = "abcB\n"[Pick(rng, 5)];
    }
    if (Chance(rng, 30)) {
        for (char& c : find.strConverted) {
            if (std::isalpha(static_cast<unsigned char>(c)) && Chance(rng, 50))
                c = static_cast<char>(c ^ 0x20);
        }
    }
    if (Chance(rng, 10))
        find.strConverted += '\n';
    find.bWholeWord = Chance(rng, 10);
    return find;
}

// Where a fast search compares a long Find String almost to its end at every
// other position, the matcher goes over to a search that reads each byte
// once: the listing stays the reference's.
TEST(MatchPlain, LongFindStringOverPeriodicTextListsWhatTheReferenceLists) {
    std::mt19937 rng(31337);
    for (int trial = 0; trial < 150; ++trial) {
        const std::string content =
            RepetitiveText(rng, 500 + Pick(rng, 6000), 20 + Pick(rng, 4000));
        const SFind find = LongFindFrom(rng, content);
        for (bool bMatchCase : {false, true})
            ExpectSameAsReference(content, find, bMatchCase);
        if (HasFailure())
            return;
    }
}

// A 50 kB Find String of "abab..." over lines of "abab..." took time in the
// product of the two lengths (seconds for a 1 MB line); the one real hit is
// still found, in either letter case.
TEST(MatchPlain, LongPeriodicFindStringOverPeriodicLinesFindsTheOneHit) {
    std::string period;
    for (int i = 0; i < 150000; ++i)
        period += "ab";
    std::string find;
    for (int i = 0; i < 25000; ++i)
        find += "ab";
    find += "c";
    std::string upperFind = find;
    for (char& c : upperFind)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string content = period + "\n" + period + "c\n" + period + "\n";
    CScanText text(content);
    const std::vector<std::string> expected = {Line(2, period.substr(0, kMaxListedLine - 7)), " "};
    EXPECT_EQ(RunFast(text, find, true), expected);
    EXPECT_EQ(RunFast(text, upperFind, false), expected);
    EXPECT_EQ(RunFast(text, upperFind, true), std::vector<std::string>{kNoMatch});
}

// Ctrl+C and the double-click abort were not seen while a long line was
// scanned: the stop flag was read once per 256 KiB block.
TEST(MatchPlain, AbortEndsTheScanOfALongPeriodicLinePromptly) {
    std::string line;
    for (int i = 0; i < 128 * 1024; ++i)
        line += "ab";
    line += '\n';
    std::string find;
    for (int i = 0; i < 25000; ++i)
        find += "ab";
    find.back() = 'c';
    std::string upperFind = find;
    for (char& c : upperFind)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    {
        SCOPED_TRACE("match case");
        ExpectAbortEndsTheLongLinePromptly(MatchPlain, find, true, line);
    }
    {
        SCOPED_TRACE("either case");
        ExpectAbortEndsTheLongLinePromptly(MatchPlain, upperFind, false, line);
    }
}

// A long Find String let the stop flag wait: a long stretch without
// candidates saved up comparisons that the next block spent at once, none
// of them counted as work.
TEST(MatchPlain, AbortWithALongFindStringIsSeenPromptly) {
    const std::size_t kFind = 4000;
    const std::string find = std::string(kFind - 1, 'a') + "b";
    // Each of the last kFind positions of the run of "a" is a candidate whose
    // comparison runs up to the "c".
    const std::string longLine = std::string(4 << 20, 'x') + std::string(kFind + 1000, 'a') + "c" +
                                 std::string(kFind + 1000, 'b') + std::string(4 << 20, 'x');
    const auto scan = [](IMatchSink& sink, const SMatchInput& input, std::size_t* pnWork) {
        SMatchInput measured = input;
        measured.pnWork = pnWork;
        MatchPlain(sink, measured);
    };
    for (bool bMatchCase : {true, false}) {
        SCOPED_TRACE(bMatchCase ? "match case" : "either case");
        ExpectLooksAfterBoundedWork(scan, find, bMatchCase, "one " + find, longLine, {10, 100},
                                    true);
    }
}

} // namespace
