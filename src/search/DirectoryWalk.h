// The directory walk of a directory-mode run: breadth first from the start
// directory (into sub-directories when asked), the files that pass the filter
// gathered, sorted and put on the Search File list. What the leave-out rules
// name is left out (without them: directories whose names begin with ".");
// links to directories, FIFOs, sockets and devices are passed over
// uncounted.
#pragma once

#include "search/FileFilter.h"
#include "search/FoundFiles.h"
#include "search/LeaveOutRules.h"
#include "search/ListingWriter.h"
#include "search/RunReporter.h"

#include <memory>
#include <string>

class CDirectoryWalk {
  public:
    // Failures (a sub-directory that cannot be listed) go to `listing`,
    // counters and pumps to `reporter`.
    CDirectoryWalk(CListingWriter& listing, CRunReporter& reporter);
    CDirectoryWalk(const CDirectoryWalk&) = delete;
    CDirectoryWalk& operator=(const CDirectoryWalk&) = delete;

    // Gathers the files of `strStartDir` (and of its sub-directories with
    // `bSubDirs`) that pass `filter`, sorted (CompareFoundFiles), onto the
    // end of `arrSearchFiles`. A start directory that cannot be listed adds
    // nothing. Shows the counters and pumps events every 100 examined files
    // and at the end; an abort discards what was found. A sort that runs out
    // of memory says so and keeps the walk's order. With `pRules`, the
    // folders and files they name are left out (and counted there).
    void WalkDirectories(const std::string& strStartDir, const CFileFilter& filter, bool bSubDirs,
                         CStringArray& arrSearchFiles, CLeaveOutRules* pRules = nullptr);

    int FilesMatched() const { return m_nFilesMatched; }
    int FilesExamined() const { return m_nFilesExamined; }
    int DirsExamined() const { return m_nDirsExamined; }
    // The system's error (errno) when the start directory could not be
    // listed at all, else 0.
    int StartDirError() const { return m_nStartDirError; }
    // Found files the walk still holds (none once a walk has ended).
    std::size_t FilesHeld() const { return m_pFileList->GetCount(); }

    // The walk's order: case-folded path, case-folded name, then the exact
    // path and name, so the order never depends on the listing's order.
    static int CompareFoundFiles(const CFoundFile& a, const CFoundFile& b);

  private:
    void ListDirectory(const std::string& strPath, bool bStartDirectory, const CFileFilter& filter,
                       bool bSubDirs, CLeaveOutRules* pRules);
    void SortFoundFiles();
    void SortFoundFilesByRank();
    void ShowCounters();

    CListingWriter& m_listing;
    CRunReporter& m_reporter;
    std::unique_ptr<CMyDirList> m_pDirList = std::make_unique<CMyDirList>();
    std::unique_ptr<CMyFileList> m_pFileList = std::make_unique<CMyFileList>();
    int m_nDirsExamined = 0;
    int m_nFilesMatched = 0;
    int m_nFilesExamined = 0;
    int m_nStartDirError = 0;
};
