// The help window: one page of ours for each help topic number.
#pragma once

#include <QWidget>

class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
  public:
    // Shows the help window (creating it once) at topic `nTopic`. The window
    // is not modal; the caller goes on.
    static void ShowTopic(int nTopic);
    // The window, or nullptr before the first topic was shown.
    static CHelpWindow* Instance();
    // The topic shown last (0 before any).
    int Topic() const { return m_nTopic; }
    QTextBrowser* Browser() const { return m_pBrowser; }

  private:
    CHelpWindow();
    void Show(int nTopic);

    QTextBrowser* m_pBrowser;
    int m_nTopic = 0;
};
