// The matchers end to end, the way a search run drives them: the Lorvane as
// typed and the options are prepared, checked and compiled, then each file
// text is scanned by the fast matcher and by its plain reference version;
// their transcripts must be the same line for line.
//
// Input: a flags byte (bits 0-1 the kind: plain, wild cards, regular
// expression; bit 2 match case; bit 3 whole word; bit 4 Unix file; bits 5-7
// stop after that many stored lines, 0 never), a byte for the tab width, the
// Lorvane up to a NUL byte (at most 64 bytes), then the text (at most 4096).
#include "FuzzInput.h"
#include "ReferencePlainMatcher.h"
#include "ReferenceRegExpMatcher.h"
#include "ReferenceWildCardMatcher.h"
#include "ScanText.h"
#include "TranscriptSink.h"
#include "match/FindStringPrep.h"
#include "match/PlainMatcher.h"
#include "match/RegExpCompile.h"
#include "match/RegExpMatcher.h"
#include "match/RegExpSyntax.h"
#include "match/WildCardMatcher.h"

#include <limits>

namespace {

enum class EKind { Plain, WildCards, RegExp };

struct SOptions {
    EKind eKind = EKind::Plain;
    bool bMatchCase = false;
    bool bWholeWord = false;
    bool bUnixFile = false;
    std::size_t nStopAfter = 0;
    int nExpandTab = 4;
};

void Compare(const std::vector<std::string>& fast, const std::vector<std::string>& reference,
             const std::string& lorvane, const std::string& text, const SOptions& o) {
    if (fast == reference)
        return;
    Finding("matcher and reference differ\nLorvane \"" + Shown(lorvane) + "\" kind " +
            std::to_string(static_cast<int>(o.eKind)) + " case " + std::to_string(o.bMatchCase) +
            " whole " + std::to_string(o.bWholeWord) + " unix " + std::to_string(o.bUnixFile) +
            "\ntext \"" + Shown(text) + "\"\nfast:\n" + Shown(fast) + "reference:\n" +
            Shown(reference));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    SOptions o;
    const std::uint8_t flags = in.Byte();
    o.eKind = static_cast<EKind>((flags & 3) == 3 ? 0 : flags & 3);
    o.bMatchCase = (flags & 4) != 0;
    o.bWholeWord = (flags & 8) != 0 && o.eKind == EKind::Plain;
    o.bUnixFile = (flags & 16) != 0 && o.eKind == EKind::RegExp;
    o.nStopAfter = (flags >> 5) == 0 ? std::numeric_limits<std::size_t>::max() : flags >> 5;
    o.nExpandTab = 1 + in.Byte() % 24;
    const std::string lorvane = in.Piece(64);
    const std::string text = in.Rest(4096);
    // A run refuses an empty Lorvane and, for regular expressions, one whose
    // brackets do not pass the syntax check.
    if (lorvane.empty())
        return 0;
    if (o.eKind == EKind::RegExp && !CheckRegExpSyntax(lorvane).empty())
        return 0;
    const SPreparedFindString prepared =
        PrepareFindString(lorvane, o.eKind == EKind::RegExp, o.bUnixFile, o.bWholeWord);

    const CScanText buffer(text);
    const SMatchInput input = buffer.Input(prepared.strBytes, o.bMatchCase);

    CTranscriptSink fast(o.nStopAfter, o.nExpandTab);
    CTranscriptSink reference(o.nStopAfter, o.nExpandTab);
    switch (o.eKind) {
    case EKind::Plain:
        if (prepared.strBytes.empty())
            return 0; // the run lists "No match Found!" without a matcher
        MatchPlain(fast, input);
        ReferenceMatchPlain(reference, input, prepared.bEndsWithLineEnd);
        break;
    case EKind::WildCards:
        if (prepared.strBytes.empty()) {
            // The run hands even an empty one to the matcher: it must cope.
            MatchWildCards(fast, input);
            return 0;
        }
        MatchWildCards(fast, input);
        ReferenceMatchWildCards(reference, input);
        break;
    case EKind::RegExp: {
        CRegExpList list;
        if (!CompileRegExp(prepared.strBytes, o.bMatchCase, list))
            return 0; // the element limit ends the run before any file
        const SRegExpPattern pattern{&list, prepared.bAnchorLineStart, nullptr};
        MatchRegExp(fast, input, pattern);
        ReferenceMatchRegExp(reference, input, pattern);
        break;
    }
    }
    Compare(fast.m_arrLines, reference.m_arrLines, lorvane, text, o);
    return 0;
}
