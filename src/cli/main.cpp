#include "cli/ConsoleHost.h"
#include "cli/ConsoleSignals.h"
#include "cli/FindCommand.h"
#include "platform/HeapTuning.h"
#include "platform/Paths.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Ends the program the way `nSignal` ends a program that does not handle it,
// so the shell and the other programs of a pipe see the usual status.
void EndBySignal(int nSignal) {
    std::fflush(nullptr);
    std::signal(nSignal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, nSignal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(nSignal);
}

} // namespace

int main(int argc, char** argv) {
    TuneHeapForSearching();
    std::vector<std::string> args(argv + 1, argv + argc);
    CConsoleSignals::InstallInterruptHandler();
    // The listing is written in large pieces; a big stdio buffer saves calls.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    const int nExit = RunFindCommand(args, CurrentDirectory(), stdout, stderr);
    if (int nSignal = CConsoleSignals::TerminatingSignal(); nSignal != 0)
        EndBySignal(nSignal);
    else if (nExit == kExitBrokenPipe)
        EndBySignal(SIGPIPE);
    return nExit;
}
