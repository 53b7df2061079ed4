// Files in UTF-16 with a byte-order mark are searched as the UTF-8 they
// convert to, with every option, and list the file's own line numbers.
#include "FindRun.h"

#include "Shell.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// `text` in UTF-16 (little- or big-endian), with the mark unless `bMark` is
// false. `text` is written with char16_t units, so surrogates can be given
// by hand.
std::string Utf16(std::u16string_view text, bool bLittle, bool bMark = true) {
    // Each char16_t unit is split into its low and high byte, written in the order the endianness
    // needs: 0x041F gives 1F 04 in little-endian and 04 1F in big-endian, after the mark FF FE or
    // FE FF.
    std::string bytes;
    if (bMark)
        bytes += bLittle ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char lo = static_cast<char>(unit & 0xFF);
        const char hi = static_cast<char>(unit >> 8);
        bytes += bLittle ? std::string{lo, hi} : std::string{hi, lo};
    }
    return bytes;
}

// The folder holds the same text in both byte orders and in both line-end styles. It also has a
// file without a mark, one with an unpaired high surrogate, one with a trailing odd byte, and one
// that is only a mark.
class Utf16Test : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::u16string text = u"first line\r\n"
                                    u"Привет мир\n"
                                    u"emoji \U0001F600 here\n"
                                    u"last привет, tab\there\n";
        m_dir.Write("le.txt", Utf16(text, true));
        m_dir.Write("be.txt", Utf16(text, false));
        m_dir.Write("lf-only.txt", Utf16(u"one\nпривет two\n", true));
        m_dir.Write("nomark.txt", Utf16(text, true, false));
        // Per the Plain case, the unpaired 0xD800 comes out as the UTF-8 bytes of U+FFFD.
        m_dir.Write("lone.txt", Utf16(u"a\xD800"
                                      u"b привет\n",
                                      true));
        // A single byte after the last whole unit; the Plain case still lists this file's line.
        m_dir.Write("odd.txt", Utf16(u"привет\n", true) + "A");
        m_dir.Write("mark.txt", "\xFF\xFE");
    }
    // Search options go first: a settings file that does not exist, -q, grep-style output and the
    // fixture's folder.
    SFindRun Grep(std::vector<std::string> args) {
        args.insert(args.begin(), {"--ini=" + m_dir.Path() + "/none.ini", "-q", "--format=grep",
                                   "-d", m_dir.Path()});
        return RunFind(args, m_dir.Path());
    }
    // The listed lines without the folder's path, sorted.
    std::vector<std::string> Listed(const std::vector<std::string>& args) {
        std::vector<std::string> lines;
        // Cuts the folder's path and the separator after it from each line; sorting makes the
        // comparison independent of the order the files are searched in.
        for (const std::string& line : OutputLines(Grep(args).out))
            lines.push_back(line.substr(m_dir.Path().size() + 1));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    CTempDir m_dir;
};

TEST_F(Utf16Test, EveryOptionFindsTheConvertedLinesUnderTheFilesNumbers) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {"Plain",
         {"привет"},
         {"be.txt:2:Привет мир", "be.txt:4:last привет, tab\there", "le.txt:2:Привет мир",
          "le.txt:4:last привет, tab\there", "lf-only.txt:2:привет two",
          "lone.txt:1:a\xEF\xBF\xBD"
          "b привет",
          "odd.txt:1:привет"}},
        {"MatchCase", {"-c", "Привет"}, {"be.txt:2:Привет мир", "le.txt:2:Привет мир"}},
        {"WholeWord", {"-w", "emoji"}, {}},
        {"WholeWordInside",
         {"-w", "\U0001F600"},
         {"be.txt:3:emoji \U0001F600 here", "le.txt:3:emoji \U0001F600 here"}},
        {"SurrogatePairIsOneCharacter",
         {"-W", "emoji ? here"},
         {"be.txt:3:emoji \U0001F600 here", "le.txt:3:emoji \U0001F600 here"}},
        {"RegularExpressionAtTheLineEnd",
         {"-E", "line$"},
         {"be.txt:1:first line", "le.txt:1:first line"}},
        // Reader threads look for a Perl-compatible pattern's hits ahead of
        // the run, never in a UTF-16 file's bytes.
        {"PerlCompatible",
         {"-P", "\\bП.ивет\\s+м"},
         {"be.txt:2:Привет мир", "le.txt:2:Привет мир"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Listed(c.args), c.lines);
    }
}

TEST_F(Utf16Test, AFileWithoutItsMarkOrWithoutALineStaysRefused) {
    const SFindRun run = Grep({"привет"});
    EXPECT_NE(run.err.find("nomark.txt: Is NOT a text file!"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("mark.txt: Is NOT a text file!"), std::string::npos) << run.err;
}

TEST_F(Utf16Test, SameHitsAsRg) {
    if (!HasProgram("rg"))
        GTEST_SKIP() << "no rg";
    for (const char* word : {"привет", "Привет", "line", "here"}) {
        SCOPED_TRACE(word);
        std::vector<std::string> expected;
        if (const auto peer = Output("cd " + Quoted(m_dir.Path()) + " && rg -n --no-heading -- " +
                                     word + " le.txt be.txt lf-only.txt")) {
            // A non-zero exit from rg, as when nothing matches, leaves the expected list empty.
            for (std::string line : OutputLines(*peer)) {
                // rg keeps the CR of a CR LF line; the listing drops it.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                expected.push_back(line);
            }
        }
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> got;
        // -c makes the search case-sensitive, to match rg's default. Only the three files given to
        // rg are compared.
        for (const std::string& line : Listed({"-c", word})) {
            if (line.starts_with("le.txt") || line.starts_with("be.txt") ||
                line.starts_with("lf-only.txt"))
                got.push_back(line);
        }
        EXPECT_EQ(got, expected);
    }
}

} // namespace
