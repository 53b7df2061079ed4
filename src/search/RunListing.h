// The listing a run stores: every line goes through here into the document's
// line store (and the first Display Frame of them into the window's list),
// up to the listing's line limit; failures are numbered into the failure
// list. It keeps the counts a run's summary gives and says when storing
// must stop the run.
#pragma once

#include "platform/SearchHost.h"
#include "search/LorvaneDoc.h"

#include <string>
#include <string_view>

class CRunListing {
  public:
    CRunListing(CLorvaneDoc& doc, ISearchHost& host);
    CRunListing(const CRunListing&) = delete;
    CRunListing& operator=(const CRunListing&) = delete;

    // Stores a listing line, the pending file line first. Past the line
    // limit the limit's note is stored once, nothing else is, and the run
    // stops. Memory running out stops the run with "Memory Limit Reached!".
    void AddLine(std::string_view text);
    // The same for a matched line of a file, which is counted.
    void AddMatchedLine(std::string_view text);
    // Stores a line of the document's failure list without a copy: the
    // store refers to it (the list is not changed once the run stores it).
    void AddFailureLine(const std::string& failure);
    // The next line stored is preceded by the file line of `strPath`.
    void SetPendingFile(const std::string& strPath);
    // The pending file line (if any) is not stored.
    void DropPendingFile() { m_bFilePending = false; }
    // Numbers a failure of `strPath` (a file or a directory) with `reason`
    // into the failure list.
    void AddFailure(const std::string& strPath, std::string_view reason);
    // Memory ran out outside the listing: the run stops.
    void StopForOutOfMemory();

    // True once storing stopped the run (the line limit or memory).
    bool IsStopped() const { return m_bStop; }
    bool ReachedLineLimit() const { return !m_bLineLimitNote; }
    bool RanOutOfMemory() const { return m_bOutOfMemory; }
    int MatchedLines() const { return m_nMatchedLines; }
    int FilesWithHits() const { return m_nFilesWithHits; }
    int Failures() const { return m_nFailures; }

  private:
    // Stores `text` unless the limit is reached; returns whether it did.
    bool Add(std::string_view text, bool bKept = false);
    bool StoreOneLine(std::string_view text, bool bAddToList, bool bKept = false);
    void OutOfMemory();

    CLorvaneDoc& m_doc;
    ISearchHost& m_host;
    std::string m_strPendingFile;
    bool m_bFilePending = false;
    bool m_bFileCounted = false; // the pending file's hits are counted already
    bool m_bLineLimitNote = true;
    bool m_bStop = false;
    bool m_bOutOfMemory = false;
    int m_nMatchedLines = 0;
    int m_nFilesWithHits = 0;
    int m_nFailures = 0;
};
