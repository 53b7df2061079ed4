#include "match/HitLister.h"

#include "MatchTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SSpanCase {
    const char* name;
    std::string text;
    std::size_t nFrom;
    std::size_t nTo; // std::string::npos for the buffer's end
    unsigned nLine;
    std::vector<std::string> expected;
};

// A hit as reported, its lines copied out of the text.
struct SRecordedHit {
    unsigned nLine;
    std::string strLines;
    std::size_t nMatchStart;
    std::size_t nMatchEnd;
};

// Keeps the hits as values.
class CHitRecorder : public CRecordingMatchSink {
  public:
    void AddHit(const SHit& hit) override {
        m_arrHits.push_back({hit.nLine, std::string(hit.strLines), hit.nMatchStart, hit.nMatchEnd});
        CRecordingMatchSink::AddHit(hit);
    }
    std::vector<SRecordedHit> m_arrHits;
};

// Lists the span [nFrom, nTo) of `text` (nTo npos: to the end) whose first
// line is `nLine` and whose match is [nMatchFrom, nMatchTo); returns what the
// sink got and the number of lines ListSpan said the hit lies on.
std::pair<CHitRecorder, std::size_t> ListOneSpan(const std::string& text, std::size_t nFrom,
                                                 std::size_t nTo, unsigned nLine,
                                                 std::size_t nMatchFrom, std::size_t nMatchTo) {
    CScanText buffer(text);
    SMatchInput input = buffer.Input("x", true);
    CHitRecorder sink;
    CHitLister lister(sink, input);
    const char* s = buffer.Start();
    const char* to = nTo == std::string::npos ? buffer.End() : s + nTo;
    const std::size_t nLines = lister.ListSpan(s + nFrom, to, nLine, s + nMatchFrom, s + nMatchTo);
    return {std::move(sink), nLines};
}

TEST(HitLister, ListsASpanLineByLine) {
    const SSpanCase cases[] = {
        {"OneLine", "abc\nx\n", 0, 3, 1, {"00001  abc"}},
        {"CrBeforeTheLineEndDropped", "abc\r\nx\n", 0, 4, 7, {"00007  abc"}},
        {"CrBeforeEachInnerLineFeedDropped",
         "a\r\nb\r\nc\r\n",
         0,
         7,
         1,
         {"00001  a", "00002  b", "00003  c"}},
        {"OnlyOneCrDroppedAtTheEnd", "ab\r\r\n", 0, 4, 1, {"00001  ab\r"}},
        {"LoneCrInsideKept", "a\rb\r\n", 0, 4, 1, {"00001  a\rb"}},
        {"EmptyInnerLineListed", "a\n\nb\n", 0, 4, 1, {"00001  a", "00002  ", "00003  b"}},
        // A span that runs to the buffer's end lists no line after the
        // file's last line feed.
        {"NoLinePastTheLastLineFeed",
         "ab\ncd\n",
         0,
         std::string::npos,
         1,
         {"00001  ab", "00002  cd"}},
        {"NoLinePastTheLastCrLf",
         "ab\r\ncd\r\n",
         0,
         std::string::npos,
         1,
         {"00001  ab", "00002  cd"}},
        {"OnlyALineFeedToTheEnd", "ab\n", 3, std::string::npos, 2, {"00002  "}},
        {"LastLineWithoutLineFeed", "ab\ncd", 0, std::string::npos, 1, {"00001  ab", "00002  cd"}},
        {"EmptyLineBeforeTheEnd", "ab\n\n", 0, std::string::npos, 1, {"00001  ab", "00002  "}},
        // Not at the buffer's end: the empty line after the span's last line
        // feed is a real line.
        {"InnerSpanEndingWithLineFeed", "ab\n\nx\n", 0, 3, 1, {"00001  ab", "00002  "}},
    };
    for (const SSpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [sink, nLines] = ListOneSpan(c.text, c.nFrom, c.nTo, c.nLine, c.nFrom, c.nFrom);
        EXPECT_EQ(nLines, c.expected.size());
        EXPECT_EQ(sink.Transcript(), c.expected);
    }
}

TEST(HitLister, GivesTheMatchAsASpanOfTheHitsLines) {
    struct SCase {
        const char* name;
        std::string text;
        std::size_t nLineStart, nLineEnd, nMatchStart, nMatchEnd;
        std::string lines;
        std::size_t nStart, nEnd; // expected span in `lines`
    } cases[] = {
        {"InsideOneLine", "xx abc yy\nz\n", 0, 9, 3, 6, "xx abc yy", 3, 6},
        {"OverTwoLines", "a\nbc\r\nde\n", 2, 8, 3, 7, "bc\r\nde", 1, 5},
        // A match that takes the dropped CR or runs past the last line ends
        // at the lines' end.
        {"PastTheDroppedCr", "ab\r\n", 0, 3, 1, 3, "ab", 1, 2},
        {"PastTheBuffersLastLineFeed", "ab\n", 0, 3, 0, 3, "ab", 0, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [sink, nLines] =
            ListOneSpan(c.text, c.nLineStart, c.nLineEnd, 4, c.nMatchStart, c.nMatchEnd);
        ASSERT_EQ(sink.m_arrHits.size(), 1u);
        const SRecordedHit& hit = sink.m_arrHits[0];
        EXPECT_EQ(hit.nLine, 4u);
        EXPECT_EQ(hit.strLines, c.lines);
        EXPECT_EQ(hit.nMatchStart, c.nStart);
        EXPECT_EQ(hit.nMatchEnd, c.nEnd);
    }
}

TEST(HitLister, ReportsTheShareOfTheFilePassed) {
    CScanText text(std::string(1000, 'a'));
    SMatchInput input = text.Input("a", true);
    CRecordingMatchSink sink;
    CHitLister lister(sink, input);
    lister.ReportProgress(text.Start() + 250);
    lister.ReportProgress(text.Start() + 999);
    EXPECT_EQ(sink.Progress(), (std::vector<int>{25, 99}));
}

TEST(HitLister, ClosesAFileWithABlankLineOrAFailure) {
    CScanText text("a\n");
    SMatchInput input = text.Input("a", true);
    CRecordingMatchSink sink;
    CHitLister lister(sink, input);
    lister.FinishFile(2);
    lister.FinishFile(0);
    EXPECT_EQ(sink.Transcript(), (std::vector<std::string>{" ", "FAILURE No match Found!"}));
}

} // namespace
