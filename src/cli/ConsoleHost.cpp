#include "cli/ConsoleHost.h"

#include <cstdio>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_bInterrupted = 0;
volatile std::sig_atomic_t g_bWriting = 0;
volatile std::sig_atomic_t g_nTerminateSignal = 0;

// Only flags are set here; whatever has to be cleaned up is cleaned up by the
// code that notices them.
void OnSignal(int nSignal) {
    if (nSignal == SIGINT && !g_bInterrupted) {
        g_bInterrupted = 1;
        return;
    }
    if (g_bWriting) {
        g_nTerminateSignal = nSignal;
        return;
    }
    // Nothing is half written: end as the signal ends a program.
    std::signal(nSignal, SIG_DFL);
    std::raise(nSignal);
}

// Redrawing the progress line more often than this only slows the run.
constexpr std::chrono::milliseconds kRedrawInterval{100};

} // namespace

CConsoleHost::CConsoleHost(std::string strSettingsFile, std::FILE* err, bool bShowProgress)
    : m_strSettingsFile(std::move(strSettingsFile)), m_pErr(err),
      m_bShowProgress(bShowProgress) {}

void CConsoleHost::InstallInterruptHandler() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGINT);
    sigaddset(&sa.sa_mask, SIGTERM);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool CConsoleHost::WasInterrupted() {
    return g_bInterrupted != 0;
}

int CConsoleHost::TerminatingSignal() {
    return g_nTerminateSignal;
}

const volatile std::sig_atomic_t* CConsoleHost::TerminateFlag() {
    return &g_nTerminateSignal;
}

void CConsoleHost::ClearInterrupt() {
    g_bInterrupted = 0;
    g_nTerminateSignal = 0;
}

CConsoleHost::CWriting::CWriting() {
    g_bWriting = 1;
}

CConsoleHost::CWriting::~CWriting() {
    g_bWriting = 0;
}

void CConsoleHost::SetStatusText(int nPane, std::string_view text) {
    if (nPane >= 0 && nPane < 3)
        m_arrPanes[nPane].assign(text);
}

bool CConsoleHost::PumpMessages() {
    // Ctrl+C acts like the double-click on the list: the run aborts if it
    // is under way.
    const bool bStopAsked = g_bInterrupted != 0;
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

bool CConsoleHost::ShowStartDirDialog(SStartDirChoice& choice) {
    choice.strStartDir = m_startDir.strStartDir;
    choice.strFilter = m_startDir.strFilter;
    choice.bSubDirs = m_startDir.bSubDirs;
    return true;
}
