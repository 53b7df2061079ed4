// Hits around the edge of the scan's first block, one table over the three
// matchers: a hit whose first byte lies just before, at or just after the
// edge, alone or after a first hit (which moves where the next block
// begins), is listed once with its lines and its match span.
#include "MatchGenerators.h"
#include "MatchTestSupport.h"
#include "match/FindStringPrep.h"
#include "match/PlainMatcher.h"
#include "match/RegExpCompile.h"
#include "match/RegExpMatcher.h"
#include "match/ScanDriver.h"
#include "match/WildCardMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class EMatcher { Plain, WildCards, RegExp };

struct SEdgeCase {
    EMatcher eMatcher;
    const char* typed;
    bool bUnixFile;
    std::vector<std::string> linesBefore; // listed before the "xyzw" line
    const char* matched;                  // the hit's matched bytes
};

// The lines around the edge: the hit's "x" follows an "a" line and an empty
// line, and more of its line follows it up to a CR LF.
const std::string kInsert = "\na\n\nxyzw\r\n";

const SEdgeCase kCases[] = {
    {EMatcher::Plain, "xyz", false, {}, "xyz"},
    {EMatcher::Plain, "xY", false, {}, "xy"},
    {EMatcher::Plain, R"(\nxyz)", false, {""}, "\nxyz"},
    {EMatcher::Plain, R"(a\n\nx)", false, {"a", ""}, "a\n\nx"},
    {EMatcher::WildCards, "x?z", false, {}, "xyz"},
    {EMatcher::WildCards, "*yz", false, {}, "xyz"},
    {EMatcher::WildCards, "xy*", false, {}, "xyzw"},
    {EMatcher::WildCards, R"(?\n\nx*z)", false, {"a", ""}, "a\n\nxyz"},
    {EMatcher::WildCards, R"(\nxyz)", false, {""}, "\nxyz"},
    {EMatcher::RegExp, "xyz", false, {}, "xyz"},
    {EMatcher::RegExp, "[x]+yz", false, {}, "xyz"},
    {EMatcher::RegExp, "[x]*yz", false, {}, "xyz"},
    {EMatcher::RegExp, "(x|q)yz", false, {}, "xyz"},
    {EMatcher::RegExp, "^xyz", false, {}, "xyz"},
    {EMatcher::RegExp, "a$$xyz", true, {"a", ""}, "a\n\nxyz"},
};

// Keeps the hits' matched bytes besides the listing lines.
class CSpanRecorder : public CRecordingMatchSink {
  public:
    void AddHit(const SHit& hit) override {
        m_arrMatched.emplace_back(
            hit.strLines.substr(hit.nMatchStart, hit.nMatchEnd - hit.nMatchStart));
        CRecordingMatchSink::AddHit(hit);
    }
    std::vector<std::string> m_arrMatched;
};

// Scans `text` as a search run with the case's options would.
void Scan(const SEdgeCase& c, const CScanText& text, IMatchSink& sink) {
    const bool bRegExp = c.eMatcher == EMatcher::RegExp;
    const SPreparedFindString prepared = PrepareFindString(c.typed, bRegExp, c.bUnixFile, false);
    const SMatchInput input = text.Input(prepared.strBytes, false);
    switch (c.eMatcher) {
    case EMatcher::Plain:
        MatchPlain(sink, input);
        break;
    case EMatcher::WildCards:
        MatchWildCards(sink, input);
        break;
    case EMatcher::RegExp: {
        CRegExpList list;
        ASSERT_TRUE(CompileRegExp(prepared.strBytes, false, list));
        MatchRegExp(sink, input, SRegExpPattern{&list, prepared.bAnchorLineStart, nullptr});
        break;
    }
    }
}

// The listing lines of the hit whose "xyzw" is line `nLine`.
void AddExpectedHit(const SEdgeCase& c, unsigned nLine, std::vector<std::string>& expected) {
    const std::size_t nBefore = c.linesBefore.size();
    for (std::size_t i = 0; i < nBefore; ++i)
        expected.push_back(Line(nLine - static_cast<unsigned>(nBefore - i), c.linesBefore[i]));
    expected.push_back(Line(nLine, "xyzw"));
}

TEST(ScanBlockEdge, EveryMatcherListsAHitAtTheEdgeOnce) {
    for (const SEdgeCase& c : kCases) {
        // The "x" two bytes before the block, as its first byte (after a
        // line feed as the block's last byte), and two bytes after.
        for (std::size_t offset : {1u, 3u, 5u}) {
            for (bool bAfterAHit : {false, true}) {
                SCOPED_TRACE("typed \"" + std::string(c.typed) + "\" matcher " +
                             std::to_string(static_cast<int>(c.eMatcher)) + " at edge + " +
                             std::to_string(offset) + " - 3" + (bAfterAHit ? " after a hit" : ""));
                std::string content = Filler(kScanBlockBytes + 4000);
                std::size_t base = 0;
                std::vector<std::string> expected;
                if (bAfterAHit) {
                    // A first hit moves the scan: the next block begins
                    // after that hit's line.
                    content.replace(10, kInsert.size(), kInsert);
                    base = content.find('\n', 10 + kInsert.find('x')) + 1;
                }
                const std::size_t x = base + kScanBlockBytes + offset - 3;
                content.replace(x - kInsert.find('x'), kInsert.size(), kInsert);
                const auto lineOf = [&](std::size_t at) {
                    return static_cast<unsigned>(
                        std::count(content.begin(), content.begin() + static_cast<long>(at), '\n') +
                        1);
                };
                if (bAfterAHit)
                    AddExpectedHit(c, lineOf(10 + kInsert.find('x')), expected);
                AddExpectedHit(c, lineOf(x), expected);
                expected.push_back(" ");

                CScanText text(content);
                CSpanRecorder sink;
                Scan(c, text, sink);
                EXPECT_EQ(sink.Transcript(), expected);
                EXPECT_EQ(sink.m_arrMatched,
                          std::vector<std::string>(bAfterAHit ? 2 : 1, c.matched));
            }
        }
    }
}

} // namespace
