// The running search of one document: it takes a search from its header
// block to its closing lines and says how it went. It reads the document's
// criteria (given in full before it starts) and preferences, stores into its
// listing, and reaches the window only through the host, to show itself.
// The jobs of a run each have a class of their own: the listing's text
// (ListingWriter), the status texts and pumps (RunReporter), the directory
// walk and its filter (DirectoryWalk, FileFilter) and the scan of one file
// (FileScan); its live state is a RunState.
#pragma once

#include "match/PcrePattern.h"
#include "match/RegularExp.h"
#include "platform/SearchHost.h"
#include "search/DirectoryWalk.h"
#include "search/FileScan.h"
#include "search/ListingWriter.h"
#include "search/LorvaneDoc.h"
#include "search/ReadAhead.h"
#include "search/RunReporter.h"
#include "search/RunState.h"

#include <memory>
#include <string>

inline constexpr const char* kElementLimitLine =
    "Maximum of 55 Group/Set expressions reached.  Can't continue!!";

// Said at the end of a run that the line limit cut short: the listing's own
// note is at its very end, where nobody looks.
inline constexpr const char* kLineLimitMessage =
    "The listing reached 128,000 lines: the search stopped before the end of the file list.";

// What a run did, for the window that ran it.
struct SRunSummary {
    int nLinesListed = 0;   // store lines, the header included
    int nHeaderLines = 5;   // lines of the header block, its blank line included
    int nMatchedLines = 0;  // matched lines stored
    int nFilesWithHits = 0; // files with a matched line stored
    int nFailures = 0;      // numbered failures (files and directories)
    // Directory mode: what the exclusions, Git's ignore rules and the
    // hidden-folder rule left out (a folder left out is not entered, so its
    // files are not counted).
    int nFilesLeftOut = 0;
    int nFoldersLeftOut = 0;
    ERunEnd eEnd = ERunEnd::Done;
    // A Search File list run that searched its files: the folder of the
    // first, which the front end remembers as the last path ("/" for a file
    // in the root). Empty otherwise.
    std::string strLastPath;
};

class CSearchRun {
  public:
    CSearchRun(CLorvaneDoc& doc, ISearchHost& host);
    ~CSearchRun();
    CSearchRun(const CSearchRun&) = delete;
    CSearchRun& operator=(const CSearchRun&) = delete;

    // Runs the document's search: stores the header block, gathers the files
    // (the criteria's Search File list, or a walk of their start directory),
    // scans them in order and stores the closing lines. Returns what the run
    // did. Pumps events (may re-enter); a host whose pump says the user
    // asked to stop aborts the run. Memory running out anywhere ends the run
    // in order with "Out-of-Memory!"; nothing is thrown. A run is made once.
    SRunSummary RunSearch();

    // Reader threads that read the files ahead of the run (DefaultReaderThreads
    // unless set); 1 reads them in the run's own thread. Set before RunSearch.
    void SetReaderThreads(int nReaders) { m_nReaderThreads = nReaders; }
    // What the listing stores is also told to `pOutput` (another format of
    // the same run). Set before RunSearch.
    void SetHitOutput(IHitOutput* pOutput) { m_listing.SetOutput(pOutput); }

    // True while the run is between its header block and its closing lines.
    bool IsSearching() const { return m_state.IsSearching(); }

  private:
    void RunSearchSteps();
    bool CompilePattern(const SPreparedFindString& prepared);
    bool CompilePcre();
    void ScanSearchFiles(CFileScan& scan, const SPreparedFindString& prepared);
    void StoreClosingLines();
    void EndRunEarly(const char* message, ERunEnd eEnd);
    SRunSummary Summary() const;

    CLorvaneDoc& m_doc;
    const SSearchCriteria& m_criteria;
    ISearchHost& m_host;
    CRunState m_state;
    CRunReporter m_reporter;
    CListingWriter m_listing;
    CDirectoryWalk m_walk;
    std::unique_ptr<CRegExpList> m_pRegExpList = std::make_unique<CRegExpList>();
    // A Perl-compatible search's pattern, shared with the reader threads.
    std::shared_ptr<const CPcrePattern> m_pPcre;
    CStringArray m_arrWalkedFiles; // directory mode: the list's entries, then the walk's files
    const CStringArray* m_pSearchFiles = &m_arrWalkedFiles; // the files searched, in order
    int m_nReaderThreads = DefaultReaderThreads();
    int m_nHeaderLines = 5;
    int m_nSearchFiles = 0;
    std::string m_strFirstDir;
    bool m_bScanned = false; // the file loop ran
    int m_nFilesLeftOut = 0;
    int m_nFoldersLeftOut = 0;
};
