#include "display/ResultFileReader.h"

#include "RecordingHost.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ResultFileReaderTest : public ::testing::Test {
  protected:
    EReadOutcome Read(const std::string& path) {
        return ReadResultFile(m_doc, path, m_host, m_strReason);
    }
    EReadOutcome ReadText(const std::string& content) {
        return Read(m_dir.Write("listing.txt", content));
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < m_doc.m_pLines->Count(); ++i)
            lines.emplace_back(m_doc.m_pLines->Line(i));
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
    EXPECT_EQ(m_doc.m_nLineCount, static_cast<int>(GetParam().arrLines.size()));
    EXPECT_TRUE(m_doc.m_bFramePending);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_host.m_arrMessages.empty());
    EXPECT_FALSE(m_host.m_bWaitCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadLinesTest,
    ::testing::Values(SReadCase{"CrLf", "one\r\n \r\n00001  two\r\n", {"one", " ", "00001  two"}},
                      SReadCase{"Lf", "one\ntwo\n", {"one", "two"}},
                      // A carriage return goes only where there is one: no character is lost.
                      SReadCase{"Mixed", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
                      SReadCase{"EmptyLinesSkipped", "\n\none\r\n\r\ntwo\n", {"one", "two"}},
                      SReadCase{"LastLineWithoutEnd", "one\r\ntwo", {"one", "two"}},
                      SReadCase{"NulEndsItsLine",
                                std::string("one\ntwo\0junk\nthree\n", 20),
                                {"one", "two", "three"}},
                      SReadCase{"CarriageReturnInside", "a\rb\r\n", {"a\rb"}},
                      SReadCase{"BlankLinesOnly", "\n\r\n\n", {}}),
    [](const auto& info) { return std::string(info.param.strName); });

TEST_F(ResultFileReaderTest, RefusesWhatIsNotTextWithTheStopMessage) {
    const std::string notText = "File " + Path() + ":\nis NOT a text file!\n";
    for (const std::string& content : {std::string(), std::string("no line feed"),
                                       std::string("a\0b\nc\n", 6), std::string(20000, 'x')}) {
        m_host.m_arrMessages.clear();
        m_doc.DeleteLines();
        EXPECT_EQ(ReadText(content), EReadOutcome::Refused);
        EXPECT_EQ(m_host.m_arrMessages, std::vector<std::string>{notText});
        EXPECT_EQ(m_doc.m_pLines->Count(), 0u);
        EXPECT_FALSE(m_doc.m_bFramePending);
        EXPECT_FALSE(m_host.m_bWaitCursor);
    }
}

TEST_F(ResultFileReaderTest, LinesOfUpTo8192BytesWithTheirEndReadBack) {
    const std::string longest(8190, 'x'); // with CR LF: 8192 bytes
    ASSERT_EQ(ReadText("h\r\n" + longest + "\r\n" + std::string(8191, 'y') + "\n"),
              EReadOutcome::Read);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"h", longest, std::string(8191, 'y')}));
    EXPECT_EQ(m_doc.m_nMaxLineLength, 8191);

    const std::string tail =
        " lines longer than 8192 characters\nwhich is this application's max!\n";
    EXPECT_EQ(ReadText(std::string(8192, 'x') + "\n"), EReadOutcome::Refused);
    EXPECT_EQ(ReadText("ok\n" + std::string(8191, 'x') + "\r\n"), EReadOutcome::Refused);
    EXPECT_EQ(ReadText("ok\n" + std::string(9000, 'x')),
              EReadOutcome::Refused); // the last line too
    EXPECT_EQ(m_host.m_arrMessages,
              (std::vector<std::string>{"File " + Path() + ":\n contains" + tail,
                                        "File " + Path() + ":\ncontains" + tail,
                                        "File " + Path() + ":\ncontains" + tail}));
    EXPECT_EQ(m_doc.m_pLines->Count(), 0u);
}

TEST_F(ResultFileReaderTest, LinesAcrossReadsAndPastTheLimit) {
    // Lines of 1000 bytes cross every internal read's edge; 130000 lines pass
    // the store's limit, which drops the rest without a word.
    std::string content;
    for (int i = 0; i < 130000; ++i) {
        std::string line = std::to_string(i);
        line.resize(i < 3000 ? 998 : 8, '.');
        content += line + "\r\n";
    }
    ASSERT_EQ(ReadText(content), EReadOutcome::Read);
    ASSERT_EQ(m_doc.m_nLineCount, kLineLimit);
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
    EXPECT_EQ(pane1,
              (std::vector<std::string>{"1:File 0 %processed", "1:File 20 %processed",
                                        "1:File 40 %processed", "1:File 60 %processed", "1:"}));
    EXPECT_EQ(m_host.m_arrStatusWrites[0], "0:Reading -> my list.txt");
    EXPECT_EQ(m_host.m_arrPanes[0], "Ready");
    EXPECT_EQ(m_host.m_arrPanes[2], "untouched");
}

TEST_F(ResultFileReaderTest, WhatCannotBeOpenedSaysWhy) {
    EXPECT_EQ(Read(m_dir.Path() + "/missing.txt"), EReadOutcome::CannotOpen);
    EXPECT_EQ(m_strReason, "No such file or directory");
    EXPECT_EQ(Read(m_dir.Path()), EReadOutcome::CannotOpen);
    EXPECT_EQ(m_strReason, "Is a directory");
    EXPECT_TRUE(m_host.m_arrMessages.empty());
}

TEST_F(ResultFileReaderTest, ClosingTheDocumentDuringTheReadAbandonsIt) {
    std::string content;
    for (int i = 0; i < 1000; ++i)
        content += "line\n";
    m_host.m_onPump = [this] {
        if (m_doc.m_nLineCount >= 300)
            m_doc.m_bClosing = true;
    };
    EXPECT_EQ(ReadText(content), EReadOutcome::Abandoned);
    EXPECT_EQ(m_doc.m_pLines->Count(), 0u);
    EXPECT_FALSE(m_doc.m_bFramePending);
    EXPECT_FALSE(m_host.m_bWaitCursor);
}

} // namespace
