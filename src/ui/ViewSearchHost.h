// What a search of one view shows: the main window's status panes (paced),
// the wait cursor, message boxes over the view, and the rows of the view's
// list.
#pragma once

#include "platform/SearchHost.h"
#include "ui/RunPacer.h"

#include <functional>
#include <string>

class CLorvaneDocument;
class QWidget;

class CViewSearchHost : public ISearchHost {
  public:
    // What the host does to the view's list.
    struct SRows {
        std::function<void(int nIndex)> appended; // a store line was appended
        std::function<void()> flush;              // show the rows appended so far
    };

    // The host of `document`'s searches in `view` (which parents the boxes);
    // `writer` shows the status panes, `nFrameSize` is the lines of one
    // Display Frame.
    CViewSearchHost(QWidget& view, CLorvaneDocument& document, int nFrameSize,
                    CRunPacer::PaneWriter writer, SRows rows);

    // The pacing of the view's long operations (searches and frame builds).
    CRunPacer& Pacer() { return m_pacer; }

    void SetStatusText(int nPane, std::string_view text) override;
    // True once a double-click in a window of the document asked the
    // running search to stop.
    bool PumpMessages() override;
    void SetWaitCursor(bool bOn) override;
    void ShowMessage(std::string_view text, EMessageIcon icon) override;
    void Beep() override;
    void AppendListLine(int nIndex) override;
    int DisplayFrameSize() const override { return m_nFrameSize; }

  private:
    QWidget& m_view;
    CLorvaneDocument& m_document;
    int m_nFrameSize;
    CRunPacer m_pacer;
    SRows m_rows;
};
