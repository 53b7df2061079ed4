// The listing's text, written in one place: the header block, a file's line
// ahead of its first hit, the hits' lines, the failure lines and the closing
// lines. Lines go into a listing (and the first Display Frame of them into
// the window's list) up to the listing's line limit. It keeps the counts a
// run's summary gives and stops the run when storing must end. The
// recogniser of these lines is ListingLine.
#pragma once

#include "match/MatchSink.h"
#include "platform/SearchHost.h"
#include "search/HitOutput.h"
#include "search/LorvaneDoc.h"
#include "search/RunState.h"
#include "search/SearchCriteria.h"

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxListedLine = 2047; // bytes of one matched line's text
inline constexpr const char* kNoMatchReason = "No match Found!";
inline constexpr const char* kFailureBlockTitle =
    "Didn't find a match or had a problem with the following files:";
inline constexpr const char* kAbortedByUserLine =
    "     *** Find Operation Aborted by customer! ***";

// What a listing holds, for the run's summary.
struct SListingCounts {
    int nMatchedLines = 0;  // matched lines stored
    int nFilesWithHits = 0; // files with a matched line stored
    int nFailures = 0;      // numbered failures (files and directories)
};

class CListingWriter {
  public:
    // Writes into `listing` for the run whose state is `state`; tabs in hit
    // lines become `nExpandTab` spaces.
    CListingWriter(CListing& listing, CRunState& state, ISearchHost& host, int nExpandTab);
    CListingWriter(const CListingWriter&) = delete;
    CListingWriter& operator=(const CListingWriter&) = delete;

    // What the listing stores is also told to `pOutput` (none: nobody).
    void SetOutput(IHitOutput* pOutput) { m_pOutput = pOutput; }
    IHitOutput* Output() const { return m_pOutput; }

    // Tabs in hit lines become `nExpandTab` spaces from now on.
    void SetExpandTab(int nExpandTab) { m_nExpandTab = nExpandTab; }
    // With `bListMisses` false, a file searched without a match is no
    // failure: it gets no "No match Found!" line, no number and no word to
    // the output, so the other failures are numbered 1..n among themselves.
    void SetListMisses(bool bListMisses) { m_bListMisses = bListMisses; }

    // Stores the header block of a search for the Find String and options of
    // `criteria`, its blank line included; returns how many lines it has.
    int WriteHeader(const SSearchCriteria& criteria);
    // Stores a line of its own (a note that ends a run, a closing line), the
    // pending file line first. Past the line limit the limit's note is
    // stored once, nothing else is, and the run stops. Memory running out
    // stops the run with "Memory Limit Reached!".
    void WriteLine(std::string_view text);

    // The next line stored is preceded by the file line of `strPath`.
    void BeginFile(const std::string& strPath);
    // The pending file line (if any) is not stored.
    void DropPendingFile() { m_bFilePending = false; }
    // Stores the lines of a hit of the current file ("%05u  " and the line,
    // tabs expanded, cut at kMaxListedLine bytes), which are counted.
    void WriteHit(const SHit& hit);
    // The current file's text, `nBytes` long, was searched (its hits were
    // written before).
    void FileSearched(std::size_t nBytes);
    // The current file's scan ended: a blank line after its hits, or its
    // "No match Found!" failure.
    void EndFile(bool bAnyHit);
    // Numbers a failure of `strPath` (a file or a directory) with `reason`
    // into the failure list (a "No match Found!" only while misses are
    // listed).
    void AddFailure(const std::string& strPath, std::string_view reason);
    // The closing block: the failure list's title and lines, referred to
    // without a copy (the list is not changed once stored), between blank
    // lines; nothing when nothing failed.
    void WriteFailureBlock();

    // True once the listing's line limit was reached (its note stored).
    bool ReachedLineLimit() const { return !m_bLineLimitNote; }
    const SListingCounts& Counts() const { return m_counts; }

  private:
    // Stores `text` unless the limit is reached; returns whether it did.
    bool Add(std::string_view text, bool bKept = false);
    bool StoreOneLine(std::string_view text, bool bAddToList, bool bKept = false);
    void OutOfMemory();

    CListing& m_listing;
    IHitOutput* m_pOutput = nullptr;
    CRunState& m_state;
    ISearchHost& m_host;
    int m_nExpandTab;
    std::string m_strPendingFile;
    std::string m_strLine; // reused for every hit line
    bool m_bFilePending = false;
    bool m_bFileCounted = false; // the pending file's hits are counted already
    bool m_bLineLimitNote = true;
    bool m_bListMisses = true;
    SListingCounts m_counts;
};
