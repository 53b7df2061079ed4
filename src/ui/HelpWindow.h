// The help window: one page of ours for each help topic number.
#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
  public:
    // Shows the help window (creating it once) at topic `nTopic`. The window
    // is a top-level window of its own, not modal and owned by no other
    // window, so it stays usable while a dialog is open; the caller goes on.
    // The pages shown before stay in its history. When it is closed, the
    // window that was active when it was shown gets the focus back.
    static void ShowTopic(int nTopic);
    // The window, or nullptr before the first topic was shown (or after the
    // window was deleted).
    static CHelpWindow* Instance();
    ~CHelpWindow() override;

    // The topic of the page shown now, also one reached through a link or
    // Back and Forward (0 before any).
    int Topic() const { return m_nTopic; }
    QTextBrowser* Browser() const { return m_pBrowser; }
    // Back and Forward walk the pages shown; each is enabled while there is
    // a page to go to.
    QPushButton* BackButton() const { return m_pBack; }
    QPushButton* ForwardButton() const { return m_pForward; }

  protected:
    // Escape closes the window; Alt+Left and Alt+Right go back and forward.
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    CHelpWindow();
    void Show(int nTopic);
    void OnSourceChanged(const QUrl& source);

    QTextBrowser* m_pBrowser;
    QPushButton* m_pBack;
    QPushButton* m_pForward;
    int m_nTopic = 0;
    QPointer<QWidget> m_pOpener; // the window active when help was shown
};
