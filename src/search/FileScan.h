// The scan of one Search File list entry: the refusals (an executable's
// extension, a file that cannot be opened, read or is too large, a file that
// is not text), the read into the reused text buffer, and the hand-over to
// the matcher the document's options choose. The matcher reports to the scan,
// which passes hits to the listing and progress to the reporter.
#pragma once

#include "match/FindStringPrep.h"
#include "match/FoldedMatch.h"
#include "match/MatchSink.h"
#include "match/PcrePattern.h"
#include "match/RegularExp.h"
#include "search/FileReader.h"
#include "search/ListingWriter.h"
#include "search/ReadAhead.h"
#include "search/RunReporter.h"
#include "search/RunState.h"
#include "search/SearchCriteria.h"
#include "search/TextBuffer.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// How long the run waits for a file read ahead before it lets events through
// again (and so sees an abort).
inline constexpr std::chrono::milliseconds kReadAheadWait{10};

class CFileScan : public IMatchSink {
  public:
    // Scans with the options of `criteria` for the run whose state is
    // `state`; under Regular Expression the matcher is given `pRegExpList`,
    // the compiled pattern (which must then be set), and a Perl-compatible
    // search `pPcre`, its compiled pattern (which must then be set).
    CFileScan(const SSearchCriteria& criteria, CListingWriter& listing, CRunReporter& reporter,
              const CRunState& state, const CRegExpList* pRegExpList = nullptr,
              const CPcrePattern* pPcre = nullptr);
    CFileScan(const CFileScan&) = delete;
    CFileScan& operator=(const CFileScan&) = delete;

    // Searches one Search File list entry split into its directory part and
    // file name part for the prepared Find String. Returns 1 when the file's
    // text was examined, 0 when the file could not be searched (it then has
    // its failure line). Pumps events.
    int ScanFile(const std::string& strDir, const std::string& strName,
                 const SPreparedFindString& prepared);
    // The same for list entry `nIndex`, whose file `ahead` reads: waits for
    // its outcome, letting events through every kReadAheadWait meanwhile,
    // and gives exactly the lines and status texts ScanFile gives (a file
    // the readers left to the run is read here, as ScanFile reads it).
    // Returns 0 without a failure line when the run stops while it waits.
    // Pumps events.
    int ScanFile(CReadAhead& ahead, std::size_t nIndex, const std::string& strDir,
                 const std::string& strName, const SPreparedFindString& prepared);

    // False for names whose extension (after the last dot, any case) is EXE,
    // COM, SYS, BIN, OBJ or DLL.
    static bool IsSearchableFile(std::string_view strName);

    // The path of the file scanned last, as its file and failure lines name it.
    const std::string& CurrentFile() const { return m_szCurrentFile; }

    // IMatchSink: hits go to the listing (the file line ahead of the first),
    // failures are the current file's, progress goes to the reporter (and
    // pumps); the scan stops when the run is aborted or the listing stopped it.
    void AddHit(const SHit& hit) override { m_listing.WriteHit(hit); }
    void EndFile(bool bAnyHit) override { m_listing.EndFile(bAnyHit); }
    void AddFailure(std::string_view reason) override {
        m_listing.AddFailure(m_szCurrentFile, reason);
    }
    void ShowProgress(std::string_view text, int nPercent) override {
        m_reporter.ShowProgress(text, nPercent);
    }
    bool ShouldStop() const override { return m_state.IsStopped(); }

  private:
    // Makes strDir/strName the current file; false (with its failure line)
    // when its name is refused.
    bool BeginFile(const std::string& strDir, const std::string& strName);
    // The scan of the current file read in this thread: open, read, check
    // and match. Returns what ScanFile returns. Pumps events.
    int ReadAndScan(const std::string& strDir, const std::string& strName,
                    const SPreparedFindString& prepared);
    // Gives the failure line of a file that could not be opened, was too
    // large or found no memory; returns false then.
    bool CheckOpened(const SFileRead& read);
    // The rest of the scan after the read: its failure, the text check, the
    // matcher. Returns what ScanFile returns.
    int ScanText(const std::string& strName, const SFileRead& read,
                 const SPreparedFindString& prepared);
    // Hands the text [text, end) to the matcher, with the hits a reader
    // found in it ahead (`pPcreHits`, or nullptr); returns 1.
    int MatchText(const std::string& strName, const char* text, const char* end, long long length,
                  const SPreparedFindString& prepared, const SPcreHitsAhead* pPcreHits);

    const SSearchCriteria& m_criteria;
    CListingWriter& m_listing;
    CRunReporter& m_reporter;
    const CRunState& m_state;
    const CRegExpList* m_pRegExpList;
    const CPcrePattern* m_pPcre;
    std::string m_szCurrentFile;
    CTextBuffer m_buffer; // one file's text, reused from file to file
    CFoldBuffer m_folded; // its case-folded text, when a search needs it
    CTextBuffer m_utf16;  // the UTF-8 of a file in UTF-16
    CFileReader m_reader; // opens the files read in this thread
};
