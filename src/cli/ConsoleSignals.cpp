#include "cli/ConsoleSignals.h"

#include <initializer_list>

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

} // namespace

void CConsoleSignals::InstallInterruptHandler() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&sa.sa_mask, nSignal);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A hang-up, a quit or a reader that went away end the program as
    // SIGTERM does: a temporary output file is removed first. A signal the
    // caller ignores (nohup, a shell that ignores SIGPIPE) stays ignored.
    for (int nSignal : {SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction previous {};
        if (sigaction(nSignal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(nSignal, &sa, nullptr);
    }
}

bool CConsoleSignals::WasInterrupted() {
    return g_bInterrupted != 0;
}

int CConsoleSignals::TerminatingSignal() {
    return g_nTerminateSignal;
}

const volatile std::sig_atomic_t* CConsoleSignals::TerminateFlag() {
    return &g_nTerminateSignal;
}

void CConsoleSignals::ClearInterrupt() {
    g_bInterrupted = 0;
    g_nTerminateSignal = 0;
}

CConsoleSignals::CWriting::CWriting() {
    g_bWriting = 1;
}

CConsoleSignals::CWriting::~CWriting() {
    g_bWriting = 0;
}
