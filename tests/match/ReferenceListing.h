// What the reference matchers share: the byte test, the line bookkeeping of a
// scan and the listing of a hit's lines, each written out plainly.
#pragma once

#include "match/MatchSink.h"
#include "search/ListingWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace reference {

// A text byte agrees with a Find String byte when they are equal, or, when
// case does not matter, when the text byte is the Find String letter's other
// case. Only the 52 ASCII letters have another case.
inline bool Agrees(char text, char find, bool bMatchCase) {
    const unsigned char b = static_cast<unsigned char>(text);
    const unsigned char f = static_cast<unsigned char>(find);
    if (b == f)
        return true;
    if (bMatchCase)
        return false;
    if (f >= 'A' && f <= 'Z')
        return b == f + 32;
    if (f >= 'a' && f <= 'z')
        return b == f - 32;
    return false;
}

// "%05u  " and the line's text up to its first NUL, each tab as nExpandTab
// spaces, the whole cut to 2047 bytes.
inline std::string FormatLine(unsigned nLine, std::string_view text, int nExpandTab) {
    char number[16];
    std::snprintf(number, sizeof number, "%05u  ", nLine);
    std::string line = number;
    for (char c : text) {
        if (c == '\0')
            break;
        if (c == '\t')
            line.append(static_cast<std::size_t>(nExpandTab > 0 ? nExpandTab : 0), ' ');
        else
            line += c;
    }
    if (line.size() > kMaxListedLine)
        line.resize(kMaxListedLine);
    return line;
}

// A sink whose transcript is listing lines: the hits a matcher reports
// become "%05u  " lines as above, and the end of a file its blank line or its
// failure, so a matcher's transcript and a reference's (which writes the
// lines itself) compare line by line.
class CListingSink : public IMatchSink {
  public:
    explicit CListingSink(int nExpandTab = 4) : m_nExpandTab(nExpandTab) {}

    // Records one listing line.
    virtual void AddLine(std::string_view text) = 0;

    void AddHit(const SHit& hit) override {
        ForEachHitLine(hit, [this](unsigned nLine, std::string_view text) {
            AddLine(FormatLine(nLine, text, m_nExpandTab));
        });
    }
    void EndFile(bool bAnyHit) override {
        if (bAnyHit)
            AddLine(" ");
        else
            AddFailure("No match Found!");
    }
    int ExpandTab() const { return m_nExpandTab; }

  private:
    int m_nExpandTab;
};

// The state a scan keeps while it walks the text.
struct SScanState {
    const char* p = nullptr;         // scan position
    unsigned nLine = 1;              // number of the line p lies in
    const char* lineStart = nullptr; // first byte of that line
    std::size_t nHitLines = 0;       // matched lines stored for the file

    // The line feed at `lf` is passed: the next line begins after it.
    void CountLineFeed(const char* lf) {
        ++nLine;
        lineStart = lf + 1;
    }
};

// The number of line feeds a Find String holds.
inline std::size_t CountFindLineFeeds(std::string_view find) {
    return static_cast<std::size_t>(std::count(find.begin(), find.end(), '\n'));
}

// The line end of a candidate at p whose Find String holds `nFindLineFeeds`
// line feeds: the (k+1)-th line feed at or after p, the k-th when the Find
// String's last byte is a line feed, or the end when there are fewer.
inline const char* CandidateLineEnd(const char* p, const char* end, std::size_t nFindLineFeeds,
                                    bool bLastByteLineFeed) {
    // A Find String whose last byte is a line feed holds at least one.
    std::size_t nWanted = bLastByteLineFeed ? nFindLineFeeds : nFindLineFeeds + 1;
    for (const char* q = p; q < end; ++q) {
        if (*q == '\n' && --nWanted == 0)
            return q;
    }
    return end;
}

// Lists the hit at p whose lines run from the state's line start up to (not
// including) lineEnd, then moves the scan on past lineEnd.
inline void ListHitAndMoveOn(CListingSink& sink, const SMatchInput& input, SScanState& state,
                             const char* lineEnd) {
    std::string_view span(state.lineStart, static_cast<std::size_t>(lineEnd - state.lineStart));
    // The file's last line feed ends its last line; no line follows it.
    if (lineEnd == input.pEnd && !span.empty() && span.back() == '\n')
        span.remove_suffix(1);
    if (!span.empty() && span.back() == '\r')
        span.remove_suffix(1);
    std::string piece;
    unsigned nNumber = state.nLine;
    for (std::size_t i = 0; i <= span.size(); ++i) {
        if (i == span.size() || span[i] == '\n') {
            if (i < span.size() && !piece.empty() && piece.back() == '\r')
                piece.pop_back();
            sink.AddLine(FormatLine(nNumber++, piece, sink.ExpandTab()));
            ++state.nHitLines;
            piece.clear();
        } else {
            piece += span[i];
        }
    }
    for (const char* q = state.p; q < input.pEnd && q <= lineEnd; ++q)
        state.nLine += (*q == '\n');
    state.p = lineEnd < input.pEnd ? lineEnd + 1 : input.pEnd;
    state.lineStart = state.p;
}

// The end-of-file rule: a blank line after a file with hits, else the failure.
inline void FinishFile(CListingSink& sink, const SScanState& state) {
    if (state.nHitLines > 0)
        sink.AddLine(" ");
    else
        sink.AddFailure("No match Found!");
}

} // namespace reference
