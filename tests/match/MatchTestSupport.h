// Helpers shared by the matcher tests: a sink that records what a matcher
// reports (and, from ScanText.h, a text laid out the way the file scan hands
// it over).
#pragma once

#include "ReferenceListing.h"
#include "ScanText.h"
#include "match/MatchSink.h"
#include "match/ScanDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Records every stored line as it stands and every failure as
// "FAILURE <reason>". ShouldStop turns true once `nStopAfterLines` lines were
// stored (the lines handed over after that are still recorded, so a test sees
// what the matcher passed on).
class CRecordingMatchSink : public reference::CListingSink {
  public:
    explicit CRecordingMatchSink(
        std::size_t nStopAfterLines = std::numeric_limits<std::size_t>::max(), int nExpandTab = 4)
        : CListingSink(nExpandTab), m_nStopAfterLines(nStopAfterLines) {}

    void AddLine(std::string_view text) override {
        m_arrTranscript.emplace_back(text);
        ++m_nLines;
    }
    void AddFailure(std::string_view reason) override {
        m_arrTranscript.push_back("FAILURE " + std::string(reason));
    }
    void ShowProgress(std::string_view fileName, int nPercent) override {
        m_strProgressFile = fileName;
        m_arrProgress.push_back(nPercent);
    }
    bool ShouldStop() const override { return m_nLines >= m_nStopAfterLines; }

    const std::vector<std::string>& Transcript() const { return m_arrTranscript; }
    const std::vector<int>& Progress() const { return m_arrProgress; }
    const std::string& ProgressFile() const { return m_strProgressFile; }

  private:
    std::size_t m_nStopAfterLines;
    std::size_t m_nLines = 0;
    std::vector<std::string> m_arrTranscript;
    std::vector<int> m_arrProgress;
    std::string m_strProgressFile;
};

// Records like CRecordingMatchSink and counts the looks at the stop flag; the
// flag is on from look number `nStopAtPoll` (counted from 1) on.
class CPollCountingSink : public CRecordingMatchSink {
  public:
    explicit CPollCountingSink(std::size_t nStopAtPoll = std::numeric_limits<std::size_t>::max())
        : m_nStopAtPoll(nStopAtPoll) {}

    bool ShouldStop() const override { return ++m_nPolls >= m_nStopAtPoll; }
    std::size_t Polls() const { return m_nPolls; }

  private:
    std::size_t m_nStopAtPoll;
    mutable std::size_t m_nPolls = 0;
};

using FMatcher = bool (*)(IMatchSink&, const SMatchInput&);

// An abort must reach a scan that works through one long line: a scan of
// `text` (a long line without a hit) reads the stop flag at least once for
// every block of the line and reports progress (which pumps events, the way
// an abort arrives) inside it; and a flag that turns on at the second look
// ends the scan at that look, well before the line's end, with the file
// closed as "No match Found!".
inline void ExpectAbortEndsTheLongLinePromptly(FMatcher match, const std::string& find,
                                               bool bMatchCase, const std::string& text) {
    CScanText buffer(text);
    const SMatchInput input = buffer.Input(find, bMatchCase);
    const std::vector<std::string> noMatch = {"FAILURE No match Found!"};

    CPollCountingSink whole;
    match(whole, input);
    ASSERT_EQ(whole.Transcript(), noMatch);
    EXPECT_GE(whole.Polls(), text.size() / kScanBlockBytes);
    EXPECT_GE(whole.Progress().size(), text.size() / kProgressWork);
    for (int percent : whole.Progress())
        EXPECT_LT(percent, 100);

    // The stopped scan did what the whole one did up to that look, and no
    // more: its progress reports are the first of the whole scan's.
    CPollCountingSink stopped(2);
    match(stopped, input);
    EXPECT_EQ(stopped.Polls(), 2u);
    EXPECT_EQ(stopped.Transcript(), noMatch);
    const std::vector<int>& reports = stopped.Progress();
    ASSERT_LT(reports.size(), whole.Progress().size());
    EXPECT_TRUE(std::equal(reports.begin(), reports.end(), whole.Progress().begin()));
}

// Records like CRecordingMatchSink and notes, at each look at the stop flag,
// the work measured at *pnWork by then; the flag is on from look number
// `nStopAtLook` (counted from 1) on.
class CWorkAtLookSink : public CRecordingMatchSink {
  public:
    CWorkAtLookSink(const std::size_t* pnWork, std::size_t nStopAtLook)
        : m_pnWork(pnWork), m_nStopAtLook(nStopAtLook) {}

    bool ShouldStop() const override {
        m_arrWorkAtLook.push_back(*m_pnWork);
        return m_arrWorkAtLook.size() >= m_nStopAtLook;
    }
    const std::vector<std::size_t>& WorkAtLook() const { return m_arrWorkAtLook; }

    // The most work done before the first look, between two looks, or after
    // the last one up to now.
    std::size_t LongestGap() const {
        std::size_t nLongest = 0;
        std::size_t nBefore = 0;
        for (std::size_t nWork : m_arrWorkAtLook) {
            nLongest = std::max(nLongest, nWork - nBefore);
            nBefore = nWork;
        }
        return std::max(nLongest, *m_pnWork - nBefore);
    }

  private:
    const std::size_t* m_pnWork;
    std::size_t m_nStopAtLook;
    mutable std::vector<std::size_t> m_arrWorkAtLook;
};

// The most work a scan may do between two looks at its stop flag with a Find
// String (or compiled pattern) of `nFindLength` bytes: a block's positions
// and candidates, up to four bytes compared for each position, what a literal
// search may have saved up from earlier blocks (twice the Find String and a
// block's worth), and the one candidate the look waits for, which may cost
// about the Find String's length. It does not grow with the text.
inline std::size_t WorkBetweenLooksBound(std::size_t nFindLength) {
    return 8 * kScanBlockBytes + 4 * nFindLength;
}

// A matched line as the listing holds it: "%05u  " and the line's first bytes.
inline std::string ListedLine(unsigned nLine, const std::string& text) {
    char number[16];
    std::snprintf(number, sizeof number, "%05u  ", nLine);
    return (number + text).substr(0, kMaxListedLine);
}

// Scans a text with a long Find String, adding the work measured to *pnWork.
using FMeasuredScan = std::function<void(IMatchSink&, const SMatchInput&, std::size_t* pnWork)>;

// An abort must be seen promptly however long the Find String `find` (the
// prepared one, as the matcher is given it): the text is
// two lines that hold a hit (`hitLine`), one long line that makes the matcher
// work hard (`longLine`, without a hit) and two more hit lines. Scans that
// stop at the looks `arrStopAtLooks` (each inside the long line) do at most
// WorkBetweenLooksBound between two looks, and list the first two lines and
// nothing else; with `bWhole` the whole scan does too, and lists all four.
inline void ExpectLooksAfterBoundedWork(const FMeasuredScan& scan, const std::string& find,
                                        bool bMatchCase, const std::string& hitLine,
                                        const std::string& longLine,
                                        const std::vector<std::size_t>& arrStopAtLooks,
                                        bool bWhole) {
    const std::string content =
        hitLine + "\n" + hitLine + "\n" + longLine + "\n" + hitLine + "\n" + hitLine + "\n";
    CScanText text(content);
    const SMatchInput input = text.Input(find, bMatchCase);
    const std::size_t nBound = WorkBetweenLooksBound(find.size());
    const std::vector<std::string> before = {ListedLine(1, hitLine), ListedLine(2, hitLine), " "};
    for (std::size_t nStopAt : arrStopAtLooks) {
        SCOPED_TRACE("stop at look " + std::to_string(nStopAt));
        std::size_t nWork = 0;
        CWorkAtLookSink sink(&nWork, nStopAt);
        scan(sink, input, &nWork);
        EXPECT_EQ(sink.WorkAtLook().size(), nStopAt);
        EXPECT_LE(sink.LongestGap(), nBound);
        EXPECT_EQ(sink.Transcript(), before);
    }
    if (!bWhole)
        return;
    std::size_t nWork = 0;
    CWorkAtLookSink sink(&nWork, std::numeric_limits<std::size_t>::max());
    scan(sink, input, &nWork);
    EXPECT_LE(sink.LongestGap(), nBound);
    EXPECT_GE(sink.WorkAtLook().size(), nWork / nBound);
    const std::vector<std::string> whole = {ListedLine(1, hitLine), ListedLine(2, hitLine),
                                            ListedLine(4, hitLine), ListedLine(5, hitLine), " "};
    EXPECT_EQ(sink.Transcript(), whole);
}
