// The matches a listing's viewer finds again in a line, by each matcher kind
// and option, as the run matched.
#include "search/MatchSpanFinder.h"

#include "SpanMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one finder over the text and draws its spans with WithSpansMarked, so each case compares a
// single string; in the expected strings each pair of brackets encloses one span the finder
// reported.
std::string Marked(std::string_view text, const SSearchCriteria& criteria) {
    CMatchSpanFinder finder(criteria);
    std::vector<SMatchSpan> spans;
    finder.Find(text, spans);
    return WithSpansMarked(text, spans);
}

// Each case sets the find string and the four matcher flags and leaves the Perl-compatible flag at
// the criteria's default, so these cases cover the plain, whole-word, wild-card and
// regular-expression matchers.
TEST(MatchSpanFinder, FindsEveryMatchAsTheRunsMatcherDoes) {
    struct SCase {
        const char* name;
        const char* lorvane;
        bool bMatchCase, bWholeWord, bWildCards, bRegExp;
        const char* text;
        const char* marked;
    } cases[] = {
        {"PlainIgnoresCase", "foo", false, false, false, false, "Foo and fOO, food",
         "[Foo] and [fOO], [foo]d"},
        {"PlainMatchCase", "foo", true, false, false, false, "Foo and foo", "Foo and [foo]"},
        {"WholeWordTakesItsBlanks", "foo", false, true, false, false, "a foo food foo b",
         "a[ foo ]food[ foo ]b"},
        {"WildCards", "f?o*r", false, false, true, false, "fooxr and fxobar",
         "[fooxr] and [fxobar]"},
        {"RegularExpression", "[0-9]+x", false, false, false, true, "a12x b3x 4", "a[12x] b[3x] 4"},
        {"AnchoredOncePerLine", "^ab", false, false, false, true, "abab\nab", "[ab]ab\n[ab]"},
        {"TwoLineHit", "end\\nstart", false, false, false, false, "the end\nstart here",
         "the [end\nstart] here"},
        {"NoMatch", "zzz", false, false, false, false, "abc", "abc"},
        // Matches never overlap; the next is looked for after the last one.
        {"PlainDoesNotOverlap", "aa", false, false, false, false, "aaaaa b AA", "[aa][aa]a b [AA]"},
        {"PlainAtTheVeryEnd", "ab", true, false, false, false, "xab", "x[ab]"},
        // A Kelvin sign in the line makes a "k" in the Find String match it.
        {"PlainFoldsTheKelvinSign", "kelvin", false, false, false, false,
         "\xe2\x84\xaa"
         "elvin kelvin",
         "[\xe2\x84\xaa"
         "elvin] [kelvin]"},
    };
    // Some cases pin edge cases: the whole-word span takes the blank on each side and passes over
    // "food"; "^ab" matches only at the start of each line, not at the second "ab" of "abab"; and
    // "end\\nstart" in a plain search spans the newline.
    for (const SCase& c : cases) {
        // All cases share one test, so the trace names the failing case in the output.
        SCOPED_TRACE(c.name);
        SSearchCriteria criteria;
        criteria.m_strFindString = c.lorvane;
        criteria.m_bMatchCase = c.bMatchCase;
        criteria.m_bWholeWord = c.bWholeWord;
        criteria.m_bWildCards = c.bWildCards;
        criteria.m_bRegExp = c.bRegExp;
        EXPECT_EQ(Marked(c.text, criteria), c.marked);
    }
}

// Turns on m_bRegExp and m_bPcre, so the find string goes to the Perl-compatible matcher as typed.
// The cases expect "\d" to match a digit, caseless matching of É against é, "$" to match before CR
// LF, and a match that spans a newline. A pattern that does not compile, such as the unbalanced
// "(ab", marks nothing.
TEST(MatchSpanFinder, PerlCompatibleFindsEveryMatchOfItsPattern) {
    struct SCase {
        const char* name;
        const char* lorvane;
        bool bMatchCase;
        const char* text;
        const char* marked;
    } cases[] = {
        {"TakenAsTyped", "\\d+\\.\\d", true, "v1.2 and 10.25", "v[1.2] and [10.2]5"},
        {"CaselessUnicode", "élan", false, "ÉLAN, élan", "[ÉLAN], [élan]"},
        {"DollarBeforeCrLf", "b$", true, "ab\r\nab", "a[b]\r\na[b]"},
        {"MultiLine", "end\\nstart", true, "the end\nstart", "the [end\nstart]"},
        {"RefusedFindsNothing", "(ab", true, "(ab", "(ab"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSearchCriteria criteria;
        criteria.m_strFindString = c.lorvane;
        criteria.m_bMatchCase = c.bMatchCase;
        criteria.m_bRegExp = true;
        criteria.m_bPcre = true;
        EXPECT_EQ(Marked(c.text, criteria), c.marked);
    }
}

} // namespace
