// The Perl-compatible matcher held against a plain loop of pcre2_match over
// the whole text. The pattern is compiled by the matcher and, on its own, by
// the loop with the same options (but no offset limit) for the same engine,
// machine code or the interpreter. The matcher scans the text in pieces of
// the chosen size, once by itself and once after a search ahead has found
// the first hits (as a reader thread does), and all three transcripts must
// be the same. A search that reaches a match limit is not compared with the
// loop, but the matcher must give the same transcript with and without the
// hits found ahead. Over invalid bytes PCRE2's answer depends on where a
// search starts, which is its own fault: the interpreter may miss a "$" at
// the very end or take the end of a valid stretch for the end of the text,
// and the machine code misses a match at the end of a valid stretch (a
// look-behind at a line's start before an invalid byte) from the text's
// start but finds it from a piece's. So the interpreter is compared with the
// loop on valid UTF-8 only, and the machine code on invalid bytes only where
// the text is one piece. A pattern that asks where the search started ("\G", or a verb
// that ends the search where it started without trying later starts) is
// compared only where the text is one piece: each piece is a search of its
// own.
//
// Input: a flags byte (bit 0 match case; bit 1 the interpreter instead of
// machine code; bits 2-4 stop after that many stored lines, 0 never; bits
// 5-7 the search ahead is told to stop at that look, 0 never), a byte for the
// piece size (0 the scan's own, else that many bytes), a byte for the most
// hits the search ahead keeps (0 no bound), the pattern up to a NUL byte (at
// most 64 bytes), then the text (at most 2048).
#include "FuzzInput.h"
#include "ReferenceListing.h"
#include "ScanText.h"
#include "TranscriptSink.h"
#include "match/PcreMatcher.h"
#include "match/PcrePattern.h"
#include "platform/Utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

const std::string kNoMatch = "FAILURE No match Found!";
const std::string kTooComplex = std::string("FAILURE ") + kPcreTooComplexReason;

struct SOptions {
    bool bMatchCase = false;
    bool bMachineCode = true;
    std::size_t nStopAfter = 0;
    int nAheadStopsAtLook = 0;
    std::size_t nPieceBytes = kScanBlockBytes;
    std::size_t nMaxHitsAhead = 0;
};

// The loop's own compiled pattern and what its searches need.
struct SLoopPattern {
    pcre2_code* pCode = nullptr;
    pcre2_match_context* pContext = nullptr;
    pcre2_match_data* pData = nullptr;
    pcre2_jit_stack* pJitStack = nullptr;

    SLoopPattern() = default;
    SLoopPattern(const SLoopPattern&) = delete;
    SLoopPattern& operator=(const SLoopPattern&) = delete;
    ~SLoopPattern() {
        pcre2_match_data_free(pData);
        pcre2_jit_stack_free(pJitStack);
        pcre2_match_context_free(pContext);
        pcre2_code_free(pCode);
    }
};

// Compiles `pattern` the way the matcher documents it: UTF-8 with invalid
// bytes allowed, Unicode classes, "^" and "$" at every line, CR, LF and
// CR LF as line ends, caseless unless case matters; held to the same match
// limits; as machine code with `bMachineCode`. False when PCRE2 refuses it.
bool CompileLoopPattern(const std::string& pattern, bool bMatchCase, bool bMachineCode,
                        SLoopPattern& loop) {
    pcre2_compile_context* compile = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compile, PCRE2_NEWLINE_ANYCRLF);
    std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP | PCRE2_MULTILINE;
    if (!bMatchCase)
        options |= PCRE2_CASELESS;
    int nError = 0;
    PCRE2_SIZE nOffset = 0;
    loop.pCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                               options, &nError, &nOffset, compile);
    pcre2_compile_context_free(compile);
    if (loop.pCode == nullptr)
        return false;
    if (bMachineCode && pcre2_jit_compile(loop.pCode, PCRE2_JIT_COMPLETE) != 0)
        Finding("the loop's pattern does not compile to machine code");
    loop.pContext = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(loop.pContext, kPcreMatchLimit);
    pcre2_set_depth_limit(loop.pContext, kPcreMatchLimit);
    pcre2_set_heap_limit(loop.pContext, kPcreHeapLimitKiB);
    if (bMachineCode) {
        loop.pJitStack = pcre2_jit_stack_create(32 * 1024, kPcreJitStackBytes, nullptr);
        pcre2_jit_stack_assign(loop.pContext, nullptr, loop.pJitStack);
    }
    loop.pData = pcre2_match_data_create_from_pattern(loop.pCode, nullptr);
    return true;
}

// The loop's listing of `input`: from the start of the text (and after each
// hit from the line after its last line) the first match of the whole text
// at or after there; its lines, from the one it starts in to the one its last
// byte lies in (an empty match's line is the one it stands in), are listed.
// No match starts past a final line feed. False when a search reached a
// limit.
bool ListByLoop(const SLoopPattern& loop, const SMatchInput& input, CTranscriptSink& sink) {
    const char* const start = input.pStart;
    const std::size_t nLength = static_cast<std::size_t>(input.pEnd - start);
    reference::SScanState state;
    state.p = start;
    state.lineStart = start;
    while (state.p < input.pEnd) {
        if (sink.ShouldStop())
            break;
        const int rc =
            pcre2_match(loop.pCode, reinterpret_cast<PCRE2_SPTR>(start), nLength,
                        static_cast<std::size_t>(state.p - start), 0, loop.pData, loop.pContext);
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        if (rc < 0)
            return false;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(loop.pData);
        const std::size_t nStart = ovector[0];
        const std::size_t nEnd = std::max(ovector[0], ovector[1]);
        if (nStart == nLength && start[nLength - 1] == '\n')
            break;
        for (const char* q = state.p; q < start + nStart; ++q) {
            if (*q == '\n')
                state.CountLineFeed(q);
        }
        state.p = start + nStart;
        const std::size_t nLast = nEnd > nStart ? nEnd - 1 : nStart;
        const char* lineEnd = start + nLast;
        while (lineEnd < input.pEnd && *lineEnd != '\n')
            ++lineEnd;
        reference::ListHitAndMoveOn(sink, input, state, lineEnd);
    }
    reference::FinishFile(sink, state);
    return true;
}

// The matcher after a search ahead, as a search run drives it: a search
// that finds nothing lists "No match Found!" without a scan.
std::vector<std::string> ScanAfterSearchAhead(const CPcrePattern& pattern, const CScanText& text,
                                              const SOptions& o) {
    CPcreWorkArea area(pattern);
    if (!area.IsUsable())
        Finding("no work area for the search ahead");
    int nLooks = 0;
    const auto shouldStop = [&nLooks, &o] { return ++nLooks == o.nAheadStopsAtLook; };
    SPcreHitsAhead ahead;
    const EPcreProbe eProbe = FindPcreHitsAhead(pattern, area, text.Start(), text.Length(), ahead,
                                                shouldStop, o.nMaxHitsAhead, o.nPieceBytes);
    if (eProbe == EPcreProbe::NoHit)
        return {kNoMatch};
    if (ahead.arrMatches.size() > o.nMaxHitsAhead || ahead.nResumeAt > text.Length())
        Finding("the search ahead kept " + std::to_string(ahead.arrMatches.size()) +
                " hits and resumes at " + std::to_string(ahead.nResumeAt));
    for (const SPcreMatch& match : ahead.arrMatches) {
        if (match.nStart > match.nEnd || match.nEnd > text.Length())
            Finding("a match found ahead lies outside the text");
    }
    CTranscriptSink sink(o.nStopAfter, 4);
    SPcreScanOptions options;
    options.nPieceBytes = o.nPieceBytes;
    options.pHitsAhead = &ahead;
    MatchPcre(sink, text.Input("", o.bMatchCase), pattern, options);
    return sink.m_arrLines;
}

// Whether `pattern` may match differently when a search starts later: "\G"
// or a verb that stops the search from trying later starts.
bool AsksWhereTheSearchStarted(const std::string& pattern) {
    for (const char* token : {"\\G", "(*COMMIT", "(*PRUNE", "(*SKIP", "(*THEN"}) {
        if (pattern.find(token) != std::string::npos)
            return true;
    }
    return false;
}

bool GaveUp(const std::vector<std::string>& transcript) {
    return std::find(transcript.begin(), transcript.end(), kTooComplex) != transcript.end();
}

void Compare(const char* what, const std::vector<std::string>& scan,
             const std::vector<std::string>& expected, const std::string& pattern,
             const std::string& text, const SOptions& o) {
    if (scan == expected)
        return;
    Finding(std::string(what) + "\npattern \"" + Shown(pattern) + "\" case " +
            std::to_string(o.bMatchCase) + " machine code " + std::to_string(o.bMachineCode) +
            " piece " + std::to_string(o.nPieceBytes) + " hits ahead " +
            std::to_string(o.nMaxHitsAhead) + "\ntext \"" + Shown(text) + "\"\nscan:\n" +
            Shown(scan) + "expected:\n" + Shown(expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    SOptions o;
    const std::uint8_t flags = in.Byte();
    o.bMatchCase = (flags & 1) != 0;
    o.bMachineCode = (flags & 2) == 0;
    o.nStopAfter =
        ((flags >> 2) & 7) == 0 ? std::numeric_limits<std::size_t>::max() : (flags >> 2) & 7;
    o.nAheadStopsAtLook = flags >> 5;
    const std::uint8_t piece = in.Byte();
    o.nPieceBytes = piece == 0 ? kScanBlockBytes : piece;
    const std::uint8_t maxHits = in.Byte();
    o.nMaxHitsAhead = maxHits == 0 ? std::numeric_limits<std::size_t>::max() : maxHits;
    const std::string pattern = in.Piece(64);
    const std::string text = in.Rest(2048);

    std::string strError;
    const std::unique_ptr<CPcrePattern> compiled =
        CPcrePattern::Compile(pattern, o.bMatchCase, strError, o.bMachineCode);
    SLoopPattern loop;
    const bool bLoopCompiled =
        CompileLoopPattern(pattern, o.bMatchCase, compiled && compiled->IsJit(), loop);
    if (!compiled || !bLoopCompiled) {
        if (compiled || (bLoopCompiled && strError.find("out of memory") == std::string::npos))
            Finding("one compile refuses what the other takes\npattern \"" + Shown(pattern) +
                    "\" error \"" + strError + "\"");
        return 0;
    }
    if (strError != "")
        Finding("a compiled pattern with an error: " + strError);

    const CScanText buffer(text);
    CTranscriptSink scan(o.nStopAfter, 4);
    SPcreScanOptions options;
    options.nPieceBytes = o.nPieceBytes;
    MatchPcre(scan, buffer.Input("", o.bMatchCase), *compiled, options);
    const std::vector<std::string> afterAhead = ScanAfterSearchAhead(*compiled, buffer, o);
    // The limits count the same work either way: a scan that gives up does
    // so with the hits found ahead too.
    Compare("the scan differs after a search ahead", afterAhead, scan.m_arrLines, pattern, text, o);

    if (text.size() > o.nPieceBytes && AsksWhereTheSearchStarted(pattern))
        return 0;
    // (A pattern may ask for the interpreter itself.)
    std::size_t nJitSize = 0;
    pcre2_pattern_info(loop.pCode, PCRE2_INFO_JITSIZE, &nJitSize);
    if (!IsValidUtf8(text) && (nJitSize == 0 || text.size() > o.nPieceBytes))
        return 0;
    CTranscriptSink expected(o.nStopAfter, 4);
    if (!ListByLoop(loop, buffer.Input("", o.bMatchCase), expected) || GaveUp(scan.m_arrLines))
        return 0;
    Compare("the scan differs from the whole text's matches", scan.m_arrLines, expected.m_arrLines,
            pattern, text, o);
    return 0;
}
