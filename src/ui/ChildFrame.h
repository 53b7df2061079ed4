// The window of one view inside the main window.
#pragma once

#include <QMdiSubWindow>
#include <memory>

class CDocManager;
class CLorvaneDocument;
class CLorvaneView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    CChildFrame(std::shared_ptr<CLorvaneDocument> document, CDocManager& manager);

    CLorvaneDocument& Document() { return *m_pDocument; }
    CLorvaneView* View() const { return m_pView; }

  protected:
    // Asks the document manager first: the last window of a document whose
    // search runs stays open.
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<CLorvaneDocument> m_pDocument; // the last window lets it go
    CDocManager& m_manager;
    CLorvaneView* m_pView;
};
