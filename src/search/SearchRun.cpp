#include "search/SearchRun.h"

#include "match/RegExpCompile.h"
#include "platform/Paths.h"
#include "search/FileFilter.h"
#include "search/ListingText.h"

#include <cstring>
#include <new>
#include <optional>

CSearchRun::CSearchRun(CLorvaneDoc& doc, ISearchHost& host)
    : m_doc(doc), m_host(host), m_reporter(doc, host), m_listing(doc, host),
      m_walk(m_listing, m_reporter) {}

void CSearchRun::EndRunEarly(const char* message, ERunEnd eEnd) {
    m_doc.m_bSearching = false;
    m_doc.SetModifiedFlag(false);
    m_eEnd = eEnd;
    m_listing.WriteLine(message);
}

bool CSearchRun::AskStartDirectory() {
    SStartDirChoice choice;
    choice.strStartDir = m_doc.m_strLastPath;
    choice.strFilter = m_doc.m_strLastFilter;
    choice.arrFilters = m_doc.m_arrFilters;
    if (!m_host.ShowStartDirDialog(choice))
        return false;
    m_startDir.strStartDir = choice.strStartDir;
    m_startDir.strFilter = choice.strFilter;
    m_startDir.bSubDirs = choice.bSubDirs;
    m_doc.m_strLastPath = choice.strStartDir;
    m_doc.m_strLastFilter = choice.strFilter;
    m_host.WriteSetting("Preferences", "LastPath", m_doc.m_strLastPath);
    return true;
}

bool CSearchRun::CompilePattern(const SPreparedFindString& prepared) {
    // Sets first, then one-byte repetitions, then groups: each pass numbers
    // its elements after those of the passes before it. The compiled pattern
    // (bytes and element codes, wider than a byte) is kept by the element
    // list, which the regular-expression matcher is given for every file.
    if (CompileRegExp(prepared.strBytes, m_doc.m_bMatchCase, *m_pRegExpList))
        return true;
    m_reporter.ShowMessage("Maximum of 55 Group/Set expressions reached.\nCan't continue!!");
    m_listing.WriteLine(kElementLimitLine);
    return false;
}

SRunSummary CSearchRun::RunSearch() {
    try {
        RunSearchSteps();
    } catch (const std::bad_alloc&) {
        // Whatever step ran out of memory, the run ends in order with what
        // it has stored so far.
        m_doc.m_bSearching = false;
        m_doc.SetModifiedFlag(false);
        m_listing.StopForOutOfMemory();
        m_reporter.ShowMessage("Out-of-Memory!");
    }
    return Summary();
}

SRunSummary CSearchRun::Summary() const {
    SRunSummary summary;
    summary.nLinesListed = m_doc.m_listing.LineCount();
    summary.nHeaderLines = m_nHeaderLines;
    summary.nMatchedLines = m_listing.Counts().nMatchedLines;
    summary.nFilesWithHits = m_listing.Counts().nFilesWithHits;
    summary.nFailures = m_listing.Counts().nFailures;
    if (m_listing.RanOutOfMemory())
        summary.eEnd = ERunEnd::OutOfMemory;
    else if (m_eEnd != ERunEnd::Done)
        summary.eEnd = m_eEnd;
    else if (m_reporter.IsAborted())
        summary.eEnd = ERunEnd::Aborted;
    else if (m_listing.ReachedLineLimit())
        summary.eEnd = ERunEnd::LineLimit;
    return summary;
}

void CSearchRun::RunSearchSteps() {
    m_nHeaderLines = m_listing.WriteHeader();
    m_reporter.PumpMessages();
    m_doc.m_bSearching = true;
    m_doc.SetModifiedFlag(true);
    const SPreparedFindString prepared = PrepareFindString(m_doc.m_strFindString, m_doc.m_bRegExp,
                                                           m_doc.m_bUnixFile, m_doc.m_bWholeWord);
    if (m_doc.m_bRegExp && !CompilePattern(prepared)) {
        m_doc.m_bSearching = false;
        m_doc.SetModifiedFlag(false);
        m_eEnd = ERunEnd::Refused;
        return;
    }

    if (!m_doc.m_bSelectFiles) {
        if (!AskStartDirectory()) {
            EndRunEarly("Customer Canceled!!  No Directories Searched", ERunEnd::Aborted);
            return;
        }
        m_walk.WalkDirectories(m_startDir.strStartDir, CFileFilter(m_startDir.strFilter),
                               m_startDir.bSubDirs, m_doc.m_arrSearchFiles);
        if (int nError = m_walk.StartDirError(); nError != 0)
            m_host.ShowFolderFailure(EscapeName(m_startDir.strStartDir), std::strerror(nError));
    }
    m_nSearchFiles = static_cast<int>(m_doc.m_arrSearchFiles.size());
    if (m_reporter.IsAborted()) {
        EndRunEarly("**** Lorvane Aborted! ****", ERunEnd::Aborted);
        return;
    }
    if (m_nSearchFiles == 0) {
        // The folders the walk could not list say why nothing was found.
        EndRunEarly("No Files on List!!", ERunEnd::Done);
        m_listing.WriteFailureBlock();
        return;
    }
    CFileScan scan(m_doc, m_listing, m_reporter, m_pRegExpList.get());
    ScanSearchFiles(scan, prepared);
    m_doc.SetModifiedFlag(false);
    m_doc.m_bSearching = false;
    StoreClosingLines();

    if (m_doc.m_bSelectFiles) {
        // A file in the root gives an empty directory part: the root itself.
        m_doc.m_strLastPath = m_strFirstDir.empty() ? "/" : m_strFirstDir;
        m_host.WriteSetting("Preferences", "LastPath", m_doc.m_strLastPath);
    }
    m_reporter.ShowReady();
    if (m_listing.ReachedLineLimit())
        m_reporter.ShowMessage(kLineLimitMessage);
}

void CSearchRun::ScanSearchFiles(CFileScan& scan, const SPreparedFindString& prepared) {
    // The readers stop (and free their memory) when the loop ends, however
    // it ends.
    std::optional<CReadAhead> ahead;
    if (m_nReaderThreads > 1) {
        SReadProbe probe;
        if (IsPlainSearch(m_doc)) {
            probe.strFind = prepared.strBytes;
            probe.bMatchCase = m_doc.m_bMatchCase;
        }
        ahead.emplace(m_doc.m_arrSearchFiles, m_nReaderThreads, kReadAheadBudget, kMaxFileSize,
                      probe);
        if (!ahead->IsRunning())
            ahead.reset();
    }
    for (int nCurrentFile = 0; nCurrentFile < m_nSearchFiles && !scan.ShouldStop();
         ++nCurrentFile) {
        const SSplitPath split =
            SplitAtLastSlash(m_doc.m_arrSearchFiles[static_cast<std::size_t>(nCurrentFile)]);
        if (nCurrentFile == 0)
            m_strFirstDir = split.strDir;
        m_reporter.SetFilePosition(nCurrentFile, m_nSearchFiles);
        if (ahead)
            scan.ScanFile(*ahead, static_cast<std::size_t>(nCurrentFile), split.strDir,
                          split.strName, prepared);
        else
            scan.ScanFile(split.strDir, split.strName, prepared);
    }
}

void CSearchRun::StoreClosingLines() {
    if (m_reporter.IsAborted()) {
        m_listing.WriteLine(kAbortedByUserLine);
        return;
    }
    m_listing.WriteFailureBlock();
}
