#include "match/FindStringPrep.h"
#include "match/PlainMatcher.h"
#include "match/RegExpCompile.h"
#include "match/RegExpMatcher.h"
#include "match/RegExpSyntax.h"
#include "match/RegularExp.h"
#include "match/ScanDriver.h"

#include "MatchGenerators.h"
#include "MatchTestSupport.h"
#include "ReferenceRegExpMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// ------------------------------------------------------------ syntax check

const std::string kEmptyGroup = "Empty groups are NOT allowed!\n(e.g., () is an empty group)";
const std::string kNestedGroups =
    "Nested groups are NOT supported!\n(e.g., ((AND|OR)|(TRUE|FALSE)) is a nested group)\n"
    "If you ment it as a literal character use \\(!";
const std::string kUnmatchedGroup = "Unmatched group parenthesis!";
const std::string kGroupClosedFirst = "Closing group ) before starting ( NOT allowed!";
const std::string kEmptySet = "Empty sets are NOT allowed!\n(e.g., [] is an empty group)";
const std::string kNestedSets =
    "Nested sets are NOT supported!\n(e.g., [[ABC]|[abc]] is a nested set)\n"
    "If you ment it as a literal character use \\[!";
const std::string kUnmatchedSet = "Unmatched set bracket!";
const std::string kSetClosedFirst = "Closing set ] before starting [ NOT allowed!";

TEST(CheckRegExpSyntax, ReportsTheFirstBracketProblem) {
    const struct {
        const char* typed;
        std::string expected;
    } cases[] = {
        {"(cat|dog)", ""},
        {"[a-z]+", ""},
        {"(a[bc]|d)", ""},
        {"abc", ""},
        {"(a)(b)[c][d]", ""},
        {"()", kEmptyGroup},
        {"x(a)()", kEmptyGroup},
        {"[]", kEmptySet},
        {"(a", kUnmatchedGroup},
        {"a)", kUnmatchedGroup},
        {"(a))", kGroupClosedFirst},
        {"((a|b))", kNestedGroups},
        {"(a(b)", kNestedGroups},
        {"[[a]]", kNestedSets},
        {"[a]]", kSetClosedFirst},
        {"a]", kUnmatchedSet},
        {"[a", kUnmatchedSet},
        // Escaped brackets are not examined.
        {R"(\(a)", ""},
        {R"(a\))", ""},
        {R"(\[)", ""},
        {R"(a\])", ""},
        {R"((a\))", kUnmatchedGroup},
        {R"([\]])", ""},
        // Only the character before a bracket is looked at.
        {R"(\\(a))", kGroupClosedFirst},
        {R"(\())", kGroupClosedFirst},
        // Characters before the first "(" are not examined by the group scan.
        {"x)(a)", ""},
        {"x)(", kUnmatchedGroup},
        {"(a)[b", kUnmatchedSet},
        // Groups before sets, and each kind is counted inside the other.
        {"[(]", kUnmatchedGroup},
        {"(a]", kUnmatchedGroup},
        {"([)]", ""},
        {"[]()", kEmptyGroup},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRegExpSyntax(c.typed), c.expected) << "typed: " << c.typed;
}

// ----------------------------------------------------------------- compile

RegExpText W(std::string_view bytes) {
    return WidenBytes(bytes);
}

// The code of the k-th element made (0 for the first).
constexpr char16_t Code(int k) {
    return static_cast<char16_t>(kFirstElementCode + k);
}

// A compiled pattern (or group text) as text: bytes as Describe shows them,
// element codes as <k>, the k-th element made.
std::string DescribeItems(const RegExpText& items) {
    std::string out;
    for (char16_t x : items) {
        if (IsElementCode(x))
            out += "<" + std::to_string(x - kFirstElementCode) + ">";
        else
            out += Describe(std::string(1, static_cast<char>(x)));
    }
    return out;
}

std::vector<std::string> DescribeEach(const std::vector<RegExpText>& texts) {
    std::vector<std::string> out;
    for (const RegExpText& text : texts)
        out.push_back(DescribeItems(text));
    return out;
}

struct SElementExpect {
    int nCode;
    bool bGroup;
    std::string strSet; // a set's members or the one byte
    char chRepeat;
    bool bComplement;
    std::vector<RegExpText> alternatives;
};

SElementExpect Set(int nCode, std::string members, char chRepeat = ' ', bool bComplement = false) {
    return {nCode, false, std::move(members), chRepeat, bComplement, {}};
}

SElementExpect Group(int nCode, std::vector<RegExpText> alternatives) {
    return {nCode, true, "", ' ', false, std::move(alternatives)};
}

struct SCompileCase {
    std::string prepared; // the prepared Find String
    bool bMatchCase;
    RegExpText compiled;
    std::vector<SElementExpect> elements;
};

TEST(CompileRegExp, CompilesEveryCase) {
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    const SCompileCase cases[] = {
        {"[abc]", true, {Code(0)}, {Set(Code(0), "abc")}},
        {"x[a-c]+y", true, W("x") + Code(0) + W("y"), {Set(Code(0), "abc", '+')}},
        {"x[ab]*", true, W("x") + Code(0), {Set(Code(0), "ab", '*')}},
        {"[^0-9]", true, {Code(0)}, {Set(Code(0), "0123456789", ' ', true)}},
        {"[a-z_]", true, {Code(0)}, {Set(Code(0), lower + "_")}},
        {"(cat|dog)", true, {Code(0)}, {Group(Code(0), {W("cat"), W("dog")})}},
        {"(cat|dog|)", true, {Code(0)}, {Group(Code(0), {W("cat"), W("dog")})}},
        // A set inside a group is made first; its code stays in the group's
        // text, unchanged by case folding.
        {"(a[bc]|d)",
         true,
         {Code(1)},
         {Set(Code(0), "bc"), Group(Code(1), {W("a") + Code(0), W("d")})}},
        {"(A[BC]|D)",
         false,
         {Code(1)},
         {Set(Code(0), "bc"), Group(Code(1), {W("a") + Code(0), W("d")})}},
        {"(x|y)[ab]",
         true,
         {Code(1), Code(0)},
         {Set(Code(0), "ab"), Group(Code(1), {W("x"), W("y")})}},
        {"a+(b|c)[d]",
         true,
         {Code(1), Code(2), Code(0)},
         {Set(Code(0), "d"), Set(Code(1), "a", '+'), Group(Code(2), {W("b"), W("c")})}},
        {"(ABC|Def)", false, {Code(0)}, {Group(Code(0), {W("abc"), W("def")})}},
        {"(ABC|Def)", true, {Code(0)}, {Group(Code(0), {W("ABC"), W("Def")})}},
        {"[A-C]", false, {Code(0)}, {Set(Code(0), "abc")}},
        {"[A-C]", true, {Code(0)}, {Set(Code(0), "ABC")}},
        // Escaped brackets become ordinary bytes without their backslash.
        {R"(\(a\))", true, W("(a)"), {}},
        {R"(\[a\])", true, W("[a]"), {}},
        // One-byte repetition elements.
        {"a+", true, {Code(0)}, {Set(Code(0), "a", '+')}},
        {"xA?", false, W("x") + Code(0), {Set(Code(0), "a", '?')}},
        {".*", true, {Code(0)}, {Set(Code(0), ".", '*')}},
        {"^*", true, {Code(0)}, {Set(Code(0), "^", '*')}},
        {"(a+|b)", true, {Code(1)}, {Set(Code(0), "a", '+'), Group(Code(1), {{Code(0)}, W("b")})}},
        // An operator after a backslash, a group or nothing stays an ordinary byte.
        {R"(a\*)", true, W(R"(a\*)"), {}},
        {"(ab)+", true, Code(0) + W("+"), {Group(Code(0), {W("ab")})}},
        {"*a", true, W("*a"), {}},
        // The any-byte set and its complement.
        {"[.]", true, {Code(0)}, {Set(Code(0), ".")}},
        {"[x.y]", true, {Code(0)}, {Set(Code(0), ".")}},
        {"[^.]", true, {Code(0)}, {Set(Code(0), "\n")}},
        {"[.\n]", true, {Code(0)}, {Set(Code(0), ".")}},
        {"[^.\n]", true, {Code(0)}, {Set(Code(0), "\x80")}},
        // Ranges.
        {"[+-/]", true, {Code(0)}, {Set(Code(0), "+,-./")}},
        {"[a-]", true, {Code(0)}, {Set(Code(0), "a-")}},
        {"[-az]", true, {Code(0)}, {Set(Code(0), "-az")}},
        {"[a-c-e]", true, {Code(0)}, {Set(Code(0), "abc-e")}},
        {"[z-a]", true, {Code(0)}, {Set(Code(0), "z")}},
        {R"([\]])", true, {Code(0)}, {Set(Code(0), "]")}},
        // A group without "|" is one alternative; empty pieces are dropped.
        {"(abc)", true, {Code(0)}, {Group(Code(0), {W("abc")})}},
        {"(|a)", true, {Code(0)}, {Group(Code(0), {W("a")})}},
        {"(a||b|)", true, {Code(0)}, {Group(Code(0), {W("a"), W("b")})}},
        // Every byte, 0xC8 and up included, stays an ordinary byte: element
        // codes lie above the byte values.
        {"\xC8\xC9\xFE\xFF", true, W("\xC8\xC9\xFE\xFF"), {}},
        {"[x]\xC8", true, Code(0) + W("\xC8"), {Set(Code(0), "x")}},
        {"\xD0\xB0+", true, W("\xD0") + Code(0), {Set(Code(0), "\xB0", '+')}},
        // A range spans byte values (compared as signed bytes).
        {"[\xB0-\xB3]+", true, {Code(0)}, {Set(Code(0), "\xB0\xB1\xB2\xB3", '+')}},
        {"(\xCE\xB1|\xCE\xB2)\xC8",
         false,
         Code(0) + W("\xC8"),
         {Group(Code(0), {W("\xCE\xB1"), W("\xCE\xB2")})}},
    };
    for (const SCompileCase& c : cases) {
        SCOPED_TRACE("prepared \"" + Describe(c.prepared) + "\" matchCase " +
                     std::to_string(c.bMatchCase));
        CRegExpList list;
        ASSERT_TRUE(CompileRegExp(c.prepared, c.bMatchCase, list));
        EXPECT_EQ(DescribeItems(list.Pattern()), DescribeItems(c.compiled));
        ASSERT_EQ(list.GetCount(), c.elements.size());
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            const CRegularExp& element = list.Element(i);
            const SElementExpect& expected = c.elements[i];
            SCOPED_TRACE("element " + std::to_string(i));
            EXPECT_EQ(element.m_nCode, expected.nCode);
            EXPECT_EQ(element.m_bGroup, expected.bGroup);
            EXPECT_EQ(element.m_chRepeat, expected.chRepeat);
            EXPECT_EQ(element.m_bComplement, expected.bComplement);
            if (expected.bGroup)
                EXPECT_EQ(DescribeEach(element.m_arrAlternatives),
                          DescribeEach(expected.alternatives));
            else
                EXPECT_EQ(Describe(element.m_strSet), Describe(expected.strSet));
        }
    }
}

std::string Repeated(const std::string& text, int nTimes) {
    std::string out;
    for (int i = 0; i < nTimes; ++i)
        out += text;
    return out;
}

TEST(CompileRegExp, FiftyFiveElementsCompileAndTheFiftySixthFails) {
    const struct {
        const char* name;
        std::string prepared;
        bool bCompiles;
    } cases[] = {
        {"55Sets", Repeated("[a]", 55), true},
        {"56Sets", Repeated("[a]", 56), false},
        {"53SetsOneByteAndGroup", Repeated("[a]", 53) + "a+(x|y)", true},
        {"54SetsAndTwoOneByte", Repeated("[a]", 54) + "a+b?", false},
        {"54SetsOneByteAndGroup", Repeated("[a]", 54) + "a+(x|y)", false},
        {"55Groups", Repeated("(a|b)", 55), true},
        {"56Groups", Repeated("(a|b)", 56), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRegExpList list;
        ASSERT_EQ(CompileRegExp(c.prepared, true, list), c.bCompiles);
        if (c.bCompiles) {
            ASSERT_EQ(list.GetCount(), 55u);
            RegExpText codes;
            for (int k = 0; k < 55; ++k)
                codes += Code(k);
            RegExpText compiled = list.Pattern();
            std::sort(compiled.begin(), compiled.end());
            EXPECT_EQ(DescribeItems(compiled), DescribeItems(codes));
        } else {
            // The elements made before the limit stay; no pattern is kept.
            EXPECT_EQ(list.GetCount(), 55u);
            EXPECT_TRUE(list.Pattern().empty());
        }
    }
}

// A regular-expression Lorvane as typed, prepared and compiled the way a run
// does it.
class CCompiled {
  public:
    CCompiled(const std::string& typed, bool bUnixFile, bool bMatchCase) {
        const SPreparedFindString prepared = PrepareFindString(typed, true, bUnixFile, false);
        m_bAnchor = prepared.bAnchorLineStart;
        m_strPrepared = prepared.strBytes;
        m_bCompiled = CompileRegExp(m_strPrepared, bMatchCase, m_list);
    }
    CCompiled(const CCompiled&) = delete;
    CCompiled& operator=(const CCompiled&) = delete;

    bool Compiled() const { return m_bCompiled; }
    // The prepared Find String, as a search run hands it to the matcher.
    const std::string& Prepared() const { return m_strPrepared; }
    const RegExpText& Pattern() const { return m_list.Pattern(); }
    const CRegExpList& List() const { return m_list; }
    SRegExpPattern Expression(std::size_t* pnSteps = nullptr) const {
        return {&m_list, m_bAnchor, pnSteps};
    }

  private:
    CRegExpList m_list;
    std::string m_strPrepared;
    bool m_bAnchor = false;
    bool m_bCompiled = false;
};

// ---------------------------------------------------------------- elements

TEST(ReferenceMatchElement, ReportsWhatAnElementTakes) {
    const struct {
        const char* typed;
        bool bMatchCase;
        std::string text;
        bool bMatches;
        int nConsumed;
    } cases[] = {
        {"[ab]", true, "bx", true, 0},
        {"[ab]*", true, "abx", true, 2},
        {"[ab]*", true, "xab", true, -1},
        {"[ab]?", true, "x", true, -1},
        {"[ab]+", true, "x", false, 0},
        {"[ab]+", true, "ab", true, 2},
        {"[A-C]+", false, "aBcD", true, 3},
        {"[A-C]+", true, "aBcD", false, 0},
        // A complemented set never takes more than one byte.
        {"[^a]+", true, "bcd", true, 1},
        {"[^a]", true, "\n", true, 0},
        // The repeated any-byte set runs to the line feed, taking the CR.
        {"[.]*", true, "ab\r\nc", true, 3},
        {"[.]*", true, "\nab", true, -1},
        {"[.]+", true, "\nab", false, -1},
        {"x.*", true, "ab\nc", true, 2},
        {"[+-/]", true, "a", false, 0},
        {"[+-/]", true, ".", true, 0},
        // A group gives the bytes its first fitting alternative took.
        {"(ab|c)", true, "abc", true, 2},
        {"(ab|c)", true, "c", true, 1},
        {"(ab|c)", true, "a", false, 0},
        {"(AB|c)", false, "aB", true, 2},
        {"(x|[a]*)", true, "zb", true, -1},
        {"(x|[a]*)", true, "aab", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at \"" + Describe(c.text) + "\"");
        CCompiled compiled(c.typed, false, c.bMatchCase);
        ASSERT_TRUE(compiled.Compiled());
        const char16_t code = compiled.Pattern().back();
        CScanText text(c.text);
        int nConsumed = 99;
        EXPECT_EQ(ReferenceMatchElement(compiled.List(), c.bMatchCase, text.Start(), code,
                                        nConsumed, text.End()),
                  c.bMatches);
        if (c.bMatches || c.nConsumed == -1) {
            EXPECT_EQ(nConsumed, c.nConsumed);
        }
    }
    // A code without an element matches nothing.
    CCompiled compiled("[a]", false, true);
    CScanText text("a");
    int nConsumed = 0;
    EXPECT_FALSE(
        ReferenceMatchElement(compiled.List(), true, text.Start(), Code(1), nConsumed, text.End()));
    // Nor does a byte value, 0xC8 and up included.
    EXPECT_FALSE(
        ReferenceMatchElement(compiled.List(), true, text.Start(), 0xC8, nConsumed, text.End()));
}

// ----------------------------------------------------------------- matcher

std::vector<std::string> RunFast(const CScanText& text, const CCompiled& compiled, bool bMatchCase,
                                 std::size_t nStopAfterLines = SIZE_MAX) {
    CRecordingMatchSink sink(nStopAfterLines);
    EXPECT_TRUE(
        MatchRegExp(sink, text.Input(compiled.Prepared(), bMatchCase), compiled.Expression()));
    return sink.Transcript();
}

std::vector<std::string> RunReference(const CScanText& text, const CCompiled& compiled,
                                      bool bMatchCase, std::size_t nStopAfterLines = SIZE_MAX) {
    CRecordingMatchSink sink(nStopAfterLines);
    EXPECT_TRUE(ReferenceMatchRegExp(sink, text.Input(compiled.Prepared(), bMatchCase),
                                     compiled.Expression()));
    return sink.Transcript();
}

// The numbers of the listed lines, or {} for "No match Found!"; anything
// else in the transcript is kept whole so a comparison shows it.
std::vector<std::string> ListedNumbers(const std::vector<std::string>& transcript) {
    if (transcript == std::vector<std::string>{kNoMatch})
        return {};
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < transcript.size(); ++i) {
        const std::string& line = transcript[i];
        if (i + 1 == transcript.size() && line == " ")
            break;
        const std::size_t digits = line.find_first_not_of("0123456789");
        numbers.push_back(digits != std::string::npos && digits > 0 &&
                                  line.compare(digits, 2, "  ") == 0
                              ? std::to_string(std::stoul(line.substr(0, digits)))
                              : "unexpected: " + line);
    }
    if (transcript.empty() || transcript.back() != " ")
        numbers.push_back("no closing blank line");
    return numbers;
}

struct SRegExpCase {
    const char* name;
    std::string typed;
    bool bUnixFile;
    bool bMatchCase;
    std::string text;
    std::vector<std::string> lines; // the numbers of the listed lines
};

std::vector<SRegExpCase> RegExpCases() {
    return {
        {"CaretAnchorsAtALineStart", "^abc", false, true, "abc\r\nxabc\r\nabc d\r\n", {"1", "3"}},
        {"CaretAnchorsAGroup", "^(a|b)c", false, true, "xac\r\nbc\r\n", {"2"}},
        {"CaretAnchorsAnOptionalFirstItem",
         "^[a]*b",
         false,
         true,
         "xb\r\nb\r\naab\r\n",
         {"2", "3"}},
        {"CaretAloneMatchesNothing", "^", false, true, "abc\r\n\r\n^\r\n", {}},
        {"DollarIsCrLf", "abc$", false, true, "abc\r\nabcd\r\nxabc\r\n", {"1", "3"}},
        {"DollarIsCrLfNotFoundInAnLfFile", "abc$", false, true, "abc\nabcd\n", {}},
        {"DollarIsLfInAUnixFile", "abc$", true, true, "abc\nabcd\n", {"1"}},
        {"DollarAloneListsEveryCrLfLine", "$", false, true, "a\r\n\r\nb\r\nc", {"1", "2", "3"}},
        // A line feed at the start of a scan step is stepped over, so "$"
        // alone in a Unix file finds only a line feed that follows another.
        {"DollarAloneInAUnixFile", "$", true, true, "a\n\nb\n", {"2"}},
        {"DotIsAnyByteButALineFeed", "a.c", false, true, "abc\r\na c\r\nac\r\n", {"1", "2"}},
        {"DotDoesNotJoinLfLines", "a.c", false, true, "a\nc\n", {}},
        {"DotTakesTheCrOfACrLfLine", "a.c", false, true, "a\r\nc\r\n", {}},
        {"OptionalSet",
         "x[ab]?y",
         false,
         true,
         "xy\r\nxay\r\nxby\r\nxcy\r\nxaby\r\n",
         {"1", "2", "3"}},
        {"StarredSet", "x[ab]*y", false, true, "xy\r\nxabababy\r\nxcy\r\n", {"1", "2"}},
        {"PlussedSet", "x[ab]+y", false, true, "xay\r\nxy\r\n", {"1"}},
        {"ComplementFindsTheCrOfADigitLine", "[^0-9]", false, true, "123\r\n456\r\n", {"1", "2"}},
        {"ComplementDoesNotFindAnLfDigitLine", "[^0-9]", false, true, "123\n456\n", {}},
        {"ComplementedRunTakesOneByte", "[^0-9]+x", false, true, "ab x\r\n", {"1"}},
        {"ComplementedRunTakesOneByteAnchored", "^[^0-9]+x", false, true, "ab x\r\n", {}},
        {"RunTakesEveryMember", "^[a-c]+x", false, true, "abx\r\n", {"1"}},
        {"GroupAlternatives", "(cat|dog)s", false, true, "cats\r\ndogs\r\ncat\r\n", {"1", "2"}},
        {"FirstFittingAlternativeWins", "(cat|category)", false, true, "category\r\n", {"1"}},
        {"NoBacktrackingIntoAnotherAlternative",
         "(cat|category)o",
         false,
         true,
         "category\r\n",
         {}},
        {"GroupIgnoringCase",
         "(ABC|x)",
         false,
         false,
         "abc\r\nABC\r\naBc\r\nab\r\n",
         {"1", "2", "3"}},
        {"GroupMatchingCase", "(ABC|x)", false, true, "abc\r\nABC\r\naBc\r\nab\r\n", {"2"}},
        {"SetIgnoringCase", "[A-C]", false, false, "b\r\nB\r\nd\r\n", {"1", "2"}},
        {"SetMatchingCase", "[A-C]", false, true, "b\r\nB\r\nd\r\n", {"2"}},
        {"RepeatedAnyByteSetTakesTheCr", "[.]*$", false, true, "ab\r\n\r\nx\r\n", {}},
        {"RepeatedAnyByteSetInAUnixFile", "[.]*$", true, true, "ab\nx\n", {"1", "2"}},
        {"RepeatedDotTakesTheCr", ".*$", false, true, "ab\r\n", {}},
        {"RepeatedDotRunsToTheLineEnd", "x.*y", false, true, "x123y\r\n", {}},
        {"RepeatedDotEndingTheExpression", "x.*", false, true, "ab\r\nax1\r\n", {"2"}},
        {"SetInsideAGroup", "(a[bc]|d)x", false, true, "acx\r\ndx\r\naex\r\n", {"1", "2"}},
        // An alternative that took nothing leaves the text where it was.
        {"EmptyAlternativeTakesNothing", "^(x|[a]*)b", false, true, "zb\r\n", {}},
        {"EmptyAlternativeStillMatches",
         "^(x|[a]*)b",
         false,
         true,
         "b\r\nxb\r\naab\r\nzb\r\n",
         {"1", "2", "3"}},
        {"RangeTakingInTheDotIsNoAnyByteSet",
         "x[+-/]y",
         false,
         true,
         "xay\r\nx.y\r\nx,y\r\nx-y\r\n",
         {"2", "3", "4"}},
        {"ComplementedDotSetIsTheLineFeed", "a[^.]", false, true, "a\nb\nab\n", {"1"}},
        // At the line end an item may take the line feed, as it takes the
        // carriage return of a CR LF line; past the last byte it takes nothing.
        {"SetTakesTheLineFeedAtTheLineEnd", "ab[^c]", false, true, "ab\nxy\n", {"1"}},
        {"NothingIsTakenPastTheLastByte", "ab.", false, true, "x\nab", {}},
        {"OptionalItemEndsAHitAtTheLastByte", "ab[c]*", false, true, "x\nab", {"2"}},
        {"GroupWithoutBarIsOneAlternative", "(abc)", false, true, "xabcx\r\nab\r\n", {"1"}},
        {"OperatorAfterAGroupIsAnOrdinaryByte", "(ab)+", false, true, "abab\r\nab+\r\n", {"2"}},
        {"TrailingOptionalSetAtAnLfLineEnd", "ab[c]*", false, true, "ab\nx\n", {"1"}},
        {"TrailingOptionalSetAtACrLfLineEnd", "ab[c]*", false, true, "ab\r\nx\r\n", {"1"}},
        {"TrailingOptionalSetAtTheBufferEnd", "ab[c]*", false, true, "x\nab", {"2"}},
        {"TrailingOptionalSetTakingItsRun", "ab[c]*", false, true, "abcc\n", {"1"}},
        {"OneByteRun", "xa+y", false, true, "xaaay\r\nxy\r\n", {"1"}},
        {"OneByteOptional", "xa?y", false, true, "xy\r\nxay\r\nxaay\r\n", {"1", "2"}},
        {"OneByteStar", "xa*y", false, true, "xy\r\nxaaay\r\nxby\r\n", {"1", "2"}},
        {"OneByteIgnoringCase", "xA+y", false, false, "xaAy\r\n", {"1"}},
        // An operator after a backslash leaves both as ordinary bytes.
        {"BackslashBeforeAnOperatorStays", R"(a\*)", false, true, "a*\r\na\\*\r\n", {"2"}},
        {"EscapedBracketsAreOrdinaryBytes", R"(\(a\))", false, true, "a\r\n(a)\r\n", {"2"}},
        // A typed byte of 0xC8 or more is an ordinary byte, never an
        // element code.
        {"ByteOfC8AndUpIsOrdinary", "x\xC9", false, true, "x\xC9\r\nxx\r\n", {"1"}},
        {"SetThenC8DoesNotListXX", "[x]\xC8", false, true, "xx\r\nx\xC8\r\n", {"2"}},
        {"LineEndInsideTheExpression", "b$c", false, true, "ab\r\ncd\r\nb\r\nx\r\n", {"1", "2"}},
        // A failed candidate at a line feed is a line passed.
        {"FailedLineFeedCandidateIsCounted", "[^a]b", true, true, "a\n\nc\nxb\n", {"4"}},
        {"EmptyBuffer", "a", false, true, "", {}},
        // A repeated set before a byte it does not hold: only the byte after
        // a run is looked for, and the run is walked back to its start.
        {"RunEdgeAtTheBufferStart", "[a-c]+_1", false, true, "ab_1\r\n", {"1"}},
        {"RunEdgeByteIsTheLastByte", "[a-c]+_", false, true, "x\nab_", {"2"}},
        {"RunEdgeItemAfterTheLastByte", "[a-c]+_1", false, true, "x\nab_", {}},
        {"RunReachesTheBufferEnd", "[a-c]+_", false, true, "x\nabc", {}},
        {"RunEdgeAnchoredAtTheRunStart", "^[a-c]+_1", false, true, "zab_1\nab_1\n", {"2"}},
        {"RunEdgeLineFeed", "[a-c]+$x", true, true, "ab\nx\nab\ny\n", {"1", "2"}},
        {"RunEdgeByteOfTheOtherCase", "[a-c]+X", false, false, "abx\r\nabd\r\n", {"1"}},
        {"RunEdgeByteInTheFoldedSet", "[A-C]+b_", false, false, "aab_\r\n", {}},
        {"RunEdgeByteOutsideTheMatchCaseSet", "[A-C]+b_", false, true, "AAb_\r\n", {"1"}},
        {"RunEdgeSet", "[a-c]+[0-9]+x", false, true, "ab12y\r\nb1x\r\n", {"2"}},
        {"RunEdgeComplementTakesTheLineFeed", "[a-c]+[^a-c]", true, true, "ab\nyz\n", {"1"}},
        {"RunEdgeComparesNothingPastTheLineEnd", "[a-c]+[^a-c]y", true, true, "ab\nyz\n", {}},
        // The run after a group, from a later candidate that the group left
        // further back (b at 1 before abcd at 0): the run from there goes
        // on through the run found before, so "c" finds no byte after it.
        {"RunAfterAGroupGoesOnThroughTheRunFoundBefore",
         "(abcd|b)[c-d]*c",
         false,
         true,
         "abcdcdz\r\n",
         {}},
        {"RunAfterAGroupFromFurtherBack",
         "(a[b]*|b)[a-c]*c",
         false,
         true,
         "abbbbcaz\r\nabbc\r\n",
         {}},
        {"RunAfterAGroupFromFurtherBackHits",
         "(a[b]*|b)[a-c]*z",
         false,
         true,
         "xabbbbcaz\r\n",
         {"1"}},
    };
}

TEST(MatchRegExp, ListsTheLinesOfEveryCase) {
    for (const SRegExpCase& c : RegExpCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CheckRegExpSyntax(c.typed), "");
        CCompiled compiled(c.typed, c.bUnixFile, c.bMatchCase);
        ASSERT_TRUE(compiled.Compiled());
        CScanText text(c.text);
        EXPECT_EQ(ListedNumbers(RunFast(text, compiled, c.bMatchCase)), c.lines);
        EXPECT_EQ(ListedNumbers(RunReference(text, compiled, c.bMatchCase)), c.lines)
            << "reference";
    }
}

TEST(MatchRegExp, ListsEachLineOfAMultiLineHit) {
    CCompiled compiled("b$c", false, true);
    CScanText text("ab\r\ncd\r\n");
    const std::vector<std::string> expected = {Line(1, "ab"), Line(2, "cd"), " "};
    EXPECT_EQ(RunFast(text, compiled, true), expected);
    EXPECT_EQ(RunReference(text, compiled, true), expected);
}

TEST(MatchRegExp, StopEndsTheScanButStillClosesTheFile) {
    CCompiled compiled("[a]+b", false, true);
    CScanText text("ab\naab x\r\nq\nab\n");
    for (std::size_t nStop : {0u, 1u, 2u}) {
        SCOPED_TRACE(nStop);
        std::vector<std::string> expected;
        if (nStop == 0)
            expected = {kNoMatch};
        else if (nStop == 1)
            expected = {Line(1, "ab"), " "};
        else
            expected = {Line(1, "ab"), Line(2, "aab x"), " "};
        EXPECT_EQ(RunFast(text, compiled, true, nStop), expected);
        EXPECT_EQ(RunReference(text, compiled, true, nStop), expected) << "reference";
    }
}

// UTF-8 text: every byte of the Lorvane is an ordinary byte, 0xC8 and up
// included, so Cyrillic, Greek and CJK text is found under "Regular
// Expression" as the plain search finds it. Bytes from 128 up are never
// case-folded.
const std::string kUtf8Text =
    "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n" // привет мир
    "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
    "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5\r\n"         // καλημέρα κόσμε
    "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C\r\n" // 你好世界
    "plain ASCII\r\n"
    "x\xC8 xx\r\n";

const std::string kMir = "\xD0\xBC\xD0\xB8\xD1\x80";                   // мир
const std::string kKosme = "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5"; // κόσμε
const std::string kShijie = "\xE4\xB8\x96\xE7\x95\x8C";                // 世界

TEST(MatchRegExp, FindsUtf8TextAsThePlainSearchDoes) {
    const struct {
        const char* name;
        std::string typed;
        bool bMatchCase;
        std::vector<std::string> lines;
    } cases[] = {
        {"CyrillicWord", kMir, false, {"1"}},
        {"GreekWordAtTheLineEnd", kKosme + "$", true, {"2"}},
        {"CjkWord", kShijie, false, {"3"}},
        {"WordsOfAGroup", "(" + kMir + "|" + kKosme + "|" + kShijie + ")$", false, {"1", "2", "3"}},
        // A set of UTF-8 bytes: a Cyrillic letter (lead byte D0 or D1, then
        // a byte from 80 to BF), and a run of such bytes before a space and "м".
        {"SetOfUtf8Bytes", "[\xD0\xD1][\x80-\xBF]", true, {"1"}},
        {"RunOfUtf8Bytes", "^[\xD0\xD1\x80-\xBF]+ \xD0\xBC", false, {"1"}},
        {"ComplementedUtf8Set", "^[^\xCE\xCF\x80-\xBF]", true, {"1", "3", "4", "5"}},
        // "." is one byte: a two-byte letter takes two, a CJK one three.
        {"DotsForATwoByteLetter", "\xD0\xBF\xD1\x80..\xD0\xB2", false, {"1"}},
        {"OneDotIsNotATwoByteLetter", "\xD0\xBF\xD1\x80.\xD0\xB2", false, {}},
        {"DotsForTwoCjkLetters", "\xE4\xBD\xA0......\xE7\x95\x8C", true, {"3"}},
        {"DotStarAfterUtf8", "\xCE\xBA.*\xCE\xB5", true, {}},
        {"DotStarBeforeUtf8", ".*\xCE\xBC\xCE\xB5", true, {}},
        {"RepeatedUtf8TrailByte", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8+\x96", true, {"3"}},
        // Upper-case Cyrillic is other bytes; nothing folds it.
        {"Utf8IsNotCaseFolded", "\xD0\x9C\xD0\x98\xD0\xA0", false, {}},
        {"AsciiStillFoldsNextToUtf8", "PLAIN a", false, {"4"}},
        // Before, 0xC8 after a set was read as the set's element code.
        {"SetThenC8", "[x]\xC8", true, {"5"}},
        {"C8ThenSet", "\xC8[ ]", true, {"5"}},
    };
    CScanText text(kUtf8Text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CheckRegExpSyntax(c.typed), "");
        CCompiled compiled(c.typed, false, c.bMatchCase);
        ASSERT_TRUE(compiled.Compiled());
        EXPECT_EQ(ListedNumbers(RunFast(text, compiled, c.bMatchCase)), c.lines);
        EXPECT_EQ(ListedNumbers(RunReference(text, compiled, c.bMatchCase)), c.lines)
            << "reference";
    }
    // A literal UTF-8 word lists the same lines as the plain search.
    for (const std::string& word : {kMir, kKosme, kShijie, "x\xC8"s}) {
        SCOPED_TRACE(Describe(word));
        CCompiled compiled(word, false, false);
        CRecordingMatchSink plain;
        MatchPlain(plain, text.Input(PrepareFindString(word, false, false, false).strBytes, false));
        EXPECT_EQ(RunFast(text, compiled, false), plain.Transcript());
    }
}

// ----------------------------------------------------- against the reference

std::string RandomLiteral(std::mt19937& rng) {
    static const char* const kLiterals[] = {"a", "b", "c", "x", "y",    "A",
                                            "B", "_", "1", " ", R"(\t)"};
    if (Chance(rng, 2))
        return "\xC9"; // an element code typed by the user
    return kLiterals[Pick(rng, std::size(kLiterals))];
}

std::string RandomOperator(std::mt19937& rng) {
    static const char* const kOperators[] = {"*", "+", "?"};
    return kOperators[Pick(rng, std::size(kOperators))];
}

// "[" members "]", sometimes complemented or repeated.
std::string RandomSet(std::mt19937& rng, bool bComplementAllowed = true) {
    static const char* const kMembers[] = {"a",     "b",     "x",   "A",        "B",   "_",
                                           " ",     "1",     "a-c", "x-z",      "A-C", "0-9",
                                           R"(\t)", R"(\r)", "+-/", "\xfe-\x01"};
    std::string set = "[";
    if (bComplementAllowed && Chance(rng, 20))
        set += "^";
    const std::size_t nMembers = 1 + Pick(rng, 3);
    for (std::size_t i = 0; i < nMembers; ++i)
        set += kMembers[Pick(rng, std::size(kMembers))];
    if (Chance(rng, 6))
        set += ".";
    if (Chance(rng, 5))
        set += "$";
    if (Chance(rng, 8))
        set += "-";
    set += "]";
    if (Chance(rng, 50))
        set += RandomOperator(rng);
    return set;
}

std::string RandomOneByte(std::mt19937& rng) {
    return (Chance(rng, 25) ? std::string(".") : RandomLiteral(rng)) + RandomOperator(rng);
}

std::string RandomAlternative(std::mt19937& rng) {
    std::string alternative;
    const std::size_t nItems = Chance(rng, 5) ? 0 : 1 + Pick(rng, 3);
    for (std::size_t i = 0; i < nItems; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind < 5)
            alternative += RandomLiteral(rng);
        else if (kind < 6)
            alternative += ".";
        else if (kind < 9)
            alternative += RandomSet(rng);
        else
            alternative += RandomOneByte(rng);
    }
    return alternative;
}

std::string RandomGroup(std::mt19937& rng) {
    std::string group = "(" + RandomAlternative(rng);
    const std::size_t nMore = Pick(rng, 3);
    for (std::size_t i = 0; i < nMore; ++i)
        group += "|" + RandomAlternative(rng);
    group += ")";
    if (group == "()")
        group = "(a)";
    return group;
}

std::string RandomItem(std::mt19937& rng) {
    const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    if (kind < 9)
        return RandomLiteral(rng);
    if (kind < 11)
        return ".";
    if (kind < 15)
        return RandomSet(rng);
    if (kind < 17)
        return RandomOneByte(rng);
    if (kind < 19)
        return RandomGroup(rng);
    return "$";
}

// A typed regular expression whose head takes each path of the scan: a run
// set ("[..]+"), a literal head, a head that may take nothing (or a line
// feed), ".", a group, or anything.
std::string RandomRegExp(std::mt19937& rng) {
    std::string typed = Chance(rng, 25) ? "^" : "";
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
        typed += RandomSet(rng, false);
        if (typed.back() == ']')
            typed += "+";
        else
            typed.back() = '+';
        break;
    case 1:
        for (std::size_t i = 0, n = 1 + Pick(rng, 3); i < n; ++i)
            typed += RandomLiteral(rng);
        break;
    case 2: {
        static const char* const kOptionalHeads[] = {"[ab]*", "[ab]?", "a?", "x*", "(a|[b]*)",
                                                     "[^a]",  "[$]",   "$",  ".*", "[_1]*"};
        typed += kOptionalHeads[Pick(rng, std::size(kOptionalHeads))];
        break;
    }
    case 3:
        typed += ".";
        break;
    case 4:
        typed += RandomGroup(rng);
        break;
    default:
        typed += RandomItem(rng);
        break;
    }
    const std::size_t nItems = Pick(rng, 5);
    for (std::size_t i = 0; i < nItems; ++i)
        typed += RandomItem(rng);
    return typed;
}

// With pListed, also tells whether the reference listed a line.
void ExpectSameAsReference(const std::string& content, const std::string& typed, bool bUnixFile,
                           bool bMatchCase, std::size_t nStopAfterLines = SIZE_MAX,
                           bool* pListed = nullptr) {
    ASSERT_EQ(CheckRegExpSyntax(typed), "") << Describe(typed);
    CCompiled compiled(typed, bUnixFile, bMatchCase);
    if (!compiled.Compiled())
        return; // more than 55 elements
    CScanText text(content);
    std::vector<std::string> fast = RunFast(text, compiled, bMatchCase, nStopAfterLines);
    std::vector<std::string> reference = RunReference(text, compiled, bMatchCase, nStopAfterLines);
    if (pListed != nullptr)
        *pListed = reference.size() > 1;
    if (fast != reference) {
        ADD_FAILURE() << "typed \"" << Describe(typed) << "\" unixFile " << bUnixFile
                      << " matchCase " << bMatchCase << " text of " << content.size() << " bytes"
                      << (content.size() <= 300 ? ": \"" + Describe(content) + "\"" : "");
        EXPECT_EQ(fast, reference);
    }
}

// Generated texts and expressions (from `makeRegExp`), match case on and
// off: the matcher and the reference list the same lines.
template <class TMakeRegExp>
void ExpectGeneratedTrialsAgree(unsigned seed, TMakeRegExp makeRegExp) {
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 1500; ++trial) {
        const std::string alphabet = RandomAlphabet(rng);
        std::size_t length = Pick(rng, 2001);
        if (trial % 3 == 0)
            length %= 40;
        const std::string content = RandomBytes(rng, alphabet, length);
        const std::string typed = makeRegExp(rng);
        const bool bUnixFile = Chance(rng, 50);
        const std::size_t nStop = Chance(rng, 5) ? Pick(rng, 4) : SIZE_MAX;
        for (bool bMatchCase : {false, true})
            ExpectSameAsReference(content, typed, bUnixFile, bMatchCase, nStop);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(MatchRegExp, AgreesWithTheReferenceOnGeneratedTexts) {
    ExpectGeneratedTrialsAgree(8675309, [](std::mt19937& rng) { return RandomRegExp(rng); });
}

// A repeated set, then an item whose first byte the set holds or not (with
// or without case), then anything: the run-edge search and the searches it
// leaves such expressions to.
std::string RandomRunLedRegExp(std::mt19937& rng) {
    static const char* const kRuns[] = {"[a-c]+",  "[a-z]+",      "[ab_]+", "[A-C]+", "[xa]+",
                                        "[a-c$]+", R"([a-c\n]+)", "[0-9]+", "[ -/]+", "[_1 ]+",
                                        "a+",      "B+",          "[^a]+",  "[.]+",   ".+"};
    static const char* const kEdges[] = {
        "_",     "x",  "a",    "A",      "b",       "1",       " ",      R"(\t)",
        "$",     ".",  "[_1]", "[0-9]+", "[^a-c]",  "[^a-c]+", "[x_]?",  "[A-B]",
        "(_|x)", "x+", "\xC9", "_x",     "_[0-9]+", "x$",      "[_1]+y", "[^ab]?"};
    std::string typed = Chance(rng, 25) ? "^" : "";
    typed += kRuns[Pick(rng, std::size(kRuns))];
    typed += kEdges[Pick(rng, std::size(kEdges))];
    const std::size_t nItems = Pick(rng, 4);
    for (std::size_t i = 0; i < nItems; ++i)
        typed += RandomItem(rng);
    return typed;
}

TEST(MatchRegExp, AgreesWithTheReferenceOnRunLedExpressions) {
    ExpectGeneratedTrialsAgree(2718281, [](std::mt19937& rng) { return RandomRunLedRegExp(rng); });
}

// Hits put in around the first scan block's end, into a text with runs of
// "a" to "c" all over and no other hit: runs that begin or end right before,
// at or after the block's end, and runs that cross it with their edge byte in
// the next block.
TEST(MatchRegExp, RunLedHitsAroundTheScanBlockEdge) {
    const char* const kTyped[] = {"[a-c]+_[0-9]+x", "[a-c]+_", "^[a-c]+_1", "[a-c]+[0-9]+x",
                                  "[a-c]+_$"};
    const std::string kPieces[] = {"ab_12x", "cabcabcabcab_1x", "\nbca_1x\r\n", "bc12xa_\r\n"};
    std::mt19937 rng(99);
    // No "_", digit or "x": the runs end at anything but an edge byte.
    const std::string filler = RandomBytes(rng, "abc\n\r\t yzAByz  ", kScanBlockBytes + 3000);
    bool abListed[std::size(kTyped)] = {};
    bool bMatchCase = false;
    for (const std::string& piece : kPieces) {
        // Where the piece's first run begins and where it ends, less or more one.
        const int nRun = static_cast<int>(piece.find_first_not_of("\nabc"));
        const int nStart = piece[0] == '\n' ? 1 : 0;
        for (int offset :
             std::set<int>{-nRun - 1, -nRun, -nRun + 1, -nStart - 1, -nStart, -nStart + 1}) {
            std::string content = filler;
            content.replace(static_cast<std::size_t>(static_cast<int>(kScanBlockBytes) + offset),
                            piece.size(), piece);
            for (std::size_t i = 0; i < std::size(kTyped); ++i) {
                SCOPED_TRACE("\"" + Describe(piece) + "\" at block end " + std::to_string(offset));
                bool bListed = false;
                bMatchCase = !bMatchCase;
                ExpectSameAsReference(content, kTyped[i], false, bMatchCase, SIZE_MAX, &bListed);
                abListed[i] = abListed[i] || bListed;
            }
            if (HasFailure())
                return;
        }
    }
    for (std::size_t i = 0; i < std::size(kTyped); ++i)
        EXPECT_TRUE(abListed[i]) << kTyped[i] << " found none of the hits put in";
}

TEST(MatchRegExp, AgreesWithTheReferenceOnLargeTexts) {
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 2; ++trial) {
        const std::string alphabet = RandomAlphabet(rng);
        const std::string content = RandomBytes(rng, alphabet, 290000 + Pick(rng, 20000));
        for (int k = 0; k < 2; ++k)
            ExpectSameAsReference(content, RandomRegExp(rng), Chance(rng, 50), k % 2 == 0);
    }
}

// The text every block-edge test searches.
const std::string kEdgeInsert = "\na\nxyz\r\n";

TEST(MatchRegExp, AgreesWithTheReferenceOnATextLargerThanABlock) {
    std::mt19937 rng(3);
    unsigned nLine = 0;
    const std::string content = TextAroundTheBlockEdge(
        RandomBytes(rng, "abc_1\n\r\t xyzAB", (1 << 20) + 20000), kEdgeInsert, 3, &nLine);
    ExpectSameAsReference(content, "zy[a-c]+", false, false);
    ExpectSameAsReference(content, "[_1 ]+x", false, true);
    ExpectSameAsReference(content, "[a]*zA", true, false);
    ExpectSameAsReference(content, "^(b|x)y", false, false);
    // Set-led expressions with many hits: the blocks begin wherever the
    // lines of a hit end.
    ExpectSameAsReference(content, "[a-c]+_1", false, false);
    ExpectSameAsReference(content, "[a-c]+ [xyz]+", false, true);
    ExpectSameAsReference(content, "^[ab]+c", true, false);
}

// ------------------------------------------------------------ linear time

// Expressions that took time in the square of the line length (or worse)
// while every candidate walked its runs anew: runs of a set, of "." and of
// one byte, with and without case, behind and inside groups (whose
// positions may go back from one candidate to the next), and runs that may
// take a line feed.
const char* const kRunHeavy[] = {
    "a[a]*a[a]*b",    "a.*b",         "[a]*b",           "A[A]*a[a]*B",
    "A.*B",           "[A]*B",        "a+a*b",           "(x|[a]*)a[a]*b",
    "a(x|[a]*)[a]*b", "(a|ab)[ab]*c", "(ab|b)[b]*c",     "[a]+[a]*.*b",
    "a[ab\n]*c",      "[ab\n]*c",     ".[a]*a.*b",       "(a[b]*|b)[a-c]*x",
    "^[a]*b",         "[a]*$x",       "(abcd|b)[c-d]*c", "(a[b]*|b)[a-c]*c",
};

// Long runs of a few bytes, line ends and UTF-8 bytes now and then.
std::string RandomLongRuns(std::mt19937& rng, std::size_t nLength) {
    static const char* const kRunBytes[] = {"a", "a", "a", "b", "ab", "A", "x", "\xD0\xB0"};
    static const char* const kBetween[] = {"\n", "\r\n", "b", "c", "x", " ", "\xC8", ""};
    std::string text;
    while (text.size() < nLength) {
        const std::string unit = kRunBytes[Pick(rng, std::size(kRunBytes))];
        const std::size_t nTimes = 1 + Pick(rng, Chance(rng, 30) ? 1000 : 40);
        for (std::size_t i = 0; i < nTimes; ++i)
            text += unit;
        text += kBetween[Pick(rng, std::size(kBetween))];
    }
    return text;
}

TEST(MatchRegExp, AgreesWithTheReferenceOnLongRuns) {
    std::mt19937 rng(16180339);
    for (int trial = 0; trial < 24; ++trial) {
        const std::string content = RandomLongRuns(rng, 300 + Pick(rng, 1700));
        const bool bUnixFile = Chance(rng, 50);
        for (const char* typed : kRunHeavy) {
            for (bool bMatchCase : {false, true})
                ExpectSameAsReference(content, typed, bUnixFile, bMatchCase);
        }
        for (int k = 0; k < 10; ++k) {
            const std::string typed = Chance(rng, 50) ? RandomRunLedRegExp(rng) : RandomRegExp(rng);
            ExpectSameAsReference(content, typed, bUnixFile, Chance(rng, 50));
        }
        if (HasFailure())
            return;
    }
}

// One line of `unit` repeated to nLength bytes and a line feed; the matcher's
// transcript and the steps it took.
std::vector<std::string> RunOnOneLine(const std::string& typed, bool bMatchCase,
                                      const std::string& unit, std::size_t nLength,
                                      std::size_t* pnSteps) {
    std::string content;
    while (content.size() < nLength)
        content += unit;
    content += "\n";
    CCompiled compiled(typed, true, bMatchCase);
    EXPECT_TRUE(compiled.Compiled());
    CScanText text(content);
    CRecordingMatchSink sink;
    *pnSteps = 0;
    MatchRegExp(sink, text.Input(compiled.Prepared(), bMatchCase), compiled.Expression(pnSteps));
    return sink.Transcript();
}

// The steps the matcher takes on one long line grow with the line, not with
// its square: four times the line, at most a little over four times the
// steps, and a few steps for each byte and item. The listing is the
// reference's on a short line of the same kind (a listed line is cut to its
// first 2047 bytes anyway).
TEST(MatchRegExp, PathologicalLinesTakeStepsLinearInTheirLength) {
    for (const char* typed : kRunHeavy) {
        for (const std::string unit : {"a", "ab"}) {
            for (bool bMatchCase : {false, true}) {
                SCOPED_TRACE(Describe(typed) + " over \"" + unit + "\" match case " +
                             std::to_string(bMatchCase));
                std::string shortLine;
                while (shortLine.size() < 2100)
                    shortLine += unit;
                CCompiled compiled(typed, true, bMatchCase);
                CScanText shortText(shortLine + "\n");
                const std::vector<std::string> expected =
                    RunReference(shortText, compiled, bMatchCase);
                std::size_t nShort = 0;
                std::size_t nLong = 0;
                EXPECT_EQ(RunOnOneLine(typed, bMatchCase, unit, 32 * 1024, &nShort), expected);
                EXPECT_EQ(RunOnOneLine(typed, bMatchCase, unit, 128 * 1024, &nLong), expected);
                EXPECT_LE(nLong, nShort * 9 / 2 + 64);
                EXPECT_LE(nLong, 8 * (std::string_view(typed).size() + 1) * 128 * 1024);
            }
        }
    }
}

// Stops the scan at its n-th look at the stop flag, noting at each look the
// steps the matcher had taken by then.
class CStopAtLookSink : public reference::CListingSink {
  public:
    CStopAtLookSink(std::size_t nStopAtLook, const std::size_t* pnSteps)
        : m_nStopAtLook(nStopAtLook), m_pnSteps(pnSteps) {}

    void AddLine(std::string_view text) override { m_arrTranscript.emplace_back(text); }
    void AddFailure(std::string_view reason) override {
        m_arrTranscript.push_back("FAILURE " + std::string(reason));
    }
    void ShowProgress(std::string_view, int) override {}
    bool ShouldStop() const override {
        m_arrStepsAtLook.push_back(*m_pnSteps);
        return m_arrStepsAtLook.size() >= m_nStopAtLook;
    }

    const std::vector<std::string>& Transcript() const { return m_arrTranscript; }
    const std::vector<std::size_t>& StepsAtLook() const { return m_arrStepsAtLook; }

  private:
    std::size_t m_nStopAtLook;
    const std::size_t* m_pnSteps;
    std::vector<std::string> m_arrTranscript;
    mutable std::vector<std::size_t> m_arrStepsAtLook;
};

// An abort during a file of pathological 256 KiB lines ends the scan at the
// first look at the stop flag after it, long before the end of the text, and
// the matcher's work up to that look grows with the text passed (a few steps
// for each byte and item), so the look comes promptly: no candidate walks a
// line again and again.
TEST(MatchRegExp, AbortEndsTheScanOfPathologicalLinesPromptly) {
    const std::size_t kLine = 256 * 1024;
    std::string content;
    for (int i = 0; i < 8; ++i)
        content += std::string(kLine, 'a') + "\n";
    CScanText text(content);
    for (const char* typed : kRunHeavy) {
        for (bool bMatchCase : {false, true}) {
            SCOPED_TRACE(Describe(typed) + " match case " + std::to_string(bMatchCase));
            CCompiled compiled(typed, true, bMatchCase);
            std::size_t nWholeScan = 0;
            CRecordingMatchSink whole;
            MatchRegExp(whole, text.Input(compiled.Prepared(), bMatchCase),
                        compiled.Expression(&nWholeScan));
            std::size_t nSteps = 0;
            CStopAtLookSink sink(2, &nSteps);
            MatchRegExp(sink, text.Input(compiled.Prepared(), bMatchCase),
                        compiled.Expression(&nSteps));
            EXPECT_EQ(sink.Transcript(), std::vector<std::string>{kNoMatch});
            // The scan ended at the look that found the stop flag set ...
            ASSERT_EQ(sink.StepsAtLook().size(), 2u);
            EXPECT_EQ(nSteps, sink.StepsAtLook().back());
            // ... before the whole scan's work was done (an expression that
            // finds no candidate in this text does none) ...
            if (nWholeScan > 0) {
                EXPECT_LT(nSteps, nWholeScan);
            }
            // ... and with work linear in what it had passed: a scan block,
            // and what a run looked at ahead once (the rest of the line, or
            // of the text for a run that takes line feeds).
            EXPECT_LE(nSteps, 8 * (std::string_view(typed).size() + 1) * 2 * kLine);
        }
    }
}

// A long pattern kept the stop flag waiting: every candidate of a scan block
// was tested, each trying up to the whole pattern, before the flag was read
// (seconds for a pattern of 10,000 bytes over a line of a megabyte). Each
// way of finding candidates is tried: any position, a first byte, a literal
// head, a run and its edge.
TEST(MatchRegExp, AbortWithALongPatternIsSeenPromptly) {
    const std::string a999(999, 'a');
    std::string abs;
    for (int i = 0; i < 499; ++i)
        abs += "ab";
    std::string dotbs;
    for (int i = 0; i < 499; ++i)
        dotbs += ".b";
    std::string abLine;
    while (abLine.size() < (1u << 20))
        abLine += "ab";
    const std::string aLine(1 << 20, 'a');
    const struct {
        std::string typed;
        std::string hitLine;
        const std::string& longLine;
    } cases[] = {
        {"." + a999 + "b", "one " + a999 + "b", aLine},
        {"[a]" + a999 + "b", "one a" + a999 + "b", aLine},
        {"[b]*" + a999 + "c", "one " + a999 + "c", aLine},
        {"[a]+b" + abs + "c", "one ab" + abs + "c", abLine},
        {"ab" + dotbs + "c", "one ab" + abs + "c", abLine},
    };
    for (const auto& c : cases) {
        for (bool bMatchCase : {true, false}) {
            SCOPED_TRACE(c.typed.substr(0, 8) + "... match case " + std::to_string(bMatchCase));
            CCompiled compiled(c.typed, true, bMatchCase);
            ASSERT_TRUE(compiled.Compiled());
            // The matcher's own count of its steps is the measure.
            const auto scan = [&compiled](IMatchSink& sink, const SMatchInput& input,
                                          std::size_t* pnSteps) {
                MatchRegExp(sink, input, compiled.Expression(pnSteps));
            };
            ExpectLooksAfterBoundedWork(scan, compiled.Prepared(), bMatchCase, c.hitLine,
                                        c.longLine, {5, 20}, false);
        }
    }
}

// The tests stop after a block's worth of work and hand the next position
// over untested; that must not change what is listed. Long patterns over
// lines that hold hits, near misses and line starts where the work runs out
// over and over: the listing is the reference's.
TEST(MatchRegExp, CandidatesHandedOverUntestedListWhatTheReferenceLists) {
    const std::string a149(149, 'a');
    std::string abs;
    for (int i = 0; i < 74; ++i)
        abs += "ab";
    std::string dotbs;
    for (int i = 0; i < 74; ++i)
        dotbs += ".b";
    const struct {
        std::string typed;
        std::string hit;  // a text the pattern finds
        std::string unit; // what the lines are made of
    } cases[] = {
        {"." + a149 + "b", " " + a149 + "b", "a"},    {"[a]" + a149 + "b", "a" + a149 + "b", "a"},
        {"[b]*" + a149 + "c", a149 + "c", "a"},       {"[a]+b" + abs + "c", "ab" + abs + "c", "ab"},
        {"ab" + dotbs + "c", "ab" + abs + "c", "ab"}, {"^." + a149 + "b", "a" + a149 + "b", "a"},
    };
    std::mt19937 rng(27182818);
    for (const auto& c : cases) {
        std::string content;
        while (content.size() < 150000) {
            std::string line;
            const std::size_t nLength = 1 + Pick(rng, Chance(rng, 50) ? 300 : 6000);
            while (line.size() < nLength)
                line += c.unit;
            // A hit, or a near miss that fails at its last byte.
            if (Chance(rng, 40)) {
                std::string inserted = c.hit;
                if (Chance(rng, 50))
                    inserted.back() = 'z';
                line.insert(Chance(rng, 30) ? 0 : Pick(rng, line.size()), inserted);
            }
            content += line + (Chance(rng, 20) ? "\r\n" : "\n");
        }
        for (bool bMatchCase : {true, false}) {
            SCOPED_TRACE(c.typed.substr(0, 8) + "...");
            ExpectSameAsReference(content, c.typed, true, bMatchCase);
        }
    }
}

} // namespace
