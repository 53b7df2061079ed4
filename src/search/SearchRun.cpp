#include "search/SearchRun.h"

#include "match/RegExpCompile.h"
#include "platform/Paths.h"
#include "search/FileFilter.h"
#include "search/ListingText.h"
#include "search/MatchSetupOf.h"

#include <cstring>
#include <new>
#include <optional>

CSearchRun::CSearchRun(CLorvaneDoc& doc, ISearchHost& host)
    : m_doc(doc), m_criteria(doc.m_criteria), m_host(host),
      m_reporter(m_state, doc.m_listing, host),
      m_listing(doc.m_listing, m_state, host, doc.m_prefs.m_nExpandTab),
      m_walk(m_listing, m_reporter) {
    m_doc.SetRunState(&m_state);
}

CSearchRun::~CSearchRun() {
    m_doc.SetRunState(nullptr);
}

void CSearchRun::EndRunEarly(const char* message, ERunEnd eEnd) {
    m_state.SetSearching(false);
    m_doc.SetModifiedFlag(false);
    m_state.Stop(eEnd);
    m_listing.WriteLine(message);
}

bool CSearchRun::CompilePattern(const SPreparedFindString& prepared) {
    // Sets first, then one-byte repetitions, then groups: each pass numbers
    // its elements after those of the passes before it. The compiled pattern
    // (bytes and element codes, wider than a byte) is kept by the element
    // list, which the regular-expression matcher is given for every file.
    if (CompileRegExp(prepared.strBytes, m_criteria.m_bMatchCase, *m_pRegExpList))
        return true;
    m_reporter.ShowMessage("Maximum of 55 Group/Set expressions reached.\nCan't continue!!");
    m_listing.WriteLine(kElementLimitLine);
    return false;
}

bool CSearchRun::CompilePcre() {
    // Compiled once for the run, with the match data every file reuses. A
    // front end refuses such a pattern before the run; one that comes here
    // all the same ends the run with PCRE2's reason.
    std::string strError;
    m_pPcre = CPcrePattern::Compile(m_criteria.m_strFindString, m_criteria.m_bMatchCase, strError);
    if (m_pPcre)
        return true;
    m_reporter.ShowMessage(strError);
    m_listing.WriteLine(strError);
    return false;
}

SRunSummary CSearchRun::RunSearch() {
    try {
        RunSearchSteps();
    } catch (const std::bad_alloc&) {
        // Whatever step ran out of memory, the run ends in order with what
        // it has stored so far.
        m_state.SetSearching(false);
        m_doc.SetModifiedFlag(false);
        m_state.Stop(ERunEnd::OutOfMemory);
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
    summary.eEnd = m_state.End();
    summary.nFilesLeftOut = m_nFilesLeftOut;
    summary.nFoldersLeftOut = m_nFoldersLeftOut;
    // A file in the root gives an empty directory part: the root itself.
    if (m_criteria.m_bSelectFiles && m_bScanned)
        summary.strLastPath = m_strFirstDir.empty() ? "/" : m_strFirstDir;
    return summary;
}

void CSearchRun::RunSearchSteps() {
    m_listing.SetExpandTab(m_doc.m_prefs.m_nExpandTab);
    m_listing.SetListMisses(m_doc.m_prefs.m_bListMisses);
    m_nHeaderLines = m_listing.WriteHeader(m_criteria);
    m_reporter.PumpMessages();
    m_state.SetSearching(true);
    m_doc.SetModifiedFlag(true);
    const SPreparedFindString prepared = PrepareFindStringOf(m_criteria);
    const bool bCompiled = m_criteria.IsPcreSearch() ? CompilePcre()
                           : m_criteria.m_bRegExp    ? CompilePattern(prepared)
                                                     : true;
    if (!bCompiled) {
        m_state.SetSearching(false);
        m_doc.SetModifiedFlag(false);
        m_state.Stop(ERunEnd::Refused);
        return;
    }

    if (m_criteria.m_bSelectFiles) {
        m_pSearchFiles = &m_criteria.m_arrSearchFiles;
    } else {
        if (m_criteria.m_bStartDirCancelled) {
            EndRunEarly("Customer Canceled!!  No Directories Searched", ERunEnd::Aborted);
            return;
        }
        const SStartDir& start = m_criteria.m_startDir;
        // Entries of the Search File list go ahead of the files the walk
        // finds.
        m_arrWalkedFiles = m_criteria.m_arrSearchFiles;
        CLeaveOutRules rules(start);
        m_walk.WalkDirectories(start.m_strStartDir, CFileFilter(start.m_strFilter),
                               start.m_bSubDirs, m_arrWalkedFiles, &rules);
        m_nFilesLeftOut = rules.FilesLeftOut();
        m_nFoldersLeftOut = rules.FoldersLeftOut();
        if (int nError = m_walk.StartDirError(); nError != 0)
            m_host.ShowFolderFailure(EscapeName(start.m_strStartDir), std::strerror(nError));
    }
    m_nSearchFiles = static_cast<int>(m_pSearchFiles->size());
    if (m_state.IsAborted()) {
        EndRunEarly("**** Lorvane Aborted! ****", ERunEnd::Aborted);
        return;
    }
    if (m_nSearchFiles == 0) {
        // The folders the walk could not list say why nothing was found.
        EndRunEarly("No Files on List!!", ERunEnd::Done);
        m_listing.WriteFailureBlock();
        return;
    }
    if (IHitOutput* pOutput = m_listing.Output())
        pOutput->BeginScan(MatchSetupOf(m_criteria, prepared, m_pRegExpList.get(), m_pPcre.get()));
    CFileScan scan(m_criteria, m_listing, m_reporter, m_state, m_pRegExpList.get(), m_pPcre.get());
    ScanSearchFiles(scan, prepared);
    m_bScanned = true;
    m_doc.SetModifiedFlag(false);
    m_state.SetSearching(false);
    StoreClosingLines();
    const SListingCounts& counts = m_listing.Counts();
    m_reporter.ShowReady({!m_doc.m_prefs.m_bListMisses, counts.nMatchedLines, counts.nFilesWithHits,
                          m_nFilesLeftOut, m_nFoldersLeftOut});
    if (m_listing.ReachedLineLimit())
        m_reporter.ShowMessage(kLineLimitMessage);
}

void CSearchRun::ScanSearchFiles(CFileScan& scan, const SPreparedFindString& prepared) {
    const CStringArray& files = *m_pSearchFiles;
    // The readers stop (and free their memory) when the loop ends, however
    // it ends.
    std::optional<CReadAhead> ahead;
    if (m_nReaderThreads > 1) {
        SReadProbe probe;
        if (m_criteria.IsPlainSearch()) {
            probe.strFind = prepared.strBytes;
            probe.bMatchCase = m_criteria.m_bMatchCase;
        }
        // The readers find a Perl-compatible pattern's hits, each in its own
        // thread: the run skips files without one and lists the others'.
        if (m_criteria.IsPcreSearch())
            probe.pPcre = m_pPcre;
        ahead.emplace(files, m_nReaderThreads, kReadAheadBudget, kMaxFileSize, probe);
        if (!ahead->IsRunning())
            ahead.reset();
    }
    for (int nCurrentFile = 0; nCurrentFile < m_nSearchFiles && !m_state.IsStopped();
         ++nCurrentFile) {
        const SSplitPath split = SplitAtLastSlash(files[static_cast<std::size_t>(nCurrentFile)]);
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
    if (m_state.IsAborted()) {
        m_listing.WriteLine(kAbortedByUserLine);
        return;
    }
    m_listing.WriteFailureBlock();
}
