/*
 * Drives CSearchRun::RunSearch end to end over files in a temporary directory, with a
 * CRecordingHost standing in for the window. Each test checks the listing lines stored in the
 * document and the summary RunSearch returns. It also checks what the host recorded: status panes
 * and writes, messages, pumps, wait-cursor changes and list calls. The fixture owns one document,
 * host and run. Run sets the find string and file list, runs, and hands back the listing as
 * strings. Header builds the five lines every listing starts with, and option lines are inserted
 * before its closing blank. Host hooks such as m_onPump let a test stop the run or throw at a
 * chosen point.
 */
#include "search/SearchRun.h"

#include "RecordingHost.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace {

// The title is indented by 40 blanks; every option line in the header is indented by the 20 of
// kIndent.
const std::string kTitle = std::string(40, ' ') + "** Lorvane for Linux **";
const std::string kIndent(20, ' ');

// Title, find string, whole-word line, match-case line and a closing blank. Wild cards, regular
// expressions and the Perl-compatible option each add one line before that blank, which is why
// tests insert at end() - 1 and expect six header lines.
std::vector<std::string> Header(const std::string& lorvane, bool bWhole = false,
                                bool bCase = false) {
    return {
        kTitle, kIndent + "Lorvane -> " + lorvane,
        kIndent + (bWhole ? "Whole Word Option -> Selected" : "Whole Word Option -> NOT Selected"),
        kIndent + (bCase ? "Match Case Option -> Selected" : "Match Case Option -> NOT Selected"),
        " "};
}

// The left operand is taken by value and extended, so expected listings can be written as sums
// without changing either vector.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SearchRunTest : public ::testing::Test {
  protected:
    // Moves the files into the fixture's criteria and keeps the summary in m_summary for later
    // checks, then returns the listing lines.
    std::vector<std::string> Run(const std::string& lorvane, std::vector<std::string> files) {
        m_doc.m_criteria.m_strFindString = lorvane;
        m_doc.m_criteria.m_arrSearchFiles = std::move(files);
        m_summary = m_run.RunSearch();
        return Listing();
    }
    // Reads the listing by index up to Lines().Count(), so it sees exactly the lines stored,
    // including any limit or abort note.
    std::vector<std::string> Listing() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < m_doc.m_listing.Lines().Count(); ++i)
            lines.emplace_back(m_doc.m_listing.Line(i));
        return lines;
    }

    CTempDir m_dir;
    CLorvaneDoc m_doc;
    CRecordingHost m_host;
    // Declared after m_doc and m_host, so both exist when the run is built with references to
    // them; members are built in declaration order.
    CSearchRun m_run{m_doc, m_host};
    SRunSummary m_summary;
};

// Hits are listed as a five-digit line number and two blanks, and each file section ends with a
// blank. Then come a blank, the failure heading and the failures, numbered from 1. b.txt failed
// for no match and c.exe was refused by its name. The summary's last path is the files' directory,
// and the panes go back to "Ready", "" and "".
TEST_F(SearchRunTest, StoresFileSectionsThenNumberedFailures) {
    std::string a = m_dir.Write("a.txt", "one cat\nno\nCAT two\n");
    std::string b = m_dir.Write("b.txt", "nothing\n");
    std::string c = m_dir.Write("c.exe", "cat\n");
    m_doc.m_criteria.m_bMatchCase = false;
    auto listing = Run("cat", {a, b, c});
    auto expected =
        Header("cat") +
        std::vector<std::string>{"     File --- " + a,
                                 "00001  one cat",
                                 "00003  CAT two",
                                 " ",
                                 " ",
                                 "Didn't find a match or had a problem with the following files:",
                                 "     1) --- " + b + " ... No match Found!",
                                 "     2) --- " + c + " ... Couldn't Search file",
                                 " "};
    EXPECT_EQ(listing, expected);
    EXPECT_EQ(m_doc.m_listing.LineCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(m_summary.strLastPath, m_dir.Path());
    EXPECT_EQ(m_host.m_arrPanes[0], "Ready");
    EXPECT_EQ(m_host.m_arrPanes[1], "");
    EXPECT_EQ(m_host.m_arrPanes[2], "");
    EXPECT_FALSE(m_doc.IsSearching());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(SearchRunTest, AllFilesMatchedEndsWithLastBlankLine) {
    std::string a = m_dir.Write("a.txt", "cat\n");
    std::string b = m_dir.Write("b.txt", "x\r\ncat\r\n");
    auto listing = Run("cat", {a, b});
    auto expected =
        Header("cat") + std::vector<std::string>{"     File --- " + a, "00001  cat", " ",
                                                 "     File --- " + b, "00002  cat", " "};
    EXPECT_EQ(listing, expected);
}

// Each case builds its own document, host and run, so the fixture's state is not reused between
// cases. With no files the header is followed only by "No Files on List!!".
TEST_F(SearchRunTest, HeaderShowsOptionsAndCountsItsLines) {
    struct SCase {
        bool bWildCards, bRegExp, bPcre;
        std::vector<std::string> extra;
        int nHeaderLines;
    };
    for (const SCase& c :
         {SCase{true, false, false, {kIndent + "* and ? are Wild Cards -> Selected"}, 6},
          SCase{false, true, false, {kIndent + "Regular Expression -> Selected"}, 6},
          SCase{false,
                true,
                true,
                {kIndent + "Perl-Compatible Regular Expression -> Selected"},
                6}}) {
        CLorvaneDoc doc;
        CRecordingHost host;
        CSearchRun run(doc, host);
        doc.m_criteria.m_strFindString = "x";
        doc.m_criteria.m_bWholeWord = true;
        doc.m_criteria.m_bMatchCase = true;
        doc.m_criteria.m_bWildCards = c.bWildCards;
        doc.m_criteria.m_bRegExp = c.bRegExp;
        doc.m_criteria.m_bPcre = c.bPcre;
        const SRunSummary summary = run.RunSearch();
        std::vector<std::string> expected = Header("x", true, true);
        // The option line goes just before the header's closing blank, giving the six header lines
        // each case expects.
        expected.insert(expected.end() - 1, c.extra.begin(), c.extra.end());
        expected.push_back("No Files on List!!");
        std::vector<std::string> listing;
        for (std::size_t i = 0; i < doc.m_listing.Lines().Count(); ++i)
            listing.emplace_back(doc.m_listing.Line(i));
        EXPECT_EQ(listing, expected);
        EXPECT_EQ(summary.nHeaderLines, c.nHeaderLines);
    }
}

// Kept here: 20 blanks plus the 11 characters of "Lorvane -> " plus 400 q's makes 431 characters,
// and the test expects only the first 259 to be stored.
TEST_F(SearchRunTest, LongLorvaneLineIsCutTo259Characters) {
    std::string lorvane(400, 'q');
    auto listing = Run(lorvane, {});
    ASSERT_GE(listing.size(), 2u);
    EXPECT_EQ(listing[1].size(), 259u);
    EXPECT_EQ(listing[1], (kIndent + "Lorvane -> " + lorvane).substr(0, 259));
}

// An empty list writes no status text at all, and the document ends neither searching nor
// modified.
TEST_F(SearchRunTest, EmptyListEndsWithNoFilesAndLeavesStatusAlone) {
    auto listing = Run("x", {});
    EXPECT_EQ(listing, Header("x") + std::vector<std::string>{"No Files on List!!"});
    EXPECT_TRUE(m_host.m_arrStatusWrites.empty());
    EXPECT_FALSE(m_doc.IsSearching());
    EXPECT_FALSE(m_doc.IsModified());
}

// A cancelled start-directory dialog ends the run as Aborted before any file is read, and leaves
// the summary's last path empty.
TEST_F(SearchRunTest, CancelledStartDirectoryDialogEndsTheRun) {
    m_doc.m_criteria.m_bSelectFiles = false;
    m_doc.m_criteria.m_bStartDirCancelled = true;
    auto listing = Run("x", {});
    EXPECT_EQ(listing, Header("x") + std::vector<std::string>{
                                         "Customer Canceled!!  No Directories Searched"});
    EXPECT_EQ(m_summary.eEnd, ERunEnd::Aborted);
    EXPECT_EQ(m_summary.strLastPath, "");
}

TEST_F(SearchRunTest, DirectoryRunWalksTheGivenStartDirectory) {
    const std::string a = m_dir.Write("sub/a.txt", "x\n");
    m_dir.Write("sub/b.c", "x\n");
    m_doc.m_criteria.m_bSelectFiles = false;
    // The "*.txt" filter is expected to keep sub/b.c out, while sub/a.txt, one level below the
    // start directory, is found and listed.
    m_doc.m_criteria.m_startDir = SStartDir{m_dir.Path(), "*.txt", true, "", false, false};
    auto listing = Run("x", {});
    const std::vector<std::string> hits = {"     File --- " + a, "00001  x", " "};
    EXPECT_EQ(listing, Header("x") + hits);
    // A directory search's path is remembered by the front end that asked.
    EXPECT_EQ(m_summary.strLastPath, "");
}

// The file does not exist, yet its directory is still expected as the last path, so the path is
// taken from the name alone; a file in the root gives "/" and not an empty string.
TEST_F(SearchRunTest, FileInTheRootGivesTheRootAsLastPath) {
    Run("x", {"/lorvane-no-such-file"});
    EXPECT_EQ(m_summary.strLastPath, "/");
}

// The hook asks for a stop once pane 0 names b.txt. b.txt holds no match, yet the test expects its
// file line and then the abort line, with c.txt never reached.
TEST_F(SearchRunTest, AbortDuringAFileStoresItsFileLineAndTheAbortLine) {
    std::string a = m_dir.Write("a.txt", "cat\n");
    std::string b = m_dir.Write("b.txt", "dog\n");
    std::string c = m_dir.Write("c.txt", "cat\n");
    bool bSearchingSeen = false;
    m_host.m_onPump = [&] {
        if (m_host.m_arrPanes[0] == "Searching -> b.txt") {
            bSearchingSeen = m_doc.IsSearching() && m_doc.IsModified();
            m_host.m_bStopAsked = true;
        }
    };
    auto listing = Run("cat", {a, b, c});
    EXPECT_TRUE(bSearchingSeen);
    auto expected =
        Header("cat") +
        std::vector<std::string>{"     File --- " + a, "00001  cat", " ", "     File --- " + b,
                                 "     *** Find Operation Aborted by customer! ***"};
    EXPECT_EQ(listing, expected);
    // The failure for the file in progress is kept in Failures(), but the aborted run writes no
    // failure block.
    EXPECT_EQ(m_doc.m_listing.Failures().size(), 1u); // kept, but not listed
    EXPECT_FALSE(m_doc.IsSearching());
    EXPECT_EQ(m_summary.eEnd, ERunEnd::Aborted);
}

// Status writes are recorded as pane index, colon and text. Progress counts files already
// finished, so the first file shows "0 out of 3".
TEST_F(SearchRunTest, ProgressCountsFilesAlreadyDone) {
    std::vector<std::string> files = {m_dir.Write("1.txt", "a\n"), m_dir.Write("2.txt", "a\n"),
                                      m_dir.Write("3.txt", "a\n")};
    Run("zzz", files);
    std::vector<std::string> first(m_host.m_arrStatusWrites.begin(),
                                   m_host.m_arrStatusWrites.begin() + 3);
    EXPECT_EQ(first, (std::vector<std::string>{"0:Searching -> 1.txt", "1:File 0 %processed",
                                               "2:0 out of 3 searched"}));
}

// A file named "Ready" must not be taken for the run's end: the run still searches z.txt, and only
// the last three writes reset the panes.
TEST_F(SearchRunTest, FileNamedReadyIsSearchedLikeAnyOtherAndTheRunEndsWithReady) {
    std::vector<std::string> files = {m_dir.Write("Ready", "a needle\n"),
                                      m_dir.Write("z.txt", "x\n")};
    Run("needle", files);
    const auto& writes = m_host.m_arrStatusWrites;
    const std::vector<std::string> first(writes.begin(), writes.begin() + 3);
    EXPECT_EQ(first, (std::vector<std::string>{"0:Searching -> Ready", "1:File 0 %processed",
                                               "2:0 out of 2 searched"}));
    const std::vector<std::string> last(writes.end() - 3, writes.end());
    EXPECT_EQ(last, (std::vector<std::string>{"0:Ready", "1:", "2:"}));
    // The second file was searched after the one named Ready.
    EXPECT_NE(std::find(writes.begin(), writes.end(), "0:Searching -> z.txt"), writes.end());
}

TEST_F(SearchRunTest, NamesWithControlBytesCannotForgeListingLines) {
    struct SCase {
        std::string strName;  // the file's name
        std::string strShown; // as its listing lines show it
    };
    const std::vector<SCase> cases = {
        {"x\n00042  injected", "x\\n00042  injected"},
        {"cr\rhere", "cr\\rhere"},
        {"esc\x1b[2J", "esc\\x1b[2J"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        // Drawn as it is, "evil" RLO "txt.sh" reads "evilhs.txt".
        {"evil\xe2\x80\xaetxt.sh", "evil\\u202etxt.sh"},
        {"c1\xc2\x85next", "c1\\u0085next"},
        {"sep\xe2\x80\xa8line", "sep\\u2028line"},
    };
    std::vector<std::string> files;
    for (const SCase& c : cases)
        files.push_back(m_dir.Write(c.strName, "a needle\n"));
    // This file holds no match, so its escaped name has to appear in the failure line as well.
    files.push_back(m_dir.Write("none\n00001  fake", "nothing\n"));
    Run("needle", files);
    std::vector<std::string> expected = Header("needle");
    for (const SCase& c : cases)
        expected.insert(expected.end(), {"     File --- " + m_dir.Path() + "/" + c.strShown,
                                         "00001  a needle", " "});
    expected.insert(expected.end(),
                    {" ", "Didn't find a match or had a problem with the following files:",
                     "     1) --- " + m_dir.Path() + "/none\\n00001  fake ... No match Found!",
                     " "});
    EXPECT_EQ(Listing(), expected);
    // The status bar (and lorvane-find's progress line) gets no control byte.
    for (const std::string& write : m_host.m_arrStatusWrites) {
        EXPECT_EQ(write.find_first_of("\n\r\x1b\x7f"), std::string::npos) << write;
        EXPECT_EQ(write.find("\xe2\x80\xae"), std::string::npos) << write;
    }
}

// The find string goes through the same escaping in the header, so an escape sequence typed into
// it reaches the listing as visible text.
TEST_F(SearchRunTest, ControlBytesOfTheLorvaneAreShownEscapedInTheHeader) {
    std::string a = m_dir.Write("a.txt", "x\n");
    auto listing = Run("\x1b]0;title\x07\nx", {a});
    EXPECT_EQ(listing[1], kIndent + "Lorvane -> \\x1b]0;title\\x07\\nx");
}

// A frame of 8 lines: the listing holds 13 lines (header 5, file line, 6 hits, blank), but the
// host is told to list only indices 0 to 7.
TEST_F(SearchRunTest, OnlyTheFirstDisplayFrameReachesTheList) {
    m_host.m_nFrameSize = 8;
    std::string a = m_dir.Write("a.txt", std::string("x\nx\nx\nx\nx\nx\n"));
    Run("x", {a});
    EXPECT_EQ(m_doc.m_listing.LineCount(), 5 + 1 + 6 + 1);
    ASSERT_EQ(m_host.m_arrListed.size(), 8u);
    EXPECT_EQ(m_host.m_arrListed.back(), 7);
}

// The prefix "00001  " is 7 characters and the line is 151, so the longest line is 158. The second
// run has no files, and the test expects 90 for it.
TEST_F(SearchRunTest, MaxLineLengthCoversHeaderAndLongestLine) {
    std::string a = m_dir.Write("a.txt", "x" + std::string(150, 'y') + "\n");
    Run("x", {a});
    EXPECT_EQ(m_doc.m_listing.MaxLineLength(), 7 + 151);
    CLorvaneDoc doc;
    CRecordingHost host;
    CSearchRun run(doc, host);
    doc.m_criteria.m_strFindString = "x";
    run.RunSearch();
    EXPECT_EQ(doc.m_listing.MaxLineLength(), 90);
}

// Reserves the whole text at once, since the line-limit tests build up to 130000 lines.
std::string ManyLines(int n, const std::string& line) {
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * (line.size() + 1));
    for (int i = 0; i < n; ++i)
        text += line + "\n";
    return text;
}

// The hits start after the 5 header lines and the file line, so hit k sits at index 5 + k. The
// last index before the note, kLineLimit - 1, is therefore hit 127994. b.txt never appears.
TEST_F(SearchRunTest, LineLimitStoresTheNoteOnceAndDropsEverythingAfter) {
    std::string a = m_dir.Write("a.txt", ManyLines(130000, "x"));
    std::string b = m_dir.Write("b.txt", "x\n");
    auto listing = Run("x", {a, b});
    ASSERT_EQ(listing.size(), static_cast<std::size_t>(kLineLimit + 1));
    EXPECT_EQ(listing[kLineLimit - 1], "127994  x");
    EXPECT_EQ(listing[kLineLimit], "**** Application line limit reached! ****");
    EXPECT_EQ(m_summary.eEnd, ERunEnd::LineLimit);
    EXPECT_EQ(m_doc.m_listing.LineCount(), kLineLimit + 1);
}

// The limit's note is the last line of a long listing, where nobody looks:
// the end of the run says it as well. A run within the limit says nothing.
TEST_F(SearchRunTest, RunCutByTheLineLimitSaysSoAtItsEnd) {
    // The note is also given as a message. The last host call begins with "message ", so it comes
    // after the final Ready and pump.
    std::string a = m_dir.Write("a.txt", ManyLines(130000, "x"));
    Run("x", {a});
    ASSERT_EQ(m_summary.eEnd, ERunEnd::LineLimit);
    EXPECT_EQ(m_host.m_arrMessages, std::vector<std::string>{kLineLimitMessage});
    EXPECT_EQ(m_host.m_arrMessages[0], "The listing reached 128,000 lines: the search stopped "
                                       "before the end of the file list.");
    ASSERT_GE(m_host.m_arrCalls.size(), 2u);
    EXPECT_EQ(m_host.m_arrCalls.back().rfind("message ", 0), 0u) << "after Ready";
}

TEST_F(SearchRunTest, FileLineMayTakeTheLastPlaceBeforeTheNote) {
    // Header 5 + file line + 127992 hits + blank = 127999 lines.
    std::string a = m_dir.Write("a.txt", ManyLines(127992, "x"));
    std::string b = m_dir.Write("b.txt", "x\n");
    auto listing = Run("x", {a, b});
    ASSERT_EQ(listing.size(), static_cast<std::size_t>(kLineLimit + 1));
    EXPECT_EQ(listing[kLineLimit - 2], " ");
    EXPECT_EQ(listing[kLineLimit - 1], "     File --- " + b);
    EXPECT_EQ(listing[kLineLimit], "**** Application line limit reached! ****");
}

TEST_F(SearchRunTest, OutOfMemoryStopsTheRunWithAMessage) {
    std::string a = m_dir.Write("a.txt", ManyLines(50, "x"));
    std::string b = m_dir.Write("b.txt", "x\n");
    // A 400-byte limit fills during a.txt's 50 hits, so the run ends with "Memory Limit Reached!"
    // before b.txt is listed.
    m_doc.m_listing.SetByteLimit(400);
    auto listing = Run("x", {a, b});
    EXPECT_EQ(m_summary.eEnd, ERunEnd::OutOfMemory);
    ASSERT_FALSE(m_host.m_arrMessages.empty());
    EXPECT_EQ(m_host.m_arrMessages[0], "Memory Limit Reached!");
    EXPECT_LT(listing.size(), 50u);
    for (const std::string& line : listing)
        EXPECT_EQ(line.find(b), std::string::npos);
}

// A bad_alloc thrown from the first pump, just after the header, is expected to end the run with
// "Out-of-Memory!" and still leave the document neither searching nor modified.
TEST_F(SearchRunTest, MemoryRunningOutAnywhereEndsTheRunInOrder) {
    std::string a = m_dir.Write("a.txt", "cat\n");
    // The pump after the header stands for any step whose allocation fails.
    m_host.m_onPump = [] { throw std::bad_alloc(); };
    Run("cat", {a});
    EXPECT_EQ(m_host.m_arrMessages, std::vector<std::string>{"Out-of-Memory!"});
    EXPECT_EQ(m_summary.eEnd, ERunEnd::OutOfMemory);
    EXPECT_FALSE(m_doc.IsSearching());
    EXPECT_FALSE(m_doc.IsModified());
}

// The hook checks only calls recorded as plain "pump", which must see the wait cursor off. The
// transcript below shows off, pump, on around each of them, so the cursor is on again once the run
// ends.
TEST_F(SearchRunTest, WaitCursorIsBackOnAfterEveryPump) {
    std::string a = m_dir.Write("a.txt", "x\n");
    bool bLiftedDuringPump = true;
    // Only the ordinary pumps lift it: waiting for a file that a reader
    // thread is still reading keeps the wait cursor on.
    m_host.m_onPump = [&] {
        if (m_host.m_arrCalls.back() == "pump")
            bLiftedDuringPump = bLiftedDuringPump && !m_host.m_bWaitCursor;
    };
    Run("x", {a});
    EXPECT_GT(m_host.m_nPumps, 0);
    EXPECT_TRUE(bLiftedDuringPump);
    EXPECT_TRUE(m_host.m_bWaitCursor);
}

TEST_F(SearchRunTest, SummaryCountsWhatTheListingHolds) {
    std::string a = m_dir.Write("a.txt", "cat\nx\ncat cat\n");
    std::string b = m_dir.Write("b.txt", "dog\n");
    std::string c = m_dir.Write("c.txt", "a\ncat\n");
    auto listing = Run("cat", {a, b, c, m_dir.Path() + "/missing.txt"});
    EXPECT_EQ(m_summary.nLinesListed, static_cast<int>(listing.size()));
    EXPECT_EQ(m_summary.nHeaderLines, 5);
    EXPECT_EQ(m_summary.nMatchedLines, 3);
    EXPECT_EQ(m_summary.nFilesWithHits, 2);
    EXPECT_EQ(m_summary.nFailures, 2);
    EXPECT_EQ(m_summary.eEnd, ERunEnd::Done);
}

// The bool also picks the mode: a case without file selection runs in directory mode with the
// dialog marked cancelled, which is the only case expected to end Aborted.
TEST_F(SearchRunTest, SummarySaysWhyTheRunEnded) {
    struct SCase {
        const char* name;
        bool bSelectFiles; // false: directory mode, the dialog cancelled
        std::vector<std::string> files;
        ERunEnd eEnd;
        int nMatchedLines;
    };
    const std::string a = m_dir.Write("a.txt", "x\n");
    const SCase cases[] = {
        {"no files", true, {}, ERunEnd::Done, 0},
        {"a hit", true, {a}, ERunEnd::Done, 1},
        {"no hit", true, {m_dir.Write("b.txt", "y\n")}, ERunEnd::Done, 0},
        {"dialog cancelled", false, {}, ERunEnd::Aborted, 0},
    };
    for (const SCase& c : cases) {
        CLorvaneDoc doc;
        CRecordingHost host;
        CSearchRun run(doc, host);
        doc.m_criteria.m_strFindString = "x";
        doc.m_criteria.m_bSelectFiles = c.bSelectFiles;
        doc.m_criteria.m_bStartDirCancelled = !c.bSelectFiles;
        doc.m_criteria.m_arrSearchFiles = c.files;
        const SRunSummary summary = run.RunSearch();
        EXPECT_EQ(summary.eEnd, c.eEnd) << c.name;
        EXPECT_EQ(summary.nMatchedLines, c.nMatchedLines) << c.name;
    }
}

// The hook sets the stop flag only while the document is not searching. At the pump after the
// header that flag is expected to be ignored, so the run ends Done with its closing blank.
TEST_F(SearchRunTest, StopAskedBeforeTheRunSearchesAbortsNothing) {
    // A stop that comes with the pump after the header, before the files are
    // searched, is no abort: the run goes on.
    std::string a = m_dir.Write("a.txt", "cat\n");
    m_host.m_bStopAsked = false;
    m_host.m_onPump = [&] { m_host.m_bStopAsked = !m_doc.IsSearching(); };
    auto listing = Run("cat", {a});
    EXPECT_EQ(listing.back(), " ");
    EXPECT_EQ(m_summary.eEnd, ERunEnd::Done);
}

TEST_F(SearchRunTest, HostSeesEveryCallInOrder) {
    std::string a = m_dir.Write("a.txt", "cat\n");
    Run("cat", {a});
    EXPECT_EQ(m_host.Transcript(), "list 0\n"
                                   "list 1\n"
                                   "list 2\n"
                                   "list 3\n"
                                   "list 4\n"
                                   "wait cursor off\n"
                                   "pump\n"
                                   "wait cursor on\n"
                                   "status 0:Searching -> a.txt\n"
                                   "status 1:File 0 %processed\n"
                                   "status 2:0 out of 1 searched\n"
                                   "wait cursor off\n"
                                   "pump\n"
                                   "wait cursor on\n"
                                   "list 5\n"
                                   "list 6\n"
                                   "list 7\n"
                                   "status 0:Ready\n"
                                   "status 1:\n"
                                   "status 2:\n"
                                   "wait cursor off\n"
                                   "pump\n"
                                   "wait cursor on\n");
}

// With "List files without a match" off, the files searched in vain leave
// no line, whichever way the search found nothing (the plain pre-test, a
// matcher, a reader thread's probe); every other failure stays, numbered
// without gaps, and the end of the run counts the hits instead.
TEST_F(SearchRunTest, MissesOffListsTheSameHitsAndOnlyRealFailures) {
    // Each case runs the same file list twice, with misses listed and unlisted, and with one
    // reader thread or four.
    struct SCase {
        const char* name;
        const char* lorvane;
        bool bWildCards;
        bool bRegExp;
        int nReaders;
    };
    const SCase cases[] = {
        {"plain, read ahead", "cat", false, false, 4},
        {"plain, one thread", "cat", false, false, 1},
        {"wild cards", "c?t", true, false, 4},
        {"regular expression", "c.t", false, true, 1},
    };
    const std::string miss1 = m_dir.Write("b.txt", "dog\n");
    const std::string hits1 = m_dir.Write("a.txt", "one cat\nno\ncat two\n");
    const std::string refused = m_dir.Write("c.exe", "cat\n");
    const std::string miss2 = m_dir.Write("d.txt", "cow\nbat\n");
    const std::string missing = m_dir.Path() + "/missing.txt";
    const std::string binary = m_dir.Write("e.txt", std::string("c\0t\0\0\0", 6));
    const std::string hits2 = m_dir.Write("f.txt", "a cut\n");
    // Misses, hits and the failures of other kinds are interleaved, so the numbering must close
    // the gaps the dropped misses leave.
    const std::vector<std::string> files = {miss1, hits1, refused, miss2, missing, binary, hits2};
    for (const SCase& c : cases) {
        auto run = [&](bool bListMisses, std::string& ready) {
            CLorvaneDoc doc;
            CRecordingHost host;
            doc.m_prefs.m_bListMisses = bListMisses;
            doc.m_criteria.m_strFindString = c.lorvane;
            doc.m_criteria.m_bWildCards = c.bWildCards;
            doc.m_criteria.m_bRegExp = c.bRegExp;
            doc.m_criteria.m_arrSearchFiles = files;
            CSearchRun search(doc, host);
            search.SetReaderThreads(c.nReaders);
            const SRunSummary summary = search.RunSearch();
            EXPECT_EQ(summary.nMatchedLines, c.bRegExp || c.bWildCards ? 3 : 2) << c.name;
            ready = host.m_arrPanes[0];
            std::vector<std::string> lines;
            for (std::size_t i = summary.nHeaderLines; i < doc.m_listing.Lines().Count(); ++i)
                lines.emplace_back(doc.m_listing.Line(i));
            return lines;
        };
        std::string readyOn;
        std::string readyOff;
        const std::vector<std::string> listed = run(true, readyOn);
        const std::vector<std::string> unlisted = run(false, readyOff);
        std::vector<std::string> hits = {"     File --- " + hits1, "00001  one cat",
                                         "00003  cat two", " "};
        if (c.bRegExp || c.bWildCards)
            hits = hits + std::vector<std::string>{"     File --- " + hits2, "00001  a cut", " "};
        const std::vector<std::string> failures = {
            " ",
            "Didn't find a match or had a problem with the following files:",
            "     1) --- " + refused + " ... Couldn't Search file",
            "     2) --- " + missing + " ... Couldn't Open this file",
            "     3) --- " + binary + " ... Is NOT a text file!",
            " "};
        // With misses off, b.txt and d.txt leave no line, and the remaining failures are numbered
        // 1 to 3 without gaps.
        EXPECT_EQ(unlisted, hits + failures) << c.name;
        // The same run with misses listed holds them, numbered among the rest.
        std::vector<std::string> withMisses;
        for (const std::string& line : listed) {
            if (line.ends_with("No match Found!"))
                withMisses.push_back(line);
        }
        // With misses listed, plain "cat" leaves b.txt, d.txt and f.txt as misses, while the other
        // cases leave only b.txt and d.txt.
        EXPECT_EQ(withMisses.size(), c.bRegExp || c.bWildCards ? 2u : 3u) << c.name;
        EXPECT_EQ(readyOn, "Ready") << c.name;
        // The Ready pane gives hit counts only when misses are not listed, with "line" and "file"
        // in the singular for one.
        EXPECT_EQ(readyOff, c.bRegExp || c.bWildCards ? "Ready: 3 hit lines in 2 files"
                                                      : "Ready: 2 hit lines in 1 file")
            << c.name;
    }
}

// With nothing found and misses off, no failure block is written at all: the listing is the header
// alone and nFailures is 0.
TEST_F(SearchRunTest, MissesOffAndNothingFoundListsNoFailureBlock) {
    m_doc.m_prefs.m_bListMisses = false;
    auto listing = Run("zebra", {m_dir.Write("a.txt", "cat\n"), m_dir.Write("b.txt", "dog\n")});
    EXPECT_EQ(listing, Header("zebra"));
    EXPECT_EQ(m_summary.nFailures, 0);
    EXPECT_EQ(m_host.m_arrPanes[0], "Ready: 0 hit lines in 0 files");
}

TEST(ReadyText, SaysWhatWasFoundAndWhatWasLeftOut) {
    struct SCase {
        SReadyStatus status;
        const char* expected;
    };
    // By these cases, the bool decides whether the hit counts are shown. Any non-zero count of
    // left-out files or folders adds a "left out" part, joined to the hit counts by "; ". A count
    // of 1 takes the singular and 0 the plural.
    const SCase cases[] = {
        {{}, "Ready"},
        {{false, 14, 3, 0, 0}, "Ready"},
        {{true, 14, 3, 0, 0}, "Ready: 14 hit lines in 3 files"},
        {{true, 1, 1, 0, 0}, "Ready: 1 hit line in 1 file"},
        {{true, 0, 0, 0, 0}, "Ready: 0 hit lines in 0 files"},
        {{false, 14, 3, 2, 1}, "Ready: 2 files and 1 folder left out"},
        {{true, 14, 3, 1, 0}, "Ready: 14 hit lines in 3 files; 1 file and 0 folders left out"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ReadyText(c.status), c.expected);
}

} // namespace

namespace {

TEST(SearchRunRegExp, ElementLimitEndsTheRunBeforeAnyFile) {
    CTempDir dir;
    CLorvaneDoc doc;
    CRecordingHost host;
    CSearchRun run(doc, host);
    std::string sets;
    // 56 sets is one more than the limit of 55 named in the expected message.
    for (int i = 0; i < 56; ++i)
        sets += "[x]";
    doc.m_criteria.m_strFindString = sets;
    doc.m_criteria.m_bRegExp = true;
    doc.m_criteria.m_arrSearchFiles = {dir.Write("a.txt", "x\n")};
    const SRunSummary summary = run.RunSearch();
    // The limit ends the run as Refused after the six-line header (the regular-expression line
    // included), with kElementLimitLine last and no status write, since no file was searched.
    EXPECT_EQ(
        host.m_arrMessages,
        std::vector<std::string>{"Maximum of 55 Group/Set expressions reached.\nCan't continue!!"});
    EXPECT_EQ(doc.m_listing.Line(doc.m_listing.Lines().Count() - 1), kElementLimitLine);
    EXPECT_EQ(summary.nHeaderLines, 6);
    EXPECT_EQ(summary.eEnd, ERunEnd::Refused);
    EXPECT_TRUE(host.m_arrStatusWrites.empty()); // no file was searched
    EXPECT_FALSE(doc.IsSearching());
}

// Exactly 55 sets compile with no message, and they match the line of 55 x's. Index 6 is the file
// line because the header has six lines.
TEST(SearchRunRegExp, FiftyFiveSetsCompileAndSearch) {
    CTempDir dir;
    CLorvaneDoc doc;
    CRecordingHost host;
    CSearchRun run(doc, host);
    std::string sets;
    for (int i = 0; i < 55; ++i)
        sets += "[x]";
    doc.m_criteria.m_strFindString = sets;
    doc.m_criteria.m_bRegExp = true;
    std::string file = dir.Write("a.txt", std::string(55, 'x') + "\n");
    doc.m_criteria.m_arrSearchFiles = {file};
    run.RunSearch();
    EXPECT_TRUE(host.m_arrMessages.empty());
    EXPECT_EQ(doc.m_listing.Line(6), "     File --- " + file);
    EXPECT_EQ(doc.m_listing.Line(7), "00001  " + std::string(55, 'x'));
}

} // namespace

namespace {

// A Perl-compatible search: its header line, the Lorvane given to PCRE2 as
// typed ("$" stays PCRE2's, "\d" is a digit), and a file the pattern gives
// up on listed as a failure while the run goes on to the next file.
TEST_F(SearchRunTest, PerlCompatibleRunGoesOnAfterAFileItGivesUp) {
    // 3000 a's followed by "c b" make (a+)+b give up on a.txt, which is listed as "Pattern too
    // complex for this file". In b.txt, "^\d+$" matches "12" before its CR LF but not "x1".
    const std::string runaway = m_dir.Write("a.txt", std::string(3000, 'a') + "c b\n");
    const std::string digits = m_dir.Write("b.txt", "12\r\nx1\r\n");
    m_doc.m_criteria.m_bRegExp = true;
    m_doc.m_criteria.m_bPcre = true;
    auto listing = Run("(a+)+b|^\\d+$", {runaway, digits});
    std::vector<std::string> expected = Header("(a+)+b|^\\d+$");
    expected.insert(expected.end() - 1, kIndent + "Perl-Compatible Regular Expression -> Selected");
    expected = expected + std::vector<std::string>{
                              "     File --- " + digits,
                              "00001  12",
                              " ",
                              " ",
                              "Didn't find a match or had a problem with the following files:",
                              "     1) --- " + runaway + " ... Pattern too complex for this file",
                              " "};
    EXPECT_EQ(listing, expected);
    EXPECT_EQ(m_summary.eEnd, ERunEnd::Done);
}

// A pattern PCRE2 refuses (which a front end refuses first) ends the run
// before any file, with PCRE2's reason.
TEST_F(SearchRunTest, RefusedPerlCompatiblePatternEndsTheRunBeforeAnyFile) {
    // The reason names offset 3 of "(ab". It is expected both as the only message and as the last
    // listing line, with no status write since no file was searched.
    m_doc.m_criteria.m_bRegExp = true;
    m_doc.m_criteria.m_bPcre = true;
    const std::string reason = "Perl-compatible pattern error at offset 3: missing closing "
                               "parenthesis";
    auto listing = Run("(ab", {m_dir.Write("a.txt", "(ab\n")});
    EXPECT_EQ(m_host.m_arrMessages, std::vector<std::string>{reason});
    EXPECT_EQ(listing.back(), reason);
    EXPECT_EQ(m_summary.eEnd, ERunEnd::Refused);
    EXPECT_TRUE(m_host.m_arrStatusWrites.empty()); // no file was searched
    EXPECT_FALSE(m_doc.IsSearching());
}

} // namespace
