// The window a search of one view runs in, as the engine sees it: the main
// window's status panes (paced), the wait cursor, message boxes and the
// start directory dialog over the view, and the rows of the view's list.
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

    // The host of `document`'s searches in `view` (which parents the boxes
    // and dialogs); `writer` shows the status panes, `strSettingsFile` is the
    // active settings file, `nFrameSize` the lines of one Display Frame.
    CViewSearchHost(QWidget& view, CLorvaneDocument& document, std::string strSettingsFile,
                    int nFrameSize, CRunPacer::PaneWriter writer, SRows rows);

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
    bool ShowStartDirDialog(SStartDirChoice& choice) override;
    std::string SettingsFile() const override;
    void WriteSetting(std::string_view section, std::string_view key,
                      std::string_view value) override;

  private:
    QWidget& m_view;
    CLorvaneDocument& m_document;
    std::string m_strSettingsFile;
    int m_nFrameSize;
    CRunPacer m_pacer;
    SRows m_rows;
};
