// The three text panes of the main window's status bar and how the room is
// shared among them.
#pragma once

#include <QObject>
#include <QString>

class CStatusPane;
class QLabel;
class QStatusBar;

class CStatusBarPanes : public QObject {
    Q_OBJECT
  public:
    // Builds the panes into `bar` (pane 0 stretches, panes 1 and 2 are as
    // wide as their usual texts) and shows "Ready" in pane 0. The bar owns
    // this object.
    explicit CStatusBarPanes(QStatusBar& bar);

    // Pane 0, 1 or 2.
    QLabel* Pane(int nPane) const;
    // Writes pane 0, 1 or 2 (another number is ignored) and fits the panes
    // to the room. Does not pump events.
    void SetText(int nPane, const QString& text);

  protected:
    // A size change of pane 0 fits panes 1 and 2 to the room.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Gives panes 1 and 2 their widths for the room the three panes have
    // and the texts they show.
    void Fit();

    CStatusPane* m_arrPanes[3] = {};
};
