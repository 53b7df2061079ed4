// The window of a console search: status panes as one progress line on
// standard error, message boxes as lines on standard error, Ctrl+C (see
// CConsoleSignals) as the double-click that aborts.
#pragma once

#include "cli/OutputStream.h"
#include "display/DisplayFrames.h"
#include "platform/SearchHost.h"

#include <chrono>
#include <cstdio>
#include <string>

class CConsoleHost : public ISearchHost {
  public:
    // Messages and (with `bShowProgress`) the status panes go to `err`.
    CConsoleHost(std::FILE* err, bool bShowProgress);

    void SetStatusText(int nPane, std::string_view text) override;
    // Writes the output's new lines (see SetRunningOutput) and draws the
    // progress line (at most every 100 ms); true once Ctrl+C came or the
    // listing could not be written (its reader went away).
    bool PumpMessages() override;
    void ShowMessage(std::string_view text, EMessageIcon icon) override;
    // "lorvane-find: DIR: reason", as other tools say it.
    void ShowFolderFailure(std::string_view shownPath, std::string_view reason) override;
    int DisplayFrameSize() const override { return kDisplayFrameSize; }

    // The output written as the run goes (none: written at the end).
    void SetRunningOutput(IRunningOutput* pOutput) { m_pStream = pOutput; }
    // Removes the progress line from the terminal.
    void ClearProgress();

  private:
    void DrawProgress();

    std::FILE* m_pErr;
    bool m_bShowProgress;
    bool m_bProgressShown = false;
    std::string m_arrPanes[3];
    std::chrono::steady_clock::time_point m_lastDraw{};
    IRunningOutput* m_pStream = nullptr;
};
