/*
 * Builds the run's status-bar texts and wraps the host's event pumps, turning a stop the user asks
 * for at a pump into an Aborted run. Pane 0 shows the file being searched or the end state, pane 1
 * the file's percent, and pane 2 either the position set by SetFilePosition or the lines stored.
 * ShowProgress and ShowReady pump after setting the panes; ShowCounters does not.
 */
#include "search/RunReporter.h"

#include "search/ListingText.h"

#include <string>

std::string LeftOutText(int nFiles, int nFolders) {
    // The singular is used only for exactly 1, so LeftOutText(1, 0) gives "1 file and 0 folders".
    return std::to_string(nFiles) + (nFiles == 1 ? " file and " : " files and ") +
           std::to_string(nFolders) + (nFolders == 1 ? " folder" : " folders");
}

namespace {

std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
}

} // namespace

std::string ReadyText(const SReadyStatus& status) {
    std::string text = "Ready";
    // The first part follows ": " and any later one "; ". With 14 hit lines in 3 files and one
    // folder left out, the text is "Ready: 14 hit lines in 3 files; 0 files and 1 folder left
    // out".
    const char* separator = ": ";
    if (status.bCountHits) {
        text += separator + Counted(status.nHitLines, " hit line in ", " hit lines in ") +
                Counted(status.nFilesWithHits, " file", " files");
        separator = "; ";
    }
    if (status.nFilesLeftOut + status.nFoldersLeftOut > 0)
        text += separator + LeftOutText(status.nFilesLeftOut, status.nFoldersLeftOut) + " left out";
    return text;
}

CRunReporter::CRunReporter(CRunState& state, const CListing& listing, ISearchHost& host)
    : m_state(state), m_listing(listing), m_host(host) {}

void CRunReporter::SetFilePosition(int nCurrentFile, int nSearchFiles) {
    m_nCurrentFile = nCurrentFile;
    m_nSearchFiles = nSearchFiles;
}

void CRunReporter::PumpMessages() {
    // The wait cursor is lifted only while the host pumps and is set again right after.
    m_host.SetWaitCursor(false);
    const bool bStopAsked = m_host.PumpMessages();
    m_host.SetWaitCursor(true);
    // A stop asked before the header is stored or after the closing lines
    // has nothing to abort.
    if (bStopAsked && m_state.IsSearching())
        m_state.Stop(ERunEnd::Aborted);
}

void CRunReporter::PumpWhileWaiting() {
    if (m_host.PumpWhileWaiting() && m_state.IsSearching())
        m_state.Stop(ERunEnd::Aborted);
}

void CRunReporter::ShowProgress(std::string_view strName, int nPercent) {
    m_host.SetStatusText(0, "Searching -> " + EscapeName(strName));
    // A percent of 37 shows "File 37 %processed"; a negative one clears pane 1.
    m_host.SetStatusText(1, nPercent >= 0 ? "File " + std::to_string(nPercent) + " %processed"
                                          : std::string());
    // Uses the position last given to SetFilePosition, for example "3 out of 10 searched".
    m_host.SetStatusText(2, std::to_string(m_nCurrentFile) + " out of " +
                                std::to_string(m_nSearchFiles) + " searched");
    PumpMessages();
}

void CRunReporter::ShowReady(const SReadyStatus& status) {
    m_host.SetStatusText(0, ReadyText(status));
    m_host.SetStatusText(1, "");
    m_host.SetStatusText(2, "");
    PumpMessages();
}

void CRunReporter::ShowCounters(int nFilesMatched, int nFilesExamined, int nDirsExamined) {
    m_host.SetStatusText(0, std::to_string(nFilesMatched) + "/" + std::to_string(nFilesExamined) +
                                " Files Matched/Examined");
    m_host.SetStatusText(1, std::to_string(nDirsExamined) + " Directory's Examined");
    m_host.SetStatusText(2, std::to_string(m_listing.LineCount()) + " Lines");
}

void CRunReporter::ShowMessage(std::string_view text) {
    m_host.ShowMessage(text, EMessageIcon::Exclamation);
}
