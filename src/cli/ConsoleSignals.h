// The signals of lorvane-find: Ctrl+C, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE
// set flags that the run and the listing's writer look at.
#pragma once

#include <csignal>

class CConsoleSignals {
  public:
    // Installs the handlers of Ctrl+C (SIGINT), SIGTERM, SIGHUP, SIGQUIT and
    // SIGPIPE (the last three only when the caller does not ignore them).
    // They only set flags, and interrupted system calls are restarted. The
    // first Ctrl+C aborts the run; a second one, or another of them, ends the
    // program at once,
    // except while the listing is being written (CWriting): then it asks the
    // writer to stop (see TerminateFlag) and the program ends after it.
    static void InstallInterruptHandler();
    static bool WasInterrupted();
    // The signal that asked the program to end while the listing was
    // written, or 0.
    static int TerminatingSignal();
    // Non-zero once the program is asked to end: the listing's writer stops
    // and removes what it has written to a temporary file.
    static const volatile std::sig_atomic_t* TerminateFlag();
    // Forgets an earlier Ctrl+C or SIGTERM (for running several searches in
    // one process).
    static void ClearInterrupt();

    // Marks the time the listing is written: a signal that would end the
    // program is held for the writer instead.
    class CWriting {
      public:
        CWriting();
        ~CWriting();
        CWriting(const CWriting&) = delete;
        CWriting& operator=(const CWriting&) = delete;
    };
};
