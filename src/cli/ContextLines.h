// The lines around the hits that the grep-like formats show (-A, -B, -C),
// as grep shows them: the "before" lines counted back from a hit's first
// line, the "after" lines from its last, a line shown once however many
// hits it lies near (a hit's own lines are never context), and a separator
// between groups of lines that do not touch (also between files).
#pragma once

#include "match/MatchSink.h"

#include <cstddef>
#include <string>
#include <string_view>

// One line of a file.
struct SFileLine {
    unsigned nLine = 0;
    std::string_view strText;    // without its line end
    std::string_view strWithEnd; // with the line end the file has (none at its end)
    std::size_t nOffset = 0;     // where it begins in the file
};

class IContextSink {
  public:
    virtual ~IContextSink() = default;
    virtual void ContextLine(const std::string& strPath, const SFileLine& line) = 0;
    virtual void GroupSeparator() = 0;
};

class CContextLines {
  public:
    // `nBefore` and `nAfter` lines around each hit; `bGroups`: separators
    // between groups (a context option was given).
    CContextLines(int nBefore, int nAfter, bool bGroups);

    // A hit of file `strPath` is about to be written: gives `sink` the lines
    // due before it (the last one's "after" lines, a separator, its own
    // "before" lines).
    void BeforeHit(const std::string& strPath, const SHit& hit, IContextSink& sink);
    // The hit was written.
    void AfterHit(const SHit& hit);
    // The search of file `strPath` ended: its last "after" lines.
    void EndFile(const std::string& strPath, IContextSink& sink);

    // The line of `text` that begins at `nOffset`, numbered `nLine`.
    static SFileLine LineAt(std::string_view text, std::size_t nOffset, unsigned nLine);
    // The hit's lines as the file has them, the last one's line end included.
    static std::string_view HitLinesWithEnd(const SHit& hit);

  private:
    void ShowAfterLines(unsigned nBeforeLine, IContextSink& sink);
    void Show(const SFileLine& line, IContextSink& sink);

    int m_nBefore;
    int m_nAfter;
    bool m_bGroups;
    std::string m_strPath;          // the file of the last hit
    std::string_view m_text;        // its text
    unsigned m_nLastShown = 0;      // the last line shown of it (0: none)
    std::size_t m_nAfterOffset = 0; // the next "after" line's start
    int m_nAfterLeft = 0;
    bool m_bShownAny = false;
};
