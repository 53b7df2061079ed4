/*
 * Checks how a result file is read back into a document. Each file is written into a temporary
 * folder, read through ReadResultFile, and judged by the lines stored, the outcome, and what the
 * recording host saw: messages, status writes and the wait cursor. The cases cover line ends,
 * empty lines, NUL bytes, the header's search settings, the line length and line count limits,
 * progress, files that cannot be opened, and closing the document mid-read.
 */
#include "display/ResultFileReader.h"

#include "RecordingHost.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// All the reads of one test go into the same document and host, so a test that reads more than
// once clears the messages or lines it checks in between.
class ResultFileReaderTest : public ::testing::Test {
  protected:
    EReadOutcome Read(const std::string& path) {
        return ReadResultFile(m_doc, path, m_host, m_strReason);
    }
    // Always writes listing.txt, the file Path() names, so expected messages can be built from
    // Path().
    EReadOutcome ReadText(const std::string& content) {
        return Read(m_dir.Write("listing.txt", content));
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < m_doc.m_listing.Lines().Count(); ++i)
            lines.emplace_back(m_doc.m_listing.Line(i));
        return lines;
    }
    std::string Path() const { return m_dir.Path() + "/listing.txt"; }

    CTempDir m_dir;
    CLorvaneDoc m_doc;
    CRecordingHost m_host;
    std::string m_strReason;
};

struct SReadCase {
    const char* strName;
    std::string strContent;
    std::vector<std::string> arrLines;
};

class ReadLinesTest : public ResultFileReaderTest,
                      public ::testing::WithParamInterface<SReadCase> {};

TEST_P(ReadLinesTest, StoresEachNonEmptyLineWithoutItsLineEnd) {
    ASSERT_EQ(ReadText(GetParam().strContent), EReadOutcome::Read);
    EXPECT_EQ(Lines(), GetParam().arrLines);
    EXPECT_EQ(m_doc.m_listing.LineCount(), static_cast<int>(GetParam().arrLines.size()));
    // A read that succeeds leaves a frame to build, an unmodified document, no message and the
    // wait cursor off.
    EXPECT_TRUE(m_doc.m_bFramePending);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_host.m_arrMessages.empty());
    EXPECT_FALSE(m_host.m_bWaitCursor);
}

// A line of one blank is kept, since only empty lines are skipped, and a lone carriage return
// inside a line stays in its text. In NulEndsItsLine the NUL lies at byte 66009 counted from 0 (4
// + 65001 + 1001 + 3). That is past the first 65536 bytes, so "two" is kept and "junk" dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadLinesTest,
    ::testing::Values(SReadCase{"CrLf", "one\r\n \r\n00001  two\r\n", {"one", " ", "00001  two"}},
                      SReadCase{"Lf", "one\ntwo\n", {"one", "two"}},
                      // A carriage return goes only where there is one: no character is lost.
                      SReadCase{"Mixed", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
                      SReadCase{"EmptyLinesSkipped", "\n\none\r\n\r\ntwo\n", {"one", "two"}},
                      SReadCase{"LastLineWithoutEnd", "one\r\ntwo", {"one", "two"}},
                      // Past the first 64 KiB (before it, a NUL byte is no
                      // listing at all).
                      SReadCase{
                          "NulEndsItsLine",
                          "one\n" + std::string(65000, 'p') + "\n" + std::string(1000, 'q') + "\n" +
                              std::string("two\0junk\nthree\n", 15),
                          {"one", std::string(65000, 'p'), std::string(1000, 'q'), "two", "three"}},
                      SReadCase{"CarriageReturnInside", "a\rb\r\n", {"a\rb"}},
                      SReadCase{"BlankLinesOnly", "\n\r\n\n", {}}),
    [](const auto& info) { return std::string(info.param.strName); });

TEST_F(ResultFileReaderTest, RefusesWhatIsNotTextWithTheStopMessage) {
    const std::string notText = "File " + Path() + ":\nis NOT a text file!\n";
    // An empty file, text without any line feed, a NUL at the second byte, and 20000 bytes without
    // a line feed are each refused.
    for (const std::string& content : {std::string(), std::string("no line feed"),
                                       std::string("a\0b\nc\n", 6), std::string(20000, 'x')}) {
        m_host.m_arrMessages.clear();
        m_doc.m_listing.Clear();
        EXPECT_EQ(ReadText(content), EReadOutcome::Refused);
        EXPECT_EQ(m_host.m_arrMessages, std::vector<std::string>{notText});
        EXPECT_EQ(m_doc.m_listing.Lines().Count(), 0u);
        // A refused file leaves no frame to build.
        EXPECT_FALSE(m_doc.m_bFramePending);
        EXPECT_FALSE(m_host.m_bWaitCursor);
    }
}

TEST_F(ResultFileReaderTest, TheHeadersSearchComesBackWithTheListing) {
    const std::string indent(20, ' ');
    // A header in the form a saved listing starts with: the title line, then indented lines naming
    // the search text and each option.
    ASSERT_EQ(ReadText(std::string(40, ' ') + "** Lorvane for Linux **\r\n" + indent +
                       "Lorvane -> ca?e\r\n" + indent + "Whole Word Option -> Selected\r\n" +
                       indent + "Match Case Option -> NOT Selected\r\n" + indent +
                       "* and ? are Wild Cards -> Selected\r\n \r\n00003  a case\r\n"),
              EReadOutcome::Read);
    EXPECT_EQ(m_doc.m_criteria.m_strFindString, "ca?e");
    EXPECT_TRUE(m_doc.m_criteria.m_bWholeWord);
    EXPECT_FALSE(m_doc.m_criteria.m_bMatchCase);
    EXPECT_TRUE(m_doc.m_criteria.m_bWildCards);
    EXPECT_FALSE(m_doc.m_criteria.m_bRegExp);
}

TEST_F(ResultFileReaderTest, LinesUpToTheLimitWithTheirEndReadBack) {
    const std::size_t nMax = kMaxResultLineBytes;
    const std::string longest(nMax - 2, 'x'); // with CR LF: the limit
    // The y line is nMax - 1 bytes plus its line feed, nMax in all, the same as the longest line
    // with its CR LF.
    ASSERT_EQ(ReadText("h\r\n" + longest + "\r\n" + std::string(nMax - 1, 'y') + "\n"),
              EReadOutcome::Read);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"h", longest, std::string(nMax - 1, 'y')}));
    // The longest text is the y line at nMax - 1 characters; line ends are not counted in it.
    EXPECT_EQ(m_doc.m_listing.MaxLineLength(), static_cast<int>(nMax - 1));

    const std::string tail = " lines longer than " + std::to_string(nMax) +
                             " characters\nwhich is this application's max!\n";
    // Only a first line feed beyond the limit is the first line's refusal
    // (" contains"); a first line of exactly the limit before its line feed
    // is refused as any line is.
    EXPECT_EQ(ReadText(std::string(nMax + 1, 'x') + "\n"), EReadOutcome::Refused);
    EXPECT_EQ(ReadText(std::string(nMax, 'x') + "\n"), EReadOutcome::Refused);
    // nMax - 1 bytes with CR LF make nMax + 1, one past the limit, so a later line is refused as
    // well.
    EXPECT_EQ(ReadText("ok\n" + std::string(nMax - 1, 'x') + "\r\n"), EReadOutcome::Refused);
    EXPECT_EQ(ReadText("ok\n" + std::string(nMax + 900, 'x')),
              EReadOutcome::Refused); // the last line too
    EXPECT_EQ(m_host.m_arrMessages,
              (std::vector<std::string>{"File " + Path() + ":\n contains" + tail,
                                        "File " + Path() + ":\ncontains" + tail,
                                        "File " + Path() + ":\ncontains" + tail,
                                        "File " + Path() + ":\ncontains" + tail}));
    // A refusal leaves the store empty, even though the first read in this test had filled it.
    EXPECT_EQ(m_doc.m_listing.Lines().Count(), 0u);
}

// No listing holds a NUL byte: a picture whose header holds line feeds is
// refused, wherever in its first 64 KiB the NUL lies and whatever the pieces.
TEST_F(ResultFileReaderTest, NulByteInTheFirst64KiBIsNotAListing) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "\n";
    // The NUL lies at byte kResultNulCheckBytes - 9 counted from 0, inside the checked span.
    const std::string lateNul =
        std::string(kResultNulCheckBytes - 10, 'a') + "\n" + std::string(1, '\0') + "tail\n";
    // Here the NUL lies at byte 70006 counted from 0, past the check, so the file reads as four
    // lines ending in "y".
    const std::string pastCheck = "ok\n" + std::string(40000, 'a') + "\n" +
                                  std::string(30000, 'b') + "\ny" + std::string(1, '\0') + "x\n";
    for (std::size_t nPiece : {0u, 5u, 4096u}) {
        SetResultReadPieceBytes(nPiece);
        m_host.m_arrMessages.clear();
        m_doc.m_listing.Clear();
        EXPECT_EQ(ReadText(png), EReadOutcome::Refused) << nPiece;
        EXPECT_EQ(ReadText(lateNul), EReadOutcome::Refused) << nPiece;
        EXPECT_EQ(m_host.m_arrMessages,
                  (std::vector<std::string>{"File " + Path() + ":\nis NOT a text file!\n",
                                            "File " + Path() + ":\nis NOT a text file!\n"}));
        // Past the first 64 KiB a NUL ends its line's text, as before.
        ASSERT_EQ(ReadText(pastCheck), EReadOutcome::Read) << nPiece;
        EXPECT_EQ(Lines().size(), 4u);
        EXPECT_EQ(Lines().back(), "y");
    }
    // This fixture has no TearDown, so the piece size is set back here for the tests that run
    // after it.
    SetResultReadPieceBytes(0);
}

// A listing cut by the line limit ends with the limit's note past the limit;
// read back, it still does.
TEST_F(ResultFileReaderTest, LineLimitNoteReadsBackPastTheLimit) {
    std::string text;
    // kLineLimit lines fill the store, and the note follows as line kLineLimit + 1.
    for (int i = 0; i < kLineLimit; ++i)
        text += "00001  line\r\n";
    text += std::string(kLineLimitNote) + "\r\n";
    ASSERT_EQ(ReadText(text), EReadOutcome::Read);
    ASSERT_EQ(m_doc.m_listing.LineCount(), kLineLimit + 1);
    EXPECT_EQ(m_doc.m_listing.Line(kLineLimit), kLineLimitNote);
    // Other lines past the limit are still dropped, and the note is kept once.
    m_doc.m_listing.Clear();
    // The extra line and the second note both fall past the limit and are dropped.
    ASSERT_EQ(ReadText(text + "more\r\n" + kLineLimitNote + "\r\n"), EReadOutcome::Read);
    EXPECT_EQ(m_doc.m_listing.LineCount(), kLineLimit + 1);
}

TEST_F(ResultFileReaderTest, LinesAcrossReadsAndPastTheLimit) {
    // Lines of 1000 bytes cross every internal read's edge; 130000 lines pass
    // the store's limit, which drops the rest without a word.
    std::string content;
    for (int i = 0; i < 130000; ++i) {
        std::string line = std::to_string(i);
        // The numbers stay under 8 digits, so resize only pads with dots. The first 3000 lines are
        // 998 characters, 1000 bytes with CR LF, and the rest are 8.
        line.resize(i < 3000 ? 998 : 8, '.');
        content += line + "\r\n";
    }
    ASSERT_EQ(ReadText(content), EReadOutcome::Read);
    ASSERT_EQ(m_doc.m_listing.LineCount(), kLineLimit);
    const auto lines = Lines();
    for (int i : {0, 1, 1047, 2999, 3000, 127999}) {
        std::string expected = std::to_string(i);
        expected.resize(i < 3000 ? 998 : 8, '.');
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected);
    }
    EXPECT_TRUE(m_host.m_arrMessages.empty());
}

TEST_F(ResultFileReaderTest, ProgressEveryThreeHundredStoredLinesLeavesPaneTwoAlone) {
    std::string content;
    for (int i = 0; i < 1000; ++i)
        content += "line\r\n";
    m_host.m_arrPanes[2] = "untouched";
    ASSERT_EQ(Read(m_dir.Write("my list.txt", content)), EReadOutcome::Read);
    std::vector<std::string> pane1;
    for (const std::string& write : m_host.m_arrStatusWrites) {
        EXPECT_FALSE(write.starts_with("2:"));
        if (write.starts_with("1:"))
            pane1.push_back(write);
    }
    // Only pane 1 receives progress: four writes for 1000 lines, then an empty text that clears
    // it.
    EXPECT_EQ(pane1,
              (std::vector<std::string>{"1:File 0 %processed", "1:File 20 %processed",
                                        "1:File 40 %processed", "1:File 60 %processed", "1:"}));
    // Pane 0 names the file by its name alone, blank included, and not by its full path.
    EXPECT_EQ(m_host.m_arrStatusWrites[0], "0:Reading -> my list.txt");
    EXPECT_EQ(m_host.m_arrPanes[0], "Ready");
    EXPECT_EQ(m_host.m_arrPanes[2], "untouched");
}

TEST_F(ResultFileReaderTest, WhatCannotBeOpenedSaysWhy) {
    EXPECT_EQ(Read(m_dir.Path() + "/missing.txt"), EReadOutcome::CannotOpen);
    EXPECT_EQ(m_strReason, "No such file or directory");
    EXPECT_EQ(Read(m_dir.Path()), EReadOutcome::CannotOpen);
    EXPECT_EQ(m_strReason, "Is a directory");
    // The reason is the system's error text, and nothing is shown to the user.
    EXPECT_TRUE(m_host.m_arrMessages.empty());
}

TEST_F(ResultFileReaderTest, ClosingTheDocumentDuringTheReadAbandonsIt) {
    std::string content;
    for (int i = 0; i < 1000; ++i)
        content += "line\n";
    // Called while the reader pumps; once 300 lines are stored, it marks the document as closing.
    m_host.m_onPump = [this] {
        if (m_doc.m_listing.LineCount() >= 300)
            m_doc.m_bClosing = true;
    };
    // The reader stops, empties the store, leaves no frame to build and turns the wait cursor off.
    EXPECT_EQ(ReadText(content), EReadOutcome::Abandoned);
    EXPECT_EQ(m_doc.m_listing.Lines().Count(), 0u);
    EXPECT_FALSE(m_doc.m_bFramePending);
    EXPECT_FALSE(m_host.m_bWaitCursor);
}

} // namespace
