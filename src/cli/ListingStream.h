// lorvane-find's listing on standard output. A listing's lines are final
// once stored, so when someone reads the output as it comes (a pipe, a
// terminal) the lines are written while the run goes on (see COutputStream).
// An output that is a regular file gets the whole listing once the run ends,
// in large pieces. With colours, the file lines' paths, the hit lines'
// numbers and their matches are coloured as they are written.
#pragma once

#include "cli/OutputStream.h"
#include "match/MatchSpans.h"
#include "search/LineStore.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CTermColors;

class CListingStream : public IRunningOutput {
  public:
    // Writes the lines of `store` to `out`; while the run goes on only when
    // `out` is not a regular file.
    CListingStream(const CLineStore& store, std::FILE* out);
    CListingStream(const CListingStream&) = delete;
    CListingStream& operator=(const CListingStream&) = delete;

    // Colours the lines written from now on with `colors`, the matches in a
    // hit line's text where `findSpans` says (none: no colours).
    using FindSpans = std::function<void(std::string_view text, std::vector<SMatchSpan>& spans)>;
    void SetColors(const CTermColors* pColors, FindSpans findSpans);

    // During the run: writes the lines stored since the last write when a
    // piece is full, when nothing was written yet, or when the last write is
    // a moment ago. Does nothing for a regular file or after a failure.
    // Returns false once writing has failed (the run should stop).
    bool WriteWhileRunning() override;
    // At the end: writes every line not written yet, stopping when the
    // program is asked to end (CConsoleSignals::TerminateFlag).
    EOutputWrite WriteRest();

    // True when lines are stored that are not written yet.
    bool HasWaitingOutput() const override {
        return m_nNext < m_store.Count() || m_out.HasWaitingOutput();
    }
    bool WritesToTerminal() const override { return m_out.WritesToTerminal(); }

    // Why writing failed (a Failed outcome).
    const std::string& Reason() const { return m_out.Reason(); }

  private:
    EOutputWrite Fill(bool bFinal);
    EOutputWrite WriteLine(std::string_view line, bool bFinal);

    const CLineStore& m_store;
    COutputStream m_out;
    std::size_t m_nNext = 0; // the first line not yet written
    const CTermColors* m_pColors = nullptr;
    FindSpans m_findSpans;
    std::string m_strColored; // reused for every coloured line
    std::vector<SMatchSpan> m_arrSpans;
};
