#include "cli/ConsoleHost.h"

#include "cli/ConsoleSignals.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Redrawing the progress line more often than this only slows the run.
constexpr std::chrono::milliseconds kRedrawInterval{100};

} // namespace

CConsoleHost::CConsoleHost(std::FILE* err, bool bShowProgress)
    : m_pErr(err), m_bShowProgress(bShowProgress) {}

void CConsoleHost::SetStatusText(int nPane, std::string_view text) {
    if (nPane >= 0 && nPane < 3)
        m_arrPanes[nPane].assign(text);
}

bool CConsoleHost::PumpMessages() {
    // Ctrl+C acts like the double-click on the list: the run aborts if it
    // is under way.
    bool bStopAsked = CConsoleSignals::WasInterrupted();
    if (m_pStream != nullptr) {
        // The listing and the progress line may share a terminal: the
        // progress line goes first and is drawn again below the new lines.
        const bool bShown =
            m_bProgressShown && m_pStream->WritesToTerminal() && m_pStream->HasWaitingOutput();
        if (bShown)
            ClearProgress();
        // A reader that went away stops the run: nothing it lists is seen.
        bStopAsked = !m_pStream->WriteWhileRunning() || bStopAsked;
        if (bShown)
            m_lastDraw = {};
    }
    if (!m_bShowProgress)
        return bStopAsked;
    auto now = std::chrono::steady_clock::now();
    if (now - m_lastDraw >= kRedrawInterval) {
        m_lastDraw = now;
        DrawProgress();
    }
    return bStopAsked;
}

void CConsoleHost::DrawProgress() {
    std::string line = "\r" + m_arrPanes[0];
    for (int pane = 1; pane < 3; ++pane) {
        if (!m_arrPanes[pane].empty())
            line += "  |  " + m_arrPanes[pane];
    }
    line += "\x1b[K";
    std::fwrite(line.data(), 1, line.size(), m_pErr);
    std::fflush(m_pErr);
    m_bProgressShown = true;
}

void CConsoleHost::ClearProgress() {
    if (m_bProgressShown) {
        std::fputs("\r\x1b[K", m_pErr);
        std::fflush(m_pErr);
        m_bProgressShown = false;
    }
}

void CConsoleHost::ShowMessage(std::string_view text, EMessageIcon) {
    ClearProgress();
    std::fprintf(m_pErr, "lorvane-find: %.*s\n", static_cast<int>(text.size()), text.data());
}

void CConsoleHost::ShowFolderFailure(std::string_view shownPath, std::string_view reason) {
    ClearProgress();
    std::fprintf(m_pErr, "lorvane-find: %.*s: %.*s\n", static_cast<int>(shownPath.size()),
                 shownPath.data(), static_cast<int>(reason.size()), reason.data());
}
