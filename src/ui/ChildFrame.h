// The window of one view inside the main window.
#pragma once

#include <QMdiSubWindow>

class CDocManager;
class CLorvaneDocument;
class CLorvaneView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    CChildFrame(CLorvaneDocument& document, CDocManager& manager);

    CLorvaneDocument& Document() { return m_document; }
    CLorvaneView* View() const { return m_pView; }

  protected:
    // Asks the document manager first: the last window of a document whose
    // search runs stays open.
    void closeEvent(QCloseEvent* event) override;

  private:
    CLorvaneDocument& m_document;
    CDocManager& m_manager;
    CLorvaneView* m_pView;
};
