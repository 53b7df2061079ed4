// Case-insensitive searches under Unicode simple case folding, held against
// a reference that folds code point by code point with ICU, and "?" as one
// character in a wild-card search.
#include "MatchTestSupport.h"
#include "ReferenceFold.h"

#include "match/CaseFold.h"
#include "match/FoldedMatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The numbers of the lines the scan lists.
std::set<unsigned> ListedLines(const std::string& text, const std::string& find, bool bWildCards) {
    CScanText buffer(text);
    CRecordingMatchSink sink;
    CFoldBuffer scratch;
    MatchPlainOrWildCards(sink, buffer.Input(find, false), bWildCards, scratch);
    std::set<unsigned> lines;
    for (const std::string& line : sink.Transcript()) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            lines.insert(static_cast<unsigned>(std::stoul(line)));
    }
    return lines;
}

const std::string kText = "Привет, мир\n"
                          "ПРИВЕТ\n"
                          "привет\n"
                          "σοφός ΣΟΦΌΣ σοφόσ\n"
                          "ÉLAN élan Élan\n"
                          "Straße STRASSE STRAẞE\n"
                          "\xe2\x84\xaa"
                          "elvin and KELVIN\n"
                          "ſtar and STAR\n"
                          "İstanbul istanbul ıstanbul ISTANBUL\n"
                          "plain ascii line\n"
                          "bad \xff\xfe bytes привет \xd0\n";

TEST(CaseFold, PlainSearchesFindWhatTheReferenceFolds) {
    for (const char* find : {"привет", "ПрИвЕт", "σοφός", "ΣΟΦΌΣ", "élan", "ÉLAN", "straße",
                             "STRAẞE", "strasse", "kelvin", "\xe2\x84\xaa", "star", "ſ", "istanbul",
                             "İstanbul", "ıstanbul", "ascii", "bytes привет"}) {
        SCOPED_TRACE(find);
        EXPECT_EQ(ListedLines(kText, find, false), ReferenceFoldedLines(kText, find));
    }
}

TEST(CaseFold, WholeWordKeepsItsBlanks) {
    for (const char* word : {"élan", "STAR", "ΣΟΦΌΣ"}) {
        SCOPED_TRACE(word);
        const std::string find = " " + std::string(word) + " ";
        EXPECT_EQ(ListedLines(kText, find, false), ReferenceFoldedLines(kText, find));
    }
}

TEST(CaseFold, PlainScanFindsEachFormWhereverTheWordStands) {
    struct SCase {
        const char* name;
        std::string text;
        std::string find;
        std::set<unsigned> lines;
    };
    const std::vector<SCase> cases = {
        // A failed start just before the real one.
        {"OverlappingStart", "ппривет\nпри вет\n", "привет", {1}},
        // The word's first letter in both forms on one line, the hit later.
        {"FailedFormsFirst", "п П ПРИВЕт\n", "привет", {1}},
        {"SpansTwoLines", "привет\nмир\nx\n", "вет\nМИ", {1, 2}},
        {"EndsWithALineFeed", "ПРИВЕТ\nx\nпривет", "привет\n", {1}},
        // The character looked for stands after the blank.
        {"WholeWord", "x привет y\nпривет\n ПРИВЕТ \n", " привет ", {1, 3}},
        {"InvalidByteBefore", "\xd0\xd0\xbfривет\n", "привет", {1}},
        {"InvalidByteInside", "при\xffвет\nпри\n", "привет", {}},
        // The Kelvin sign is one of the forms of the first letter.
        {"FormsOfOtherLengths", "\xe2\x84\xaaπ\nKΠ\nkx\n", "kπ", {1, 2}},
        {"AtTheVeryEnd", "x\nПРИВЕТ", "привет", {2}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListedLines(c.text, c.find, false), c.lines);
    }
}

TEST(CaseFold, PlainScanFindsAWordAcrossTheScansBlocks) {
    // The scan asks for candidates 64 KiB at a time; the character it looks
    // for lies one byte after the start of " привет ".
    for (std::size_t at = 65530; at <= 65540; ++at) {
        for (const char* find : {"привет", " привет "}) {
            SCOPED_TRACE(std::to_string(at) + find);
            const std::string text = "x\n" + std::string(at - 2, 'a') + " ПРИВЕТ b\nend\n";
            EXPECT_EQ(ListedLines(text, find, false), (std::set<unsigned>{2}));
        }
    }
}

TEST(CaseFold, HitsAreListedAsTheyStandInTheText) {
    // The Kelvin sign is one byte once folded: the listed line and the
    // match's place are the text's own.
    CScanText buffer("x \xe2\x84\xaa"
                     "elvin y\nKELVIN\n");
    CRecordingMatchSink sink;
    CFoldBuffer scratch;
    MatchPlainOrWildCards(sink, buffer.Input("kelvin", false), false, scratch);
    EXPECT_EQ(sink.Transcript(), (std::vector<std::string>{"00001  x \xe2\x84\xaa"
                                                           "elvin y",
                                                           "00002  KELVIN", " "}));
}

TEST(CaseFold, QuestionMarkIsOneCharacter) {
    const struct {
        const char* name;
        const char* find;
        const char* text;
        bool bHit;
    } cases[] = {
        {"TwoByte", "caf?s", "les cafés\n", true},
        {"ThreeByte", "a?b",
         "a\xe2\x82\xac"
         "b\n",
         true},
        {"FourByte", "a?b",
         "a\xf0\x9f\x98\x80"
         "b\n",
         true},
        {"TwoQuestionMarksTwoCharacters", "a??b", "aé€b\n", true},
        {"NotTwoBytesOfOneCharacter", "a??b", "aéb\n", false},
        {"InvalidByteIsOneUnit", "a?b",
         "a\xff"
         "b\n",
         true},
        {"TruncatedSequenceIsBytes", "a??b",
         "a\xe2\x82"
         "b\n",
         true},
        {"LeadingStarIsOneCharacter", "*b", "éb\n", true},
        // A candidate never begins inside a character, where "?" would take
        // a piece of it.
        {"NeverPartOfACharacter", "??b",
         "\xe2\x82\xac"
         "b\n",
         false},
        {"NeverPartOfAFourByteCharacter", "???b",
         "\xf0\x9f\x98\x80"
         "b\n",
         false},
        {"LeadingStarNeverPartOfACharacter", "*?b",
         "\xe2\x82\xac"
         "b\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool bMatchCase : {false, true}) {
            CScanText buffer(c.text);
            CRecordingMatchSink sink;
            CFoldBuffer scratch;
            MatchPlainOrWildCards(sink, buffer.Input(c.find, bMatchCase), true, scratch);
            EXPECT_EQ(sink.Transcript().front() != "FAILURE No match Found!", c.bHit);
        }
    }
}

TEST(CaseFold, MayOccurNeverMissesAMatch) {
    for (const char* find : {"привет", "kelvin", "star", "élan", "σοφός", "zzz"}) {
        SCOPED_TRACE(find);
        const bool bAny = !ReferenceFoldedLines(kText, find).empty();
        EXPECT_EQ(FoldedFindMayOccur(find, kText.data(), kText.data() + kText.size()) || !bAny,
                  true);
    }
    const std::string ascii = "only plain text here\n";
    EXPECT_FALSE(FoldedFindMayOccur("привет", ascii.data(), ascii.data() + ascii.size()));
    EXPECT_FALSE(FoldedFindMayOccur("kelvin", ascii.data(), ascii.data() + ascii.size()));
}

} // namespace
