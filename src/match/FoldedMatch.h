// A case-insensitive plain or wild-card scan under Unicode simple case
// folding: the text and the Find String are folded (see CaseFold.h) and the
// matcher compares the folded bytes exactly; its hits are told to the sink
// as they lie in the text as it stands (the folded text may be shorter or
// longer: the Kelvin sign is one byte once folded).
#pragma once

#include "match/MatchSink.h"
#include "platform/LargeBuffer.h"

#include <cstddef>

// The folded text of one file after another, in memory that is mapped once
// and grown only for a larger file.
class CFoldBuffer {
  public:
    // Room for `nBytes`, or nullptr when memory runs out.
    char* Reserve(std::size_t nBytes);

  private:
    CLargeBuffer m_memory;
    std::size_t m_nCapacity = 0;
};

// Scans `input` (whose bMatchCase is false) like MatchPlain, or like
// MatchWildCards with `bWildCards`, comparing folded text; `scratch` holds
// the folded text (reused from file to file). Without memory for it the file
// is searched as bytes (ASCII letters folded). Pumps events through the
// sink's progress reports.
void MatchFolded(IMatchSink& sink, const SMatchInput& input, bool bWildCards, CFoldBuffer& scratch);

// The matcher a case-insensitive plain or wild-card scan of `input` takes:
// the folded scan where the Find String or the text asks for it
// (NeedsFoldedText), else the byte matcher as it is.
void MatchPlainOrWildCards(IMatchSink& sink, const SMatchInput& input, bool bWildCards,
                           CFoldBuffer& scratch);
