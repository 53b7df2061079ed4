// The window of a console search: status panes as one progress line on
// standard error, message boxes as lines on standard error, Ctrl+C as the
// double-click that aborts.
#pragma once

#include "platform/SearchHost.h"
#include "search/LorvaneDoc.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

class CConsoleHost : public ISearchHost {
  public:
    // Messages and (with `bShowProgress`) the status panes go to `err`.
    CConsoleHost(CLorvaneDoc& doc, std::string strSettingsFile, std::FILE* err, bool bShowProgress);

    void SetStatusText(int nPane, std::string_view text) override;
    void PumpMessages() override;
    void SetWaitCursor(bool) override {}
    void ShowMessage(std::string_view text, EMessageIcon icon) override;
    void Beep() override {}
    void AppendListLine(int) override {}
    int DisplayFrameSize() const override { return 32000; }
    bool ShowStartDirDialog(SStartDirChoice& choice) override;
    std::string SettingsFile() const override { return m_strSettingsFile; }
    void WriteSetting(std::string_view, std::string_view, std::string_view) override {}

    // The answer the start directory dialog gives (the -d, -f, -s options).
    void SetStartDirAnswer(const SStartDirChoice& answer) { m_startDir = answer; }
    // Removes the progress line from the terminal.
    void ClearProgress();

    // Installs the Ctrl+C handler; a second Ctrl+C ends the program at once.
    static void InstallInterruptHandler();
    static bool WasInterrupted();
    // Forgets an earlier Ctrl+C (for running several searches in one process).
    static void ClearInterrupt();

  private:
    void DrawProgress();

    CLorvaneDoc& m_doc;
    std::string m_strSettingsFile;
    std::FILE* m_pErr;
    bool m_bShowProgress;
    bool m_bProgressShown = false;
    std::string m_arrPanes[3];
    std::chrono::steady_clock::time_point m_lastDraw{};
    SStartDirChoice m_startDir;
};
