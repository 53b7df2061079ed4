// The running search of one view: it takes a search from its header block to
// its closing lines and says how it went. The window the run belongs to is
// reached only through the host. The jobs of a run each have a class of
// their own: the listing's text (ListingWriter), the status texts and pumps
// (RunReporter), the directory walk and its filter (DirectoryWalk,
// FileFilter) and the scan of one file (FileScan).
#pragma once

#include "match/RegularExp.h"
#include "platform/SearchHost.h"
#include "search/DirectoryWalk.h"
#include "search/FileScan.h"
#include "search/ListingWriter.h"
#include "search/LorvaneDoc.h"
#include "search/ReadAhead.h"
#include "search/RunReporter.h"

#include <memory>
#include <string>

inline constexpr const char* kElementLimitLine =
    "Maximum of 55 Group/Set expressions reached.  Can't continue!!";

// Said at the end of a run that the line limit cut short: the listing's own
// note is at its very end, where nobody looks.
inline constexpr const char* kLineLimitMessage =
    "The listing reached 128,000 lines: the search stopped before the end of the file list.";

// Why a run ended.
enum class ERunEnd {
    Done,        // every file was searched (or there was none to search)
    Aborted,     // the user stopped it (the start directory dialog cancelled too)
    LineLimit,   // the listing reached its line limit
    OutOfMemory, // memory ran out ("Memory Limit Reached!" or "Out-of-Memory!")
    Refused,     // the Lorvane could not be compiled (the element limit)
};

// What a run did, for the window that ran it.
struct SRunSummary {
    int nLinesListed = 0;   // store lines, the header included
    int nHeaderLines = 5;   // lines of the header block, its blank line included
    int nMatchedLines = 0;  // matched lines stored
    int nFilesWithHits = 0; // files with a matched line stored
    int nFailures = 0;      // numbered failures (files and directories)
    ERunEnd eEnd = ERunEnd::Done;
};

class CSearchRun {
  public:
    CSearchRun(CLorvaneDoc& doc, ISearchHost& host);
    CSearchRun(const CSearchRun&) = delete;
    CSearchRun& operator=(const CSearchRun&) = delete;

    // Runs the document's search: stores the header block, gathers the files
    // (asking the host for the start directory in directory mode), scans
    // them in order and stores the closing lines. Returns what the run did.
    // Pumps events (may re-enter); a host whose pump says the user asked to
    // stop aborts the run. Memory running out anywhere ends the run in order
    // with "Out-of-Memory!"; nothing is thrown. A run is made once.
    SRunSummary RunSearch();

    // Reader threads that read the files ahead of the run (DefaultReaderThreads
    // unless set); 1 reads them in the run's own thread. Set before RunSearch.
    void SetReaderThreads(int nReaders) { m_nReaderThreads = nReaders; }

    // True while the run is between its header block and its closing lines.
    bool IsSearching() const { return m_doc.m_bSearching; }

    // The start directory dialog's answer in directory mode (directory,
    // filter, sub-directories); empty before it was given.
    const SStartDirChoice& StartDirectory() const { return m_startDir; }

  private:
    void RunSearchSteps();
    bool CompilePattern(const SPreparedFindString& prepared);
    bool AskStartDirectory();
    void ScanSearchFiles(CFileScan& scan, const SPreparedFindString& prepared);
    void StoreClosingLines();
    void EndRunEarly(const char* message, ERunEnd eEnd);
    SRunSummary Summary() const;

    CLorvaneDoc& m_doc;
    ISearchHost& m_host;
    CRunReporter m_reporter;
    CListingWriter m_listing;
    CDirectoryWalk m_walk;
    std::unique_ptr<CRegExpList> m_pRegExpList = std::make_unique<CRegExpList>();
    SStartDirChoice m_startDir;
    int m_nReaderThreads = DefaultReaderThreads();
    int m_nHeaderLines = 5;
    int m_nSearchFiles = 0;
    std::string m_strFirstDir;
    ERunEnd m_eEnd = ERunEnd::Done;
};
