// lorvane-find's grep, vimgrep and json formats: the same hits as the
// listing in the same order, whatever the lines hold, and the same output as
// the peers that define these formats, on the same files.
#include "FindRun.h"

#include "cli/ConsoleSignals.h"
#include "search/ListingLine.h"
#include "search/ListingText.h"

#include "Shell.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

using SHitRef = std::pair<std::string, unsigned>; // a hit line: its file and number

// Every run gets a settings path to none.ini, which no test here writes, and -q. The temp folder
// is the current directory.
SFindRun Find(const CTempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--ini=" + dir.Path() + "/none.ini", "-q"});
    return RunFind(args, dir.Path());
}

// A File line sets the current path, unescaped from its shown form, and each Hit line after it
// gives one (path, number) pair. A two-line hit lists two Hit lines, so it gives two pairs.
std::vector<SHitRef> HitsOfListing(const std::string& out) {
    std::vector<SHitRef> hits;
    std::string path;
    for (const std::string& line : OutputLines(out)) {
        const SListingLine kind = RecogniseListingLine(line);
        if (kind.eKind == EListingLineKind::File)
            path = UnescapeName(kind.strShownPath);
        else if (kind.eKind == EListingLineKind::Hit)
            hits.emplace_back(path, kind.nLine);
    }
    return hits;
}

// The hit lines of grep or vimgrep output whose paths begin with `prefix`
// (the names after it hold no ":" or "-"); context lines and separators are
// passed over.
std::vector<SHitRef> HitsOfGrep(const std::string& out, const std::string& prefix) {
    std::vector<SHitRef> hits;
    for (const std::string& line : OutputLines(out)) {
        if (!line.starts_with(prefix))
            continue;
        // The search starts after the prefix because the temp folder's own path may hold ':' or
        // '-'. A ':' marks a hit and a '-' marks a context line. For "/t/a.txt:3:two foo foo",
        // stoul reads 3 and stops at the next ':'. A vimgrep line "path:3:5:..." also gives 3, and
        // a "--" separator fails the prefix test.
        const std::size_t sep = line.find_first_of(":-", prefix.size());
        if (sep == std::string::npos || line[sep] != ':')
            continue;
        hits.emplace_back(line.substr(0, sep), std::stoul(line.substr(sep + 1)));
    }
    return hits;
}

// Each digit adds six bits, and a byte is emitted whenever eight or more are pending; decoding
// stops at the first '='. For "Zm9v": Z(25) and m(38) give 'f' with 4 bits left, 9(61) gives 'o'
// with 2 left, and v(47) gives 'o' with none, producing "foo".
std::string DecodeBase64(const std::string& text) {
    static const std::string kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int nBits = 0;
    for (char c : text) {
        if (c == '=')
            break;
        bits = bits << 6 | static_cast<unsigned>(kDigits.find(c));
        nBits += 6;
        if (nBits >= 8) {
            nBits -= 8;
            out += static_cast<char>((bits >> nBits) & 0xFF);
        }
    }
    return out;
}

// {"text": ...} or {"bytes": BASE64} as bytes.
std::string DataOf(const rapidjson::Value& data) {
    if (data.HasMember("text"))
        return {data["text"].GetString(), data["text"].GetStringLength()};
    return DecodeBase64(data["bytes"].GetString());
}

// Every line of `out` parsed as JSON (a line that does not parse fails the
// test).
std::vector<rapidjson::Document> JsonLines(const std::string& out) {
    // EXPECT rather than ASSERT, so an unparsable line is reported but the remaining lines are
    // still collected.
    std::vector<rapidjson::Document> messages;
    for (const std::string& line : OutputLines(out)) {
        rapidjson::Document doc;
        doc.Parse(line.c_str(), line.size());
        EXPECT_FALSE(doc.HasParseError()) << line;
        EXPECT_TRUE(doc.IsObject() && doc.HasMember("type")) << line;
        messages.push_back(std::move(doc));
    }
    return messages;
}

// A match message covers all lines of a multi-line hit in one "lines" value. Counting the '\n's
// before the last character gives the line count: "foo\nbar\n" counts 1 and adds 1, giving lines n
// and n+1 to match the listing's one entry per line. "lines" must not be empty.
std::vector<SHitRef> HitsOfJson(const std::string& out) {
    std::vector<SHitRef> hits;
    for (const rapidjson::Document& doc : JsonLines(out)) {
        if (std::string(doc["type"].GetString()) != "match")
            continue;
        const rapidjson::Value& data = doc["data"];
        const std::string lines = DataOf(data["lines"]);
        const unsigned nLines =
            static_cast<unsigned>(std::count(lines.begin(), lines.end() - 1, '\n')) + 1;
        for (unsigned i = 0; i < nLines; ++i)
            hits.emplace_back(DataOf(data["path"]), data["line_number"].GetUint() + i);
    }
    return hits;
}

// A fixture with every kind of line a run lists.
class FormatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir.Write("a.txt", "foo one\nnothing\ntwo foo foo\n");
        m_dir.Write("crlf.txt", "x\r\nfoo\r\nbar\r\n");
        m_dir.Write("multi.txt", "foo\nbar\nfoo\nbar\n");
        m_dir.Write("prog.exe", "foo\n");
        m_dir.Write("bin.dat", std::string("foo\0\n", 5));
        m_strLatin1 = m_dir.Write("caf\xe9.txt", "foo \xff\xfe\n");
        m_dir.Write("none.txt", "nothing\n");
    }

    CTempDir m_dir;
    std::string m_strLatin1;
};

TEST_F(FormatsTest, EveryFormatListsTheListingsHitsInItsOrder) {
    // The second Lorvane is typed with a backslash escape, so each two-line hit gives two entries
    // in every format.
    for (const char* lorvane : {"foo", "foo\\nbar"}) {
        SCOPED_TRACE(lorvane);
        const SFindRun listing = Find(m_dir, {"-d", m_dir.Path(), lorvane});
        const std::vector<SHitRef> hits = HitsOfListing(listing.out);
        ASSERT_FALSE(hits.empty());
        const SFindRun grep = Find(m_dir, {"--format=grep", "-d", m_dir.Path(), lorvane});
        const SFindRun vim = Find(m_dir, {"--format=vimgrep", "-d", m_dir.Path(), lorvane});
        const SFindRun json = Find(m_dir, {"--format=json", "-d", m_dir.Path(), lorvane});
        // The prefix keeps only the hit lines under the temp folder.
        EXPECT_EQ(HitsOfGrep(grep.out, m_dir.Path() + "/"), hits);
        EXPECT_EQ(HitsOfGrep(vim.out, m_dir.Path() + "/"), hits);
        EXPECT_EQ(HitsOfJson(json.out), hits);
        for (const SFindRun* run : {&listing, &grep, &vim, &json})
            EXPECT_EQ(run->nExit, 0);
    }
}

TEST_F(FormatsTest, LinesStandAsInTheFileWithoutTheirLineEnds) {
    const SFindRun grep = Find(m_dir, {"--format=grep", "-d", m_dir.Path(), "foo\\nbar"});
    // A line feed in the Lorvane is the file's line feed: the CR LF file
    // has no hit.
    const std::string multi = m_dir.Path() + "/multi.txt";
    EXPECT_EQ(grep.out,
              multi + ":1:foo\n" + multi + ":2:bar\n" + multi + ":3:foo\n" + multi + ":4:bar\n");
    const std::string crlf = m_dir.Path() + "/crlf.txt";
    // vimgrep gives the 1-based column of a line's first match, so "two foo foo" shows column 5.
    // crlf.txt's line is shown without its CR, and the Latin-1 bytes appear unchanged.
    const SFindRun vim = Find(m_dir, {"--format=vimgrep", "-d", m_dir.Path(), "foo"});
    const std::string a = m_dir.Path() + "/a.txt";
    EXPECT_NE(vim.out.find(a + ":3:5:two foo foo\n"), std::string::npos) << vim.out;
    EXPECT_NE(vim.out.find(crlf + ":2:1:foo\n"), std::string::npos) << vim.out;
    EXPECT_NE(vim.out.find(m_strLatin1 + ":1:1:foo \xff\xfe\n"), std::string::npos);
}

TEST_F(FormatsTest, FailuresGoToStandardErrorOrAFailureMessage) {
    // In grep format each failure is one line on standard error, "lorvane-find: PATH: reason".
    // none.txt's miss is not mentioned.
    const SFindRun grep = Find(m_dir, {"--format=grep", "-d", m_dir.Path(), "foo"});
    EXPECT_EQ(grep.err, "lorvane-find: " + m_dir.Path() + "/bin.dat: Is NOT a text file!\n" +
                            "lorvane-find: " + m_dir.Path() + "/prog.exe: Couldn't Search file\n");
    // In JSON, failures become "failure" messages with path and reason, and standard error stays
    // empty.
    const SFindRun json = Find(m_dir, {"--format=json", "-d", m_dir.Path(), "foo"});
    EXPECT_EQ(json.err, "");
    std::map<std::string, std::string> failures;
    for (const rapidjson::Document& doc : JsonLines(json.out)) {
        if (std::string(doc["type"].GetString()) == "failure")
            failures[DataOf(doc["data"]["path"])] = doc["data"]["reason"].GetString();
    }
    EXPECT_EQ(failures, (std::map<std::string, std::string>{
                            {m_dir.Path() + "/bin.dat", "Is NOT a text file!"},
                            {m_dir.Path() + "/prog.exe", "Couldn't Search file"}}));
}

// Paths and lines that are not UTF-8 come as "bytes", while the matched text "foo" stays "text".
// The summary must be the last message.
TEST_F(FormatsTest, JsonNamesBytesThatAreNotUtf8AndSaysWhatItFound) {
    const SFindRun json = Find(m_dir, {"--format=json", "-d", m_dir.Path(), "foo"});
    const std::vector<rapidjson::Document> messages = JsonLines(json.out);
    ASSERT_FALSE(messages.empty());
    bool bLatin1 = false;
    for (const rapidjson::Document& doc : messages) {
        if (std::string(doc["type"].GetString()) != "match")
            continue;
        const rapidjson::Value& data = doc["data"];
        if (DataOf(data["path"]) != m_strLatin1)
            continue;
        bLatin1 = true;
        EXPECT_TRUE(data["path"].HasMember("bytes"));
        EXPECT_TRUE(data["lines"].HasMember("bytes"));
        EXPECT_EQ(DataOf(data["lines"]), "foo \xff\xfe\n");
        EXPECT_EQ(std::string(data["submatches"][0]["match"]["text"].GetString()), "foo");
    }
    EXPECT_TRUE(bLatin1);
    const rapidjson::Document& summary = messages.back();
    ASSERT_EQ(std::string(summary["type"].GetString()), "summary");
    const rapidjson::Value& stats = summary["data"]["stats"];
    // a.txt (2), crlf.txt, multi.txt (2), café.txt; the two misses searched too.
    EXPECT_EQ(stats["matched_lines"].GetUint(), 6u);
    EXPECT_EQ(stats["matches"].GetUint(), 7u);
    EXPECT_EQ(stats["searches_with_match"].GetUint(), 4u);
    EXPECT_EQ(stats["searches"].GetUint(), 5u);
}

TEST_F(FormatsTest, ColoursFollowTheChoiceAndGrepColors) {
    const std::string a = m_dir.Path() + "/a.txt";
    const SFindRun never = Find(m_dir, {"--format=grep", "--color=never", "foo", a});
    EXPECT_EQ(never.out.find('\x1b'), std::string::npos);
    const SFindRun always = Find(m_dir, {"--format=grep", "--color=always", "foo", a});
    // These are grep's default colours: fn=35, se=36, ln=32 and mt=01;31, each followed by
    // "\x1b[K" (erase to end of line).
    EXPECT_NE(
        always.out.find("\x1b[35m\x1b[K" + a +
                        "\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K"
                        "\x1b[32m\x1b[K3\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K"
                        "two \x1b[01;31m\x1b[Kfoo\x1b[m\x1b[K \x1b[01;31m\x1b[Kfoo\x1b[m\x1b[K\n"),
        std::string::npos)
        << always.out;
    // GREP_COLORS' colours are taken; anything but colour parameters is not.
    ::setenv("GREP_COLORS", "mt=07:fn=:ln=1\x1b]0;x:ne", 1);
    const SFindRun changed = Find(m_dir, {"--format=grep", "--color=always", "foo", a});
    ::unsetenv("GREP_COLORS");
    EXPECT_NE(
        changed.out.find(a + "\x1b[36m:\x1b[m\x1b[32m3\x1b[m\x1b[36m:\x1b[mtwo \x1b[07mfoo\x1b[m"),
        std::string::npos)
        << changed.out;
    // The listing colours its file lines' paths, numbers and matches.
    const SFindRun listing = Find(m_dir, {"--color=always", "foo", a});
    EXPECT_NE(listing.out.find("\x1b[32m\x1b[K00003\x1b[m\x1b[K  two \x1b[01;31m\x1b[Kfoo"),
              std::string::npos)
        << listing.out;
    // Into a file (not a terminal), auto means no colours.
    const SFindRun autoColor = Find(m_dir, {"--format=grep", "foo", a});
    EXPECT_EQ(autoColor.out.find('\x1b'), std::string::npos);
}

// The 128,000-line limit counts the listing's own lines as well as hits, so fewer than 128000 hits
// are listed. Grep's one line per hit and JSON's matched_lines must stop at the same count, with
// the same exit code.
TEST_F(FormatsTest, RunCutByTheLineLimitEndsEveryFormatAtTheSameHit) {
    std::string many;
    for (int i = 0; i < 130000; ++i)
        many += "foo\n";
    const std::string big = m_dir.Write("big/many.txt", many);
    const SFindRun listing = Find(m_dir, {"foo", big});
    const std::size_t nListed = HitsOfListing(listing.out).size();
    EXPECT_GT(nListed, 127000u);
    EXPECT_LT(nListed, 128000u);
    const SFindRun grep = Find(m_dir, {"--format=grep", "foo", big});
    EXPECT_EQ(OutputLines(grep.out).size(), nListed);
    const SFindRun json = Find(m_dir, {"--format=json", "foo", big});
    const std::vector<rapidjson::Document> messages = JsonLines(json.out);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back()["data"]["stats"]["matched_lines"].GetUint(), nListed);
    EXPECT_EQ(grep.nExit, listing.nExit);
    EXPECT_EQ(json.nExit, listing.nExit);
}

TEST_F(FormatsTest, AbortedRunEndsWithItsSummaryAndExit130) {
    // Installed once. SIGINT is raised before each run and cleared after it, so each format starts
    // aborted. Even then, JSON ends with its summary.
    CConsoleSignals::InstallInterruptHandler();
    for (const char* format : {"--format=grep", "--format=json"}) {
        SCOPED_TRACE(format);
        std::raise(SIGINT);
        const SFindRun run = Find(m_dir, {format, "-d", m_dir.Path(), "foo"});
        CConsoleSignals::ClearInterrupt();
        EXPECT_EQ(run.nExit, 130);
        if (std::string(format) == "--format=json") {
            const std::vector<rapidjson::Document> messages = JsonLines(run.out);
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(std::string(messages.back()["type"].GetString()), "summary");
        }
    }
}

TEST_F(FormatsTest, RefusesBadFormatOptions) {
    // An unknown format, a non-numeric -C, a negative -A, an unknown colour choice, and JSON
    // combined with -o. Each must exit with 2, write nothing to standard output, and start
    // standard error with the program name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--format=xml", "foo", "a.txt"},
          {"-C", "x", "foo", "a.txt"},
          {"-A", "-1", "foo", "a.txt"},
          {"--color=sometimes", "foo", "a.txt"},
          {"--format=json", "-o", "out.json", "foo", "a.txt"}}) {
        SCOPED_TRACE(args[0]);
        const SFindRun run = Find(m_dir, args);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("lorvane-find: ")) << run.err;
    }
}

// ------------------------------------------------------------ against peers

// Plain literal searches on a tree of text files (tabs, a long line, lines
// with several matches, a sub-folder), matching case as the peers do.
class PeersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string longLine(3000, 'x');
        longLine.replace(2500, 6, "needle");
        m_dir.Write("one.txt", "a needle here\n\tneedle\tafter tab\nnone\nneedle needle needle\n");
        m_dir.Write("sub/two.c", "int needle = 1;\n" + longLine + "\n// Needle not\nneedle");
        m_dir.Write("sub/deep/three.md", "# title\n\nsome needle text\n");
        m_dir.Write("empty.txt", "");
        std::string spread;
        for (int i = 1; i <= 40; ++i)
            spread += (i % 9 == 0 || i == 10 || i == 11 || i == 40 ? "needle " : "line ") +
                      std::to_string(i) + "\n";
        m_strSpread = m_dir.Write("spread.txt", spread);
    }
    // Walk order differs between tools, so walked outputs are compared after sorting.
    std::vector<std::string> Sorted(std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    CTempDir m_dir;
    std::string m_strSpread;
};

TEST_F(PeersTest, GrepFormatGivesGrepsLines) {
    if (!HasProgram("grep"))
        GTEST_SKIP() << "no grep";
    // -r walks the folder, -H names every file and -n numbers lines; -c makes ours match case as
    // grep does.
    const auto peer = Output("grep -rHn needle " + Quoted(m_dir.Path()));
    ASSERT_TRUE(peer);
    const SFindRun ours = Find(m_dir, {"--format=grep", "-c", "-d", m_dir.Path(), "-s", "needle"});
    EXPECT_EQ(Sorted(OutputLines(ours.out)), Sorted(OutputLines(*peer)));
}

TEST_F(PeersTest, ContextGroupsAsGrepGivesThem) {
    if (!HasProgram("grep"))
        GTEST_SKIP() << "no grep";
    // Two files are named in a fixed order, so the output is compared unsorted, "--" separators
    // included. The context text is split on spaces into arguments: "-B 1 -A 4" becomes four.
    for (const char* context : {"-A 1", "-B 2", "-C 1", "-C 3", "-A 0", "-B 1 -A 4"}) {
        SCOPED_TRACE(context);
        const auto peer = Output("grep -Hn " + std::string(context) + " needle " +
                                 Quoted(m_strSpread) + " " + Quoted(m_dir.Path() + "/one.txt"));
        ASSERT_TRUE(peer);
        std::vector<std::string> args = {"--format=grep", "-c"};
        std::istringstream words(context);
        for (std::string word; words >> word;)
            args.push_back(word);
        args.insert(args.end(), {"needle", m_strSpread, m_dir.Path() + "/one.txt"});
        const SFindRun ours = Find(m_dir, args);
        EXPECT_EQ(ours.out, *peer);
    }
}

TEST_F(PeersTest, VimgrepGivesTheFirstMatchOfEachLineAsRg) {
    if (!HasProgram("rg"))
        GTEST_SKIP() << "no rg";
    const auto peer = Output("rg --vimgrep --sort path -uu needle " + Quoted(m_dir.Path()));
    ASSERT_TRUE(peer);
    std::vector<std::string> firstOfLine;
    std::set<std::string> seen;
    for (const std::string& line : OutputLines(*peer)) {
        // PATH:LINE:COLUMN: one per match; the first of a line stays.
        const std::size_t col = line.find(':', line.find(':', m_dir.Path().size()) + 1);
        if (seen.insert(line.substr(0, col)).second)
            firstOfLine.push_back(line);
    }
    const SFindRun ours =
        Find(m_dir, {"--format=vimgrep", "-c", "-d", m_dir.Path(), "-s", "needle"});
    EXPECT_EQ(Sorted(OutputLines(ours.out)), Sorted(firstOfLine));
}

TEST_F(PeersTest, JsonMatchesAsRgGivesThem) {
    if (!HasProgram("rg"))
        GTEST_SKIP() << "no rg";
    const auto peer = Output("rg --json --sort path -uu needle " + Quoted(m_dir.Path()));
    ASSERT_TRUE(peer);
    using SMatch = std::tuple<std::string, std::string, unsigned, std::string>;
    // Each match is reduced to path, lines, line number and its submatches as "text@start-end;".
    // Only "match" messages count, and the sort removes walk order.
    const auto matches = [](const std::string& out) {
        std::vector<SMatch> found;
        for (const rapidjson::Document& doc : JsonLines(out)) {
            if (std::string(doc["type"].GetString()) != "match")
                continue;
            const rapidjson::Value& data = doc["data"];
            std::string submatches;
            for (const rapidjson::Value& sub : data["submatches"].GetArray())
                submatches += DataOf(sub["match"]) + "@" + std::to_string(sub["start"].GetUint()) +
                              "-" + std::to_string(sub["end"].GetUint()) + ";";
            found.emplace_back(DataOf(data["path"]), DataOf(data["lines"]),
                               data["line_number"].GetUint(), submatches);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    const SFindRun ours = Find(m_dir, {"--format=json", "-c", "-d", m_dir.Path(), "-s", "needle"});
    EXPECT_EQ(matches(ours.out), matches(*peer));
}

// Case-insensitive searches fold Unicode case as rg -i does.
TEST(PeersUnicode, CaseInsensitiveSearchesFindWhatRgFinds) {
    if (!HasProgram("rg"))
        GTEST_SKIP() << "no rg";
    // The Kelvin sign's bytes are a separate literal because a following 'e' would extend the \x
    // escape. When rg gives no output, no lines are expected. No -c is passed, so both searches
    // ignore case.
    CTempDir dir;
    dir.Write("ru.txt", "Привет, мир\nПРИВЕТ\nпока\n");
    dir.Write("el/gr.txt", "σοφός ΣΟΦΌΣ\nσοφόσ\nάλλο\n");
    dir.Write("de.txt", "Straße\nSTRASSE\nSTRAẞE\n\xe2\x84\xaa"
                        "elvin\nſtar\n");
    dir.Write("tr.txt", "İstanbul\nistanbul\nıstanbul\nÉLAN élan\n");
    for (const char* word : {"привет", "ΣΟΦΌΣ", "straße", "kelvin", "STAR", "istanbul", "élan"}) {
        SCOPED_TRACE(word);
        const auto peer =
            Output("rg -i -n --no-heading -uu -- " + std::string(word) + " " + Quoted(dir.Path()));
        const SFindRun ours = Find(dir, {"--format=grep", "-d", dir.Path(), "-s", word});
        std::vector<std::string> expected = peer ? OutputLines(*peer) : std::vector<std::string>{};
        std::vector<std::string> got = OutputLines(ours.out);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

} // namespace
