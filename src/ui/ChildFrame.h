// The window of one view inside the main window.
#pragma once

#include "ui/LorvaneView.h"

#include <QMdiSubWindow>
#include <functional>
#include <memory>

class CLorvaneDocument;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    // Asked when the window is to close, with whether its own view is busy
    // with a search or frame build; false keeps it open.
    using CloseGuard = std::function<bool(CChildFrame& frame, bool bViewBusy)>;

    // A window showing a new view of `document`; `guard` decides each close.
    CChildFrame(std::shared_ptr<CLorvaneDocument> document, const SViewSettings& settings,
                CloseGuard guard);

    CLorvaneDocument& Document() { return *m_pDocument; }
    CLorvaneView* View() const { return m_pView; }

  signals:
    // The view's search or frame build has ended (it may have been holding a
    // close back).
    void BusyEnded();
    // The view's Preferences dialog saved new preferences for the document.
    void PreferencesSaved();

  protected:
    // Asks the close guard first: the last window of a document whose search
    // runs stays open.
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<CLorvaneDocument> m_pDocument; // the last window lets it go
    CloseGuard m_closeGuard;
    CLorvaneView* m_pView;
};
