// One text pane of the main window's status bar.
#pragma once

#include <QLabel>
#include <QStringList>

// A pane asks for the width of the longest of its usual texts, so it keeps
// one width while a run changes its text, and it can give up everything but
// the room of the text it shows: a layout short of room narrows it to that
// before the pane that shows the longer text (pane 0) is cut.
class CStatusPane : public QLabel {
    Q_OBJECT
  public:
    explicit CStatusPane(QWidget* parent = nullptr);

    // The texts whose width the pane asks for (e.g. "99999 out of 99999
    // searched"); none: the pane asks for its own text's width only.
    void SetUsualTexts(const QStringList& texts);

    // The wider of the current text and the longest usual text, with the
    // frame and indent the pane draws around them.
    QSize sizeHint() const override;
    // The room of the current text, frame and indent included.
    QSize minimumSizeHint() const override;

  private:
    QStringList m_arrUsualTexts;
};
