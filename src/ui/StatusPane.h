// One text pane of the main window's status bar.
#pragma once

#include <QLabel>
#include <QStringList>

class CStatusPane : public QLabel {
    Q_OBJECT
  public:
    explicit CStatusPane(QWidget* parent = nullptr);

    // The texts whose width the pane is given when there is room (e.g.
    // "99999 out of 99999 searched"), so it keeps one width while a run
    // changes its text.
    void SetUsualTexts(const QStringList& texts);

    // The width the current text needs, with the frame, margin and indent
    // the pane draws around it. Never fails; does not pump events.
    int NeededWidth() const;
    // The wider of NeededWidth and what the longest usual text needs.
    // Never fails; does not pump events.
    int UsualWidth() const;

  private:
    int WidthFor(const QString& text) const;

    QStringList m_arrUsualTexts;
};
