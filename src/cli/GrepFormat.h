// lorvane-find's grep and vimgrep formats: one output line per line of a
// hit ("PATH:LINE:TEXT", or "PATH:LINE:COLUMN:TEXT" for vim's grepformat,
// COLUMN the 1-based byte column of the match), the lines around hits as
// "PATH-LINE-TEXT" with "--" between groups, TEXT as it stands in the file.
// Failures go to standard error as "lorvane-find: PATH: REASON"; a file
// without a match gives nothing.
#pragma once

#include "cli/ContextLines.h"
#include "cli/OutputStream.h"
#include "cli/TermColors.h"
#include "match/MatchSpans.h"
#include "search/HitOutput.h"

#include <cstdio>
#include <string>
#include <vector>

// What the grep-like formats show around hits.
struct SContextOptions {
    int nBefore = 0;
    int nAfter = 0;
    bool bGroups = false; // a context option was given
};

class CGrepFormat : public IHitOutput, private IContextSink {
  public:
    // Writes to `out`, failures to `err`; `bColumn` for vimgrep; colours
    // with `pColors` (none: plain).
    CGrepFormat(COutputStream& out, std::FILE* err, bool bColumn, const SContextOptions& context,
                const CTermColors* pColors);

    void BeginScan(const SMatchSetup& setup) override { m_setup = setup; }
    void Hit(const std::string& strPath, const SHit& hit) override;
    void EndFile(const std::string& strPath, std::size_t nBytes) override;
    void Failure(const std::string& strPath, std::string_view reason) override;

  private:
    void ContextLine(const std::string& strPath, const SFileLine& line) override;
    void GroupSeparator() override;
    void AppendColored(EColorRole role, std::string_view text);
    const std::string& Shown(const std::string& strPath);
    void Flush();

    COutputStream& m_out;
    std::FILE* m_pErr;
    bool m_bColumn;
    CContextLines m_context;
    const CTermColors* m_pColors;
    SMatchSetup m_setup;
    std::string m_strLine;  // reused for every output line
    std::string m_strShown; // a path with control bytes, escaped
    std::vector<SMatchSpan> m_arrSpans;
};
