// The window side of reading a result file into a new document, before the
// document has a window of its own: status panes of the main window (paced
// like a search's), the wait cursor, message boxes and the event pump.
#pragma once

#include "display/DisplayFrames.h"
#include "platform/SearchHost.h"
#include "ui/RunPacer.h"

class QWidget;

class CReadHost : public ISearchHost {
  public:
    // `window` is the main window: it parents the message boxes; `writer`
    // shows the progress in its status bar.
    CReadHost(QWidget* window, CRunPacer::PaneWriter writer);
    ~CReadHost() override;

    void SetStatusText(int nPane, std::string_view text) override;
    // A read is stopped by closing its document, never by a stop request:
    // always false.
    bool PumpMessages() override;
    void SetWaitCursor(bool bOn) override;
    void ShowMessage(std::string_view text, EMessageIcon icon) override;
    void Beep() override;
    int DisplayFrameSize() const override { return kDisplayFrameSize; }

  private:
    QWidget* m_pWindow;
    CRunPacer m_pacer;
};
