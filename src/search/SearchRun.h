// The running search of one view: its flags, counters and working storage,
// and the operations that take a search from its header block to its closing
// lines. The window the run belongs to is reached only through the host.
#pragma once

#include "match/FindStringPrep.h"
#include "match/MatchSink.h"
#include "match/RegularExp.h"
#include "platform/SearchHost.h"
#include "search/FoundFiles.h"
#include "search/LorvaneDoc.h"
#include "platform/FileHandle.h"
#include "search/TextBuffer.h"

#include <memory>
#include <string>
#include <string_view>

inline constexpr long kMaxFileSize = 22500000;  // bytes of the largest file searched
inline constexpr const char* kElementLimitLine =
    "Maximum of 55 Group/Set expressions reached.  Can't continue!!";

class CSearchRun : public IMatchSink {
  public:
    CSearchRun(CLorvaneDoc& doc, ISearchHost& host);
    CSearchRun(const CSearchRun&) = delete;
    CSearchRun& operator=(const CSearchRun&) = delete;

    // Runs the document's search: stores the header block, gathers the files
    // (asking the host for the start directory in directory mode), scans
    // them in order and stores the closing lines. Pumps events (may re-enter).
    // Memory running out anywhere ends the run in order with "Out-of-Memory!"
    // (m_bOutOfMemory is then set); nothing is thrown.
    void RunSearch();

    // Searches one Search File list entry split into its directory part and
    // file name part. Returns 1 when the file's text was examined, 0 when the
    // file could not be searched (it then has its failure line). Pumps events.
    int ScanFile(const std::string& strDir, const std::string& strName,
                 const SPreparedFindString& prepared);

    // False for names whose extension (after the last dot, any case) is EXE,
    // COM, SYS, BIN, OBJ or DLL.
    static bool IsSearchableFile(std::string_view strName);

    // Fills the prepared Find String from the document and sets the anchor
    // and line-end flags.
    SPreparedFindString PrepareFindString();

    // IMatchSink: stores a listing line, the pending file line first; sets
    // m_bStop at the line limit or when memory runs out.
    void AddLine(std::string_view text) override;
    // IMatchSink: numbers a failure of the current file into the failure list.
    void AddFailure(std::string_view reason) override;
    // IMatchSink: status texts of the file loop for the file name part
    // `text` (any name, "Ready" included); pumps.
    void ShowProgress(std::string_view text, int nPercent) override;
    // The end of the file loop: pane 0 "Ready", panes 1 and 2 cleared; pumps.
    void ShowReady();
    bool ShouldStop() const override { return m_doc.m_bAbort || m_bStop; }

    // Gathers the files of the start directory (and its sub-directories when
    // asked) that pass the filter, sorted, onto the Search File list. Pumps
    // events every 100 examined files; an abort discards what was found.
    void WalkDirectories();

    // Rebuilds m_arrPatterns from m_strFilter: tokens between runs of ";" and
    // ",", trimmed of white space (a token of blanks gives an empty pattern).
    void SplitFilter();
    // True when some pattern of m_arrPatterns admits `strLongName` (no
    // patterns: no name is admitted).
    bool MatchesFilter(std::string_view strLongName) const;
    // Sorts m_pFileList by directory, then name (CompareFoundFiles).
    void SortFoundFiles();
    // The walk's order: case-folded path, case-folded name, then the exact
    // path and name, so the order never depends on the listing's order.
    static int CompareFoundFiles(const CFoundFile& a, const CFoundFile& b);
    // `strName` put under directory `strPath`: a "/" goes between them unless
    // the path already ends with one (the root).
    static std::string JoinPath(const std::string& strPath, const std::string& strName);

    // Status texts of the directory walk. Does not pump.
    void ShowCounters();
    // Lets waiting events through with the wait cursor lifted. May re-enter.
    void PumpMessages();

    CLorvaneDoc& Doc() { return m_doc; }

    bool m_bLineLimitNote = true;
    bool m_bAnchorLineStart = false;
    bool m_bFilePending = false;
    bool m_bEndsWithLineEnd = false;
    bool m_bStop = false;
    bool m_bOutOfMemory = false;  // the run ended because memory ran out
    bool m_bSubDirs = false;
    int m_nDirsExamined = 0;
    int m_nFilesMatched = 0;
    int m_nSearchFiles = 0;
    int m_nHeaderLines = 5;
    int m_nFailures = 0;
    int m_nFilesExamined = 0;
    int m_nCurrentFile = 0;
    std::string m_szCurrentFile;
    std::unique_ptr<CRegExpList> m_pRegExpList = std::make_unique<CRegExpList>();
    std::unique_ptr<CMyDirList> m_pDirList = std::make_unique<CMyDirList>();
    std::unique_ptr<CMyFileList> m_pFileList = std::make_unique<CMyFileList>();
    std::string m_strFilter;
    std::string m_strStartDir;
    CStringArray m_arrPatterns;

  private:
    void RunSearchSteps();
    void StoreHeader();
    bool CompilePattern(const SPreparedFindString& prepared);
    bool AskStartDirectory();
    void ScanSearchFiles(const SPreparedFindString& prepared);
    void StoreClosingLines();
    void EndRunEarly(const char* message);
    bool StoreOneLine(std::string_view text, bool bAddToList);
    void OutOfMemory();
    void ListDirectory(const std::string& strPath, bool bStartDirectory);
    // Numbers a failure of `strPath` (a file or a directory) into the
    // failure list.
    void AddFailureFor(const std::string& strPath, std::string_view reason);
    void SortFoundFilesByRank();
    CFileHandle OpenSearchFile(const std::string& strDir, const std::string& strName);

    CLorvaneDoc& m_doc;
    ISearchHost& m_host;
    CTextBuffer m_buffer;  // one file's text, reused from file to file
    CFileHandle m_directory;      // the directory of the files scanned last
    std::string m_strDirectory;   // its path
    std::string m_strFirstDir;
};
