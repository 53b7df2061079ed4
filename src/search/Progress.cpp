// Status texts, the message pump and the wait cursor of a run.
#include "search/SearchRun.h"

#include "search/ListingText.h"

#include <string>

// The wait cursor is lifted around the host's event pump and put back afterwards, so a run keeps
// showing it between pumps.
void CSearchRun::PumpMessages() {
    m_host.SetWaitCursor(false);
    m_host.PumpMessages();
    m_host.SetWaitCursor(true);
}

void CSearchRun::ShowProgress(std::string_view text, int nPercent) {
    m_host.SetStatusText(0, "Searching -> " + EscapeName(text));
    // A negative percent clears the second field instead of showing a figure.
    m_host.SetStatusText(1, nPercent >= 0 ? "File " + std::to_string(nPercent) + " %processed"
                                          : std::string());
    // With m_nCurrentFile 3 and m_nSearchFiles 10 the third field reads "3 out of 10 searched".
    m_host.SetStatusText(2, std::to_string(m_nCurrentFile) + " out of " +
                                std::to_string(m_nSearchFiles) + " searched");
    PumpMessages();
}

void CSearchRun::ShowReady() {
    m_host.SetStatusText(0, "Ready");
    m_host.SetStatusText(1, "");
    m_host.SetStatusText(2, "");
    PumpMessages();
}

// Unlike the other two, it sets the fields without pumping events.
void CSearchRun::ShowCounters() {
    m_host.SetStatusText(0, std::to_string(m_nFilesMatched) + "/" + std::to_string(m_nFilesExamined) +
                                " Files Matched/Examined");
    m_host.SetStatusText(1, std::to_string(m_nDirsExamined) + " Directory's Examined");
    m_host.SetStatusText(2, std::to_string(m_doc.m_nLineCount) + " Lines");
}
