// lorvane-find -P: Perl-compatible regular expressions from the command line,
// the note a byte-level expression gets next to non-ASCII text, and the same
// hits as the peer that searches with PCRE2 too, on one tree.
#include "FindRun.h"

#include "Shell.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kIndent(20, ' ');
const std::string kNote = "lorvane-find: note: a set [...] or . in LORVANE matches one byte, not "
                          "one character, so next to non-ASCII text it meets only part of a "
                          "character; use -P for characters\n";

SFindRun Find(const CTempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--ini=" + dir.Path() + "/none.ini", "-q"});
    return RunFind(args, dir.Path());
}

TEST(PerlCompatible, DashPIsARegularExpressionOfItsOwn) {
    CTempDir dir;
    const std::string f = dir.Write("v.txt", "v12 and v3\r\nversion\r\nv\r\n");
    for (const char* option : {"-P", "--pcre"}) {
        SCOPED_TRACE(option);
        const SFindRun r = Find(dir, {option, "(?<=v)\\d+$", f});
        EXPECT_EQ(r.nExit, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, std::string(40, ' ') + "** Lorvane for Linux **\n" + kIndent +
                             "Lorvane -> (?<=v)\\d+$\n" + kIndent +
                             "Whole Word Option -> NOT Selected\n" + kIndent +
                             "Match Case Option -> NOT Selected\n" + kIndent +
                             "Perl-Compatible Regular Expression -> Selected\n \n" +
                             "     File --- " + f + "\n00001  v12 and v3\n \n");
    }
    // -E beside it changes nothing.
    EXPECT_EQ(Find(dir, {"-E", "-P", "(?<=v)\\d+$", f}).out,
              Find(dir, {"-P", "(?<=v)\\d+$", f}).out);
    const SFindRun help = Find(dir, {"--help"});
    EXPECT_NE(help.out.find("-P, --pcre"), std::string::npos);
}

// The search runs either way; the note only says what a set or a dot meets.
TEST(PerlCompatible, ByteSetBesideNonAsciiTextGetsANote) {
    CTempDir dir;
    const std::string f = dir.Write("ru.txt", "кот\nкит\n");
    const struct {
        std::vector<std::string> args;
        bool bNote;
        int nExit;
    } cases[] = {
        {{"-E", "к.т"}, true, 1}, // "." takes one byte of a two-byte letter
        {{"-P", "к.т"}, false, 0}, {{"-E", "к..т"}, true, 0}, {{"-E", "[кот]+"}, true, 0},
        {{"-E", "кот"}, false, 0}, {{"к.т"}, false, 1}, // no regular expression: "." is itself
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(f);
        SCOPED_TRACE(args[args.size() - 2]);
        const SFindRun r = Find(dir, args);
        EXPECT_EQ(r.err, c.bNote ? kNote : "");
        EXPECT_EQ(r.nExit, c.nExit);
    }
}

// The same lines as rg -P finds on one tree, pattern by pattern: case as
// asked, CR LF and LF files, Cyrillic, Greek and accented text, multi-line
// patterns, files without a final line end.
TEST(PerlCompatible, SameHitsAsRgWithPcre2) {
    if (!HasProgram("rg"))
        GTEST_SKIP() << "no rg";
    CTempDir dir;
    dir.Write("src/main.c", "int total_12x = 0;\nint Total_7x;\n/* begin\n   end */\n"
                            "foobar(foobaz);\nif (aa == bb) return;\n");
    dir.Write("src/win.c", "int x_1x;\r\nreturn end\r\nbegin\r\n  end\r\n\tfoo bar\r\n");
    dir.Write("docs/ru.txt", "Привет, мир\nпривет\nПРИВЕТСТВИЕ\nкот и кит\n");
    dir.Write("docs/el.txt", "ΣΟΦΊΑ\nσοφία και γνώση\nΟδός\n");
    dir.Write("docs/fr.txt", "Élan vital\nl'élan\nELAN\nCafé crème\ncafe\n");
    dir.Write("notes/last.txt", "first line\nno line end here: end");
    dir.Write("notes/empty-lines.txt", "a\n\nb\n\n");
    const struct {
        const char* pattern;
        bool bMatchCase;
    } cases[] = {
        {"[a-z]+_[0-9]+x", true},
        {"[a-z]+_[0-9]+x", false},
        {"\\b\\w+_\\d+x\\b", true},
        {"(?<=foo)ba[rz]|aa(?= ==)", true},
        {"(\\w)\\1", true},
        {"^\\p{Lu}\\p{Ll}+", true},
        {"élan|привет|σοφία", false},
        {"élan|привет|σοφία", true},
        {"\\bкот\\b|\\bкит\\b", true},
        {"end$", true},
        {"^$", true},
        {"begin\\s*\\n\\s*end", true},
        {"caf[eé]", false},
    };
    const std::string root = dir.Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + (c.bMatchCase ? " (match case)" : ""));
        const auto peer =
            Output(std::string("rg -P -U --crlf -n --no-heading -uu ") +
                   (c.bMatchCase ? "-s " : "-i ") + "-e " + Quoted(c.pattern) + " " + Quoted(root));
        ASSERT_TRUE(peer);
        std::vector<std::string> theirs = OutputLines(*peer);
        // rg keeps the CR of a CR LF line end; a listed line has none.
        for (std::string& line : theirs) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        }
        std::vector<std::string> args = {"--format=grep", "-P", "-d", root, "-s"};
        if (c.bMatchCase)
            args.push_back("-c");
        args.push_back(c.pattern);
        std::vector<std::string> ours = OutputLines(Find(dir, args).out);
        std::sort(theirs.begin(), theirs.end());
        std::sort(ours.begin(), ours.end());
        EXPECT_FALSE(ours.empty());
        EXPECT_EQ(ours, theirs);
    }
}

} // namespace
