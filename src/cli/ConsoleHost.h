// The window of a console search: status panes as one progress line on
// standard error, message boxes as lines on standard error, Ctrl+C as the
// double-click that aborts.
#pragma once

#include "display/DisplayFrames.h"
#include "platform/SearchHost.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

class CConsoleHost : public ISearchHost {
  public:
    // Messages and (with `bShowProgress`) the status panes go to `err`.
    CConsoleHost(std::string strSettingsFile, std::FILE* err, bool bShowProgress);

    void SetStatusText(int nPane, std::string_view text) override;
    // Draws the progress line (at most every 100 ms); true once Ctrl+C came.
    bool PumpMessages() override;
    void SetWaitCursor(bool) override {}
    void ShowMessage(std::string_view text, EMessageIcon icon) override;
    void Beep() override {}
    void AppendListLine(int) override {}
    int DisplayFrameSize() const override { return kDisplayFrameSize; }
    bool ShowStartDirDialog(SStartDirChoice& choice) override;
    std::string SettingsFile() const override { return m_strSettingsFile; }
    void WriteSetting(std::string_view, std::string_view, std::string_view) override {}

    // The answer the start directory dialog gives (the -d, -f, -s options).
    void SetStartDirAnswer(const SStartDirChoice& answer) { m_startDir = answer; }
    // Removes the progress line from the terminal.
    void ClearProgress();

    // Installs the handlers of Ctrl+C (SIGINT) and SIGTERM. They only set
    // flags, and interrupted system calls are restarted. The first Ctrl+C
    // aborts the run; a second one, or SIGTERM, ends the program at once,
    // except while the listing is being written (CWriting): then it asks the
    // writer to stop (see TerminateFlag) and the program ends after it.
    static void InstallInterruptHandler();
    static bool WasInterrupted();
    // The signal (SIGINT or SIGTERM) that asked the program to end while the
    // listing was written, or 0.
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

  private:
    void DrawProgress();

    std::string m_strSettingsFile;
    std::FILE* m_pErr;
    bool m_bShowProgress;
    bool m_bProgressShown = false;
    std::string m_arrPanes[3];
    std::chrono::steady_clock::time_point m_lastDraw{};
    SStartDirChoice m_startDir;
};
