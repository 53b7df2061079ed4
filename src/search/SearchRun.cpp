#include "search/SearchRun.h"

#include "match/RegExpCompile.h"
#include "platform/Paths.h"
#include "search/ListingText.h"

#include <new>

CSearchRun::CSearchRun(CLorvaneDoc& doc, ISearchHost& host) : m_doc(doc), m_host(host) {}

SPreparedFindString CSearchRun::PrepareFindString() {
    SPreparedFindString prepared = ::PrepareFindString(m_doc.m_strFindString, m_doc.m_bRegExp,
                                                       m_doc.m_bUnixFile, m_doc.m_bWholeWord);
    m_bAnchorLineStart = m_bAnchorLineStart || prepared.bAnchorLineStart;
    m_bEndsWithLineEnd = m_bEndsWithLineEnd || prepared.bEndsWithLineEnd;
    return prepared;
}

void CSearchRun::StoreHeader() {
    const std::string indent(20, ' ');
    auto selected = [](bool b) { return b ? "Selected" : "NOT Selected"; };
    m_doc.m_nMaxLineLength = 90;
    AddLine(std::string(40, ' ') + "** Lorvane for Linux **");
    // The Lorvane line shows at most 259 characters, indent included; a
    // control byte in the Lorvane is shown escaped, never as itself.
    AddLine((indent + "Lorvane -> " + EscapeLorvane(m_doc.m_strFindString)).substr(0, 259));
    AddLine(indent + "Whole Word Option -> " + selected(m_doc.m_bWholeWord));
    AddLine(indent + "Match Case Option -> " + selected(m_doc.m_bMatchCase));
    if (m_doc.m_bWildCards) {
        AddLine(indent + "* and ? are Wild Cards -> Selected");
        ++m_nHeaderLines;
    }
    if (m_doc.m_bRegExp) {
        AddLine(indent + "Regular Expression -> Selected");
        ++m_nHeaderLines;
    }
    AddLine(" ");
}

void CSearchRun::EndRunEarly(const char* message) {
    m_doc.m_bSearching = false;
    m_doc.SetModifiedFlag(false);
    AddLine(message);
}

bool CSearchRun::AskStartDirectory() {
    SStartDirChoice choice;
    choice.strStartDir = m_doc.m_strLastPath;
    choice.strFilter = m_doc.m_strLastFilter;
    choice.arrFilters = m_doc.m_arrFilters;
    if (!m_host.ShowStartDirDialog(choice))
        return false;
    m_strStartDir = choice.strStartDir;
    m_strFilter = choice.strFilter;
    m_bSubDirs = choice.bSubDirs;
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
    m_host.ShowMessage("Maximum of 55 Group/Set expressions reached.\nCan't continue!!",
                       EMessageIcon::Exclamation);
    AddLine(kElementLimitLine);
    return false;
}

void CSearchRun::RunSearch() {
    try {
        RunSearchSteps();
    } catch (const std::bad_alloc&) {
        // Whatever step ran out of memory, the run ends in order with what
        // it has stored so far.
        m_doc.m_bSearching = false;
        m_doc.SetModifiedFlag(false);
        m_bStop = true;
        m_bOutOfMemory = true;
        m_host.ShowMessage("Out-of-Memory!", EMessageIcon::Exclamation);
    }
}

void CSearchRun::RunSearchSteps() {
    StoreHeader();
    PumpMessages();
    m_doc.m_bSearching = true;
    m_doc.SetModifiedFlag(true);
    SPreparedFindString prepared = PrepareFindString();
    if (m_doc.m_bRegExp && !CompilePattern(prepared)) {
        m_doc.m_bSearching = false;
        m_doc.SetModifiedFlag(false);
        return;
    }

    if (!m_doc.m_bSelectFiles) {
        if (!AskStartDirectory()) {
            EndRunEarly("Customer Canceled!!  No Directories Searched");
            return;
        }
        WalkDirectories();
    }
    m_nSearchFiles = static_cast<int>(m_doc.m_arrSearchFiles.size());
    if (m_nSearchFiles == 0 || m_doc.m_bAbort) {
        EndRunEarly(m_doc.m_bAbort ? "**** Lorvane Aborted! ****" : "No Files on List!!");
        return;
    }
    ScanSearchFiles(prepared);
    m_doc.SetModifiedFlag(false);
    m_doc.m_bSearching = false;
    StoreClosingLines();

    if (m_doc.m_bSelectFiles) {
        // A file in the root gives an empty directory part: the root itself.
        m_doc.m_strLastPath = m_strFirstDir.empty() ? "/" : m_strFirstDir;
        m_host.WriteSetting("Preferences", "LastPath", m_doc.m_strLastPath);
    }
    ShowReady();
}

void CSearchRun::ScanSearchFiles(const SPreparedFindString& prepared) {
    for (m_nCurrentFile = 0; !m_doc.m_bAbort && !m_bStop;) {
        SSplitPath split = SplitAtLastSlash(m_doc.m_arrSearchFiles[m_nCurrentFile]);
        if (m_nCurrentFile == 0)
            m_strFirstDir = split.strDir;
        ScanFile(split.strDir, split.strName, prepared);
        if (++m_nCurrentFile >= m_nSearchFiles)
            break;
    }
}

void CSearchRun::StoreClosingLines() {
    if (m_doc.m_bAbort) {
        AddLine("     *** Find Operation Aborted by customer! ***");
        return;
    }
    if (m_nFailures > 0) {
        m_bFilePending = false;
        AddLine(" ");
        AddLine("Didn't find a match or had a problem with the following files:");
        for (const std::string& failure : m_doc.m_arrFailures)
            AddLine(failure);
        AddLine(" ");
    }
}
