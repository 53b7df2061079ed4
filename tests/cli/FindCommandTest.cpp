/*
 * Tests of RunFindCommand, the in-process entry of lorvane-find, checking exit codes and the exact
 * text on standard output and standard error. Each test writes its files into a fresh CTempDir and
 * runs the command through Find, which passes that folder as the current directory and catches
 * both streams in temporary files. Header rebuilds the banner that starts every listing, so most
 * tests compare whole outputs rather than fragments. Tests that raise SIGINT install the handler
 * before the run and clear the interrupt after it.
 */
#include "cli/FindCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/ConsoleSignals.h"

#include "TempDir.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// rewind moves back to the start after the command's writes. Reading then runs in 4096-byte chunks
// until fread returns 0, so a stream nothing was written to gives an empty string.
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    return text;
}

// One run's exit code and the two texts it wrote.
struct SResult {
    int nExit;
    std::string out;
    std::string err;
};

class FindCommandTest : public ::testing::Test {
  protected:
    // The temp folder is the current directory, so relative file arguments and -o names resolve
    // inside it. A test that writes lorvane.ini there changes the preferences of every later Find
    // in that test.
    SResult Find(std::vector<std::string> args) {
        // Preferences come from a settings file of the test's own.
        args.insert(args.begin(), "--ini=" + m_dir.Path() + "/lorvane.ini");
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        int rc = RunFindCommand(args, m_dir.Path(), out, err);
        // Both texts are read before fclose, because a tmpfile stream is removed when it is
        // closed.
        SResult result{rc, ReadAll(out), ReadAll(err)};
        std::fclose(out);
        std::fclose(err);
        return result;
    }
    // Builds 40 spaces and the title, then three lines indented by 20 spaces (the Lorvane and the
    // two options), then a line holding one space. Header("abc") ends "...Match Case Option -> NOT
    // Selected\n \n". Runs with -W or -E add an option line that Header does not build, so those
    // tests search for it or splice it in.
    static std::string Header(const std::string& lorvane, bool bWhole = false, bool bCase = false) {
        std::string indent(20, ' ');
        return std::string(40, ' ') + "** Lorvane for Linux **\n" + indent + "Lorvane -> " +
               lorvane + "\n" + indent +
               (bWhole ? "Whole Word Option -> Selected\n"
                       : "Whole Word Option -> NOT Selected\n") +
               indent +
               (bCase ? "Match Case Option -> Selected\n" : "Match Case Option -> NOT Selected\n") +
               " \n";
    }

    // Fresh for each test, so files and the settings file never carry over between tests.
    CTempDir m_dir;
};

TEST_F(FindCommandTest, ListsHitsOfLfAndCrLfFilesAlike) {
    std::string crlf = m_dir.Write("crlf.txt", "abc\r\nxabcx\r\nno\r\nabc");
    std::string lf = m_dir.Write("lf.txt", "a\n\n\nabc\n");
    std::string none = m_dir.Write("none.txt", "\n");
    SResult r = Find({"abc", "crlf.txt", "lf.txt", "none.txt"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_EQ(r.out, Header("abc") + "     File --- " + crlf +
                         "\n00001  abc\n00002  xabcx\n00004  abc\n \n" + "     File --- " + lf +
                         "\n00004  abc\n \n \n" +
                         "Didn't find a match or had a problem with the following files:\n" +
                         "     1) --- " + none + " ... No match Found!\n \n");
    EXPECT_EQ(r.err, "");
}

TEST_F(FindCommandTest, MultiLineLorvaneListsEachLineOfTheHit) {
    std::string f = m_dir.Write("m.txt", "xx abc\r\ndef yy\r\nzz abc\r\ndef\r\n");
    SResult r = Find({"-c", "abc\\r\\ndef", f});
    EXPECT_EQ(r.out, Header("abc\\r\\ndef", false, true) + "     File --- " + f +
                         "\n00001  xx abc\n00002  def yy\n00003  zz abc\n00004  def\n \n");
}

TEST_F(FindCommandTest, LorvaneEndingWithALineEndListsOnlyItsLine) {
    std::string f = m_dir.Write("e.txt", "x\r\ny\r\nabc\r\nz\r\n");
    SResult r = Find({"abc\\r\\n", f});
    EXPECT_EQ(r.out, Header("abc\\r\\n") + "     File --- " + f + "\n00003  abc\n \n");
}

// Thirty files spread over d0..d3. Every n with n % 3 == 0 holds only "none"; the rest hold a line
// of n*10 x's ending " abc" and an "abc" line. The single-thread listing is the reference, and 2
// and 4 threads must reproduce it byte for byte, whatever order the readers finish in.
TEST_F(FindCommandTest, AnyNumberOfReaderThreadsGivesTheSameListing) {
    for (int n = 0; n < 30; ++n)
        m_dir.Write("d" + std::to_string(n % 4) + "/f" + std::to_string(n) + ".txt",
                    n % 3 == 0 ? "none\n" : std::string(n * 10, 'x') + " abc\nabc\n");
    // The NUL byte makes bin.dat a file that is reported as not text.
    m_dir.Write("bin.dat", std::string("abc\0\n", 5));
    m_dir.Write("a.exe", "abc\n");
    const std::string alone = Find({"-j", "1", "-d", m_dir.Path(), "-s", "abc"}).out;
    EXPECT_NE(alone.find("bin.dat ... Is NOT a text file!"), std::string::npos);
    for (const char* threads : {"2", "4"})
        EXPECT_EQ(Find({"-j", threads, "-d", m_dir.Path(), "-s", "abc"}).out, alone) << threads;
}

// With -t 3 the tab becomes three spaces after the two-space separator, giving five spaces before
// abc. With no -t, ExpandTab=1 in the settings file gives one space, so three spaces in all.
TEST_F(FindCommandTest, TabsBecomeTheChosenNumberOfSpaces) {
    std::string f = m_dir.Write("t.txt", "\tabc\n");
    EXPECT_EQ(Find({"-t", "3", "abc", f}).out,
              Header("abc") + "     File --- " + f + "\n00001     abc\n \n");
    m_dir.Write("lorvane.ini", "[Preferences]\r\nExpandTab=1\r\n");
    EXPECT_EQ(Find({"abc", f}).out, Header("abc") + "     File --- " + f + "\n00001   abc\n \n");
}

TEST_F(FindCommandTest, WholeWordNeedsASpaceOnEachSide) {
    std::string f = m_dir.Write("w.txt", "cat\na cat b\nconcat x\n");
    SResult r = Find({"-w", "cat", f});
    EXPECT_EQ(r.out, Header("cat", true) + "     File --- " + f + "\n00002  a cat b\n \n");
}

// The dot, the dot-dot and the double slash are all resolved, and the path is shown as absolute
// under the current directory.
TEST_F(FindCommandTest, FileArgumentsAreMadeAbsoluteAndNormalised) {
    m_dir.Write("sub/a.txt", "abc\n");
    SResult r = Find({"abc", "./sub/../sub//a.txt"});
    EXPECT_NE(r.out.find("     File --- " + m_dir.Path() + "/sub/a.txt\n"), std::string::npos);
}

// After "--", "-x" is the Lorvane, not the -x option, which would otherwise fail with "-x needs
// -d".
TEST_F(FindCommandTest, DoubleDashLetsALorvaneBeginWithADash) {
    std::string f = m_dir.Write("d.txt", "a -x b\n");
    SResult r = Find({"--", "-x", f});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_NE(r.out.find("00001  a -x b"), std::string::npos);
}

// A run with no file at all also exits with 1 and prints the banner followed by "No Files on
// List!!".
TEST_F(FindCommandTest, RunWithoutAHitExitsWithOne) {
    std::string f = m_dir.Write("n.txt", "nothing\n");
    EXPECT_EQ(Find({"abc", f}).nExit, 1);
    SResult none = Find({"abc"});
    EXPECT_EQ(none.nExit, 1);
    EXPECT_EQ(none.out, Header("abc") + "No Files on List!!\n");
}

// Every case must exit with 2, name its message on standard error and write nothing to standard
// output, not even the banner. An empty Lorvane and a missing Lorvane give different messages.
// Non-numeric -t and -j values get the same range message as out-of-range numbers.
TEST_F(FindCommandTest, RefusesBadCommandLinesWithExitTwo) {
    struct SCase {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{""}, "You must specify a Lorvane!"},
        {{}, "missing LORVANE"},
        {{"-t", "0", "x"}, "-t needs a number from 1 to 24"},
        {{"-t", "25", "x"}, "-t needs a number from 1 to 24"},
        {{"--expand-tab=abc", "x"}, "-t needs a number from 1 to 24"},
        {{"-j", "0", "x"}, "-j needs a number from 1 to 64"},
        {{"--threads=65", "x"}, "-j needs a number from 1 to 64"},
        {{"-j", "two", "x"}, "-j needs a number from 1 to 64"},
        {{"-w", "-W", "x"}, "-w cannot be combined with -W or -E"},
        {{"-W", "-E", "x"}, "-W and -E cannot be combined"},
        {{"-u", "x"}, "-u needs -E"},
        {{"-P", "-w", "x"}, "-w cannot be combined with -P"},
        {{"--pcre", "-W", "x"}, "-W and -P cannot be combined"},
        {{"-E", "-P", "-u", "x"}, "-u has no meaning with -P"},
        {{"-s", "x"}, "-s needs -d"},
        {{"-f", "*.c", "x"}, "-f needs -d"},
        {{"-x", "build/", "x"}, "-x needs -d"},
        {{"--git-ignore", "x"}, "--git-ignore needs -d"},
        {{"--hidden", "x"}, "--hidden needs -d"},
        {{"-d", "", "x"}, "Start directory may NOT be empty!"},
        {{"-d", "/tmp", "-f", "", "x"}, "Must define a file filter!"},
        {{"--bogus", "x"}, "unknown option '--bogus'"},
        {{"-Z", "x"}, "unknown option '-Z'"},
        {{"x", "-t"}, "needs a value"},
    };
    // The message is streamed into each expectation so a failure names its case.
    for (const SCase& c : cases) {
        SResult r = Find(c.args);
        EXPECT_EQ(r.nExit, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.message;
    }
}

// The -o name is relative, so the file lands in the temp folder. Each LF of the expected listing
// becomes CR LF in the file.
TEST_F(FindCommandTest, OutputFileGetsCrLfLinesAndStdoutNothing) {
    std::string f = m_dir.Write("a.txt", "abc\n");
    SResult r = Find({"-o", "listing.txt", "abc", f});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_EQ(r.out, "");
    std::FILE* saved = std::fopen((m_dir.Path() + "/listing.txt").c_str(), "rb");
    ASSERT_NE(saved, nullptr);
    std::string text = ReadAll(saved);
    std::fclose(saved);
    std::string expected = Header("abc") + "     File --- " + f + "\n00001  abc\n \n";
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(text, crlf);
}

// The folder path does not exist, so the file cannot be created and the run exits with 2.
TEST_F(FindCommandTest, UnwritableOutputFileExitsWithTwo) {
    std::string f = m_dir.Write("a.txt", "abc\n");
    SResult r = Find({"-o", "no/such/folder/listing.txt", "abc", f});
    EXPECT_EQ(r.nExit, 2);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
}

// SIGINT is raised before the run, so the interrupt is already pending when the search starts.
// Only a.txt's File line is printed, then the abort line; b.txt never appears, and the exit code
// is 130.
TEST_F(FindCommandTest, InterruptAbortsTheRunAndExitsWith130) {
    std::string a = m_dir.Write("a.txt", "abc\n");
    std::string b = m_dir.Write("b.txt", "abc\n");
    // Without the handler, raising SIGINT would run the default action and end the test process.
    CConsoleSignals::InstallInterruptHandler();
    std::raise(SIGINT);
    SResult r = Find({"abc", a, b});
    // Cleared so later runs in this process are not aborted.
    CConsoleSignals::ClearInterrupt();
    EXPECT_EQ(r.nExit, 130);
    EXPECT_EQ(r.out, Header("abc") + "     File --- " + a +
                         "\n     *** Find Operation Aborted by customer! ***\n");
}

// File arguments are listed before the walk's files. With -s, tree/top.c comes before
// tree/sub/deep.c, and skip.txt fails the *.c filter. Without -s the walk stays at the top of
// tree.
TEST_F(FindCommandTest, DirectoryModeSearchesTheWalksFilesAfterTheFileArguments) {
    std::string first = m_dir.Write("first.log", "abc\n");
    std::string top = m_dir.Write("tree/top.c", "abc\n");
    std::string deep = m_dir.Write("tree/sub/deep.c", "abc\n");
    m_dir.Write("tree/skip.txt", "abc\n");
    SResult r = Find({"abc", "first.log", "-d", "tree", "-f", "*.c", "-s"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_EQ(r.out, Header("abc") + "     File --- " + first + "\n00001  abc\n \n" +
                         "     File --- " + top + "\n00001  abc\n \n" + "     File --- " + deep +
                         "\n00001  abc\n \n");
    SResult flat = Find({"abc", "-d", "tree", "-f", "*.c"});
    EXPECT_EQ(flat.out.find(deep), std::string::npos);
    SResult empty = Find({"abc", "-d", "tree", "-f", "*.none"});
    EXPECT_EQ(empty.nExit, 1);
    EXPECT_EQ(empty.out, Header("abc") + "No Files on List!!\n");
}

// In the final run, build is no longer excluded, so b.c is searched. a.min.c is the one file left
// out, and node_modules and the hidden .cache are the two folders. That is the count named on
// standard error when nothing is found.
TEST_F(FindCommandTest, ExclusionsAndHiddenFoldersShapeTheWalkAndAreToldWhenNothingIsFound) {
    const std::string kept = m_dir.Write("tree/src/a.c", "abc\n");
    m_dir.Write("tree/node_modules/m.c", "abc\n");
    m_dir.Write("tree/src/a.min.c", "abc\n");
    m_dir.Write("tree/build/b.c", "abc\n");
    const std::string hidden = m_dir.Write("tree/.cache/h.c", "abc\n");
    // -x may be given again; its lists add up.
    SResult r = Find({"abc", "-d", "tree", "-s", "-x", "node_modules;*.min.c", "--exclude=build/"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_EQ(r.out, Header("abc") + "     File --- " + kept + "\n00001  abc\n \n");
    EXPECT_EQ(r.err, ""); // a hit: nothing to say about what was left out
    SResult withHidden =
        Find({"abc", "-d", "tree", "-s", "-x", "node_modules,build/,*.min.c", "--hidden"});
    EXPECT_NE(withHidden.out.find(hidden), std::string::npos);
    SResult none = Find({"zzz", "-d", "tree", "-s", "-x", "node_modules;*.min.c"});
    EXPECT_EQ(none.nExit, 1);
    EXPECT_EQ(none.err, "lorvane-find: no match; 1 file and 2 folders were left out by the "
                        "exclusions, Git's ignore rules and hidden folders\n");
}

// --no-misses: the same hits, no "No match Found!" line, the other failures
// kept and numbered 1..n; a "ListMisses" of the settings file does not
// change a script's listing.
TEST_F(FindCommandTest, NoMissesLeavesOutOnlyTheFilesWithoutAMatch) {
    const std::string none1 = m_dir.Write("a.txt", "nothing\n");
    const std::string hit = m_dir.Write("b.txt", "x abc\n");
    const std::string none2 = m_dir.Write("c.txt", "none\n");
    const std::string refused = m_dir.Write("d.exe", "abc\n");
    const std::string missing = m_dir.Path() + "/missing.txt";
    const std::vector<std::string> files = {"a.txt", "b.txt", "c.txt", "d.exe", "missing.txt"};
    const std::string hits = Header("abc") + "     File --- " + hit + "\n00001  x abc\n \n";
    const std::string title = " \nDidn't find a match or had a problem with the following files:\n";
    std::vector<std::string> args = {"abc"};
    args.insert(args.end(), files.begin(), files.end());
    // The default listing numbers every failure in argument order. The two misses come first, then
    // the refused .exe and the file that cannot be opened.
    SResult listed = Find(args);
    EXPECT_EQ(listed.out, hits + title + "     1) --- " + none1 + " ... No match Found!\n" +
                              "     2) --- " + none2 + " ... No match Found!\n" + "     3) --- " +
                              refused + " ... Couldn't Search file\n" + "     4) --- " + missing +
                              " ... Couldn't Open this file\n \n");
    // --no-misses goes at the front, and the exit stays 0 because b.txt has a hit. Renumbering
    // gives the refused and missing files 1) and 2), with one reader thread and with four.
    args.insert(args.begin(), "--no-misses");
    const std::string unlisted = hits + title + "     1) --- " + refused +
                                 " ... Couldn't Search file\n" + "     2) --- " + missing +
                                 " ... Couldn't Open this file\n \n";
    for (const char* threads : {"1", "4"}) {
        std::vector<std::string> withThreads = args;
        withThreads.insert(withThreads.begin(), {"-j", threads});
        SResult r = Find(withThreads);
        EXPECT_EQ(r.nExit, 0) << threads;
        EXPECT_EQ(r.out, unlisted) << threads;
    }
    m_dir.Write("lorvane.ini", "[Preferences]\r\nListMisses=0\r\n");
    // This run omits --no-misses, and even with ListMisses=0 in the settings file the miss is
    // still listed.
    EXPECT_NE(Find({"abc", "a.txt", "b.txt"}).out.find(none1 + " ... No match Found!"),
              std::string::npos);
}

TEST_F(FindCommandTest, WildCardsAndRegularExpressionsFindTheirLines) {
    std::string f = m_dir.Write("m.txt", "abc\r\na-c\r\nac\r\ncats\r\ndog\r\n");
    SResult wild = Find({"-W", "a?c", f});
    EXPECT_EQ(wild.nExit, 0);
    EXPECT_NE(wild.out.find(std::string(20, ' ') + "* and ? are Wild Cards -> Selected\n"),
              std::string::npos);
    EXPECT_NE(wild.out.find("00001  abc\n00002  a-c\n \n"), std::string::npos);
    SResult regex = Find({"-E", "(cat|dog)s?$", f});
    EXPECT_NE(regex.out.find(std::string(20, ' ') + "Regular Expression -> Selected\n"),
              std::string::npos);
    EXPECT_NE(regex.out.find("00004  cats\n00005  dog\n \n"), std::string::npos);
    std::string unix = m_dir.Write("u.txt", "abc\nabcd\n");
    EXPECT_EQ(Find({"-E", "abc$", unix}).nExit, 1);
    EXPECT_NE(Find({"-E", "-u", "abc$", unix}).out.find("00001  abc\n \n"), std::string::npos);
}

// Each refused pattern exits with 2 and prints nothing on standard output. -P errors give the
// character offset that PCRE reports. The last case names a missing file, yet the pattern error is
// what gets reported.
TEST_F(FindCommandTest, RefusedLorvaneGivesTheCheckMessage) {
    struct SCase {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-W", "*"}, "Wild Card can NOT be only character in Lorvane"},
        {{"-W", "?"}, "Wild Card can NOT be only character in Lorvane"},
        {{"-E", "()"}, "Empty groups are NOT allowed!"},
        {{"-E", "(a"}, "Unmatched group parenthesis!"},
        {{"-E", "[[a]]"}, "Nested sets are NOT supported!"},
        {{"-P", "(a"},
         "lorvane-find: Perl-compatible pattern error at offset 2: missing closing "
         "parenthesis\n"},
        {{"--pcre", "a{2,1}", "missing.txt"},
         "lorvane-find: Perl-compatible pattern error at offset 5: numbers out of order in {} "
         "quantifier\n"},
    };
    for (const SCase& c : cases) {
        SResult r = Find(c.args);
        EXPECT_EQ(r.nExit, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Find({"*", m_dir.Write("star.txt", "a * b\n")}).nExit,
              0); // "*" is ordinary without -W
}

// Fifty-six "[a]" sets are one past the limit of 55. Standard error splits the message over two
// lines, while the listing puts it on one line with two spaces. The expected listing takes Header
// without its final " \n" (two characters) and inserts the Regular Expression line before the
// blank line.
TEST_F(FindCommandTest, ElementLimitKeepsTheListingLineAndExitsWithTwo) {
    std::string f = m_dir.Write("a.txt", "abc\n");
    std::string sets;
    for (int i = 0; i < 56; ++i)
        sets += "[a]";
    SResult r = Find({"-E", sets, f});
    EXPECT_EQ(r.nExit, 2);
    EXPECT_NE(r.err.find("Maximum of 55 Group/Set expressions reached.\nCan't continue!!"),
              std::string::npos);
    EXPECT_EQ(r.out, Header(sets).substr(0, Header(sets).size() - 2) + std::string(20, ' ') +
                         "Regular Expression -> Selected\n \n" +
                         "Maximum of 55 Group/Set expressions reached.  Can't continue!!\n");
}

// A start directory that cannot be listed is named on standard error with
// the system's reason, as other tools name a path they cannot read.
TEST_F(FindCommandTest, StartDirectoryThatCannotBeListedIsNamedOnStderr) {
    // The messages carry the system's texts for a missing path and for a file given as a folder.
    // Each run still exits with 1 and writes "No Files on List!!" along with the reason on
    // standard output.
    const std::string file = m_dir.Write("plain.txt", "x\n");
    struct {
        std::string strDir;
        std::string strErr;
    } cases[] = {
        {m_dir.Path() + "/missing",
         "lorvane-find: " + m_dir.Path() + "/missing: No such file or directory\n"},
        {file, "lorvane-find: " + file + ": Not a directory\n"},
    };
    for (const auto& c : cases) {
        SResult r = Find({"-d", c.strDir, "x"});
        EXPECT_EQ(r.nExit, 1);
        EXPECT_EQ(r.err, c.strErr);
        EXPECT_NE(r.out.find("No Files on List!!\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" ... Couldn't Search this directory: "), std::string::npos) << r.out;
    }
}

// 130000 hit lines would exceed the 128,000-line listing limit. The run still exits with 0 because
// there were hits, and both streams say the listing was cut.
TEST_F(FindCommandTest, RunCutByTheLineLimitSaysSoOnStderr) {
    std::string text;
    for (int i = 0; i < 130000; ++i)
        text += "x\n";
    SResult r = Find({"-q", "x", m_dir.Write("many.txt", text)});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_EQ(r.err, "lorvane-find: The listing reached 128,000 lines: the search stopped before "
                     "the end of the file list.\n");
    EXPECT_TRUE(r.out.ends_with("**** Application line limit reached! ****\n"));
}

// rfind with position 0 checks that standard error starts with the message. The second check
// confirms the empty name was not joined to the current directory.
TEST_F(FindCommandTest, EmptyOutputFileNameIsNamedAsGiven) {
    SResult r = Find({"-o", "", "x", m_dir.Write("a.txt", "x\n")});
    EXPECT_EQ(r.nExit, 2);
    EXPECT_EQ(r.err.rfind("lorvane-find: -o needs a file name, not ''\n", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find(m_dir.Path()), std::string::npos) << r.err;
}

// Both exit with 0 and write to standard output; the version text starts with the program name and
// a space.
TEST_F(FindCommandTest, HelpAndVersionGoToStdout) {
    SResult help = Find({"--help"});
    EXPECT_EQ(help.nExit, 0);
    EXPECT_NE(help.out.find("Usage: lorvane-find"), std::string::npos);
    SResult version = Find({"--version"});
    EXPECT_EQ(version.nExit, 0);
    EXPECT_EQ(version.out.rfind("lorvane-find ", 0), 0u);
}

} // namespace
