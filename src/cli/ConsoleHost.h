// The window of a console search: status panes as one progress line on
// standard error, message boxes as lines on standard error, Ctrl+C (see
// CConsoleSignals) as the double-click that aborts.
#pragma once

#include "cli/ListingStream.h"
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
    // Writes the listing's new lines (see SetListingStream) and draws the
    // progress line (at most every 100 ms); true once Ctrl+C came or the
    // listing could not be written (its reader went away).
    bool PumpMessages() override;
    void ShowMessage(std::string_view text, EMessageIcon icon) override;
    // "lorvane-find: DIR: reason", as other tools say it.
    void ShowFolderFailure(std::string_view shownPath, std::string_view reason) override;
    int DisplayFrameSize() const override { return kDisplayFrameSize; }

    // The listing written as the run stores it (none: written at the end).
    void SetListingStream(CListingStream* pStream) { m_pStream = pStream; }
    // Removes the progress line from the terminal.
    void ClearProgress();

  private:
    void DrawProgress();

    std::FILE* m_pErr;
    bool m_bShowProgress;
    bool m_bProgressShown = false;
    std::string m_arrPanes[3];
    std::chrono::steady_clock::time_point m_lastDraw{};
    CListingStream* m_pStream = nullptr;
};
