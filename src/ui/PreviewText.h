// The preview's text: read-only lines that never wrap, their numbers in a
// gutter on the left, the hit's lines tinted across the whole width and the
// matches drawn in the palette's highlight colours.
#pragma once

#include "ui/PreviewReader.h"

#include <QPlainTextEdit>

#include <utility>
#include <vector>

class QSyntaxHighlighter;

class CPreviewText : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CPreviewText(QWidget* parent = nullptr);

    // Shows `lines`, the first one numbered `nFirstLine`, with the lines
    // numbered nMarkFirst .. nMarkLast tinted (none when nMarkFirst is 0).
    // Pumps no events.
    void ShowLines(unsigned nFirstLine, std::vector<SPreviewLine> lines, unsigned nMarkFirst,
                   unsigned nMarkLast);
    // Shows `text` alone, without line numbers (an empty text: nothing).
    void ShowMessage(const QString& text);

    // The number of the first line shown; 0 while no numbers are shown.
    unsigned FirstLineNumber() const { return m_nFirstLine; }
    // Whether the line of block `nBlock` carries the hit's tint.
    bool IsMarked(int nBlock) const;
    // The ranges (start, length) of block `nBlock` drawn as matches.
    std::vector<std::pair<int, int>> Highlights(int nBlock) const;

    // The text's font, in the gutter too; tab stops stay `nSpaces` wide.
    void SetTextFont(const QFont& font);
    // Tab stops every `nSpaces` spaces (at least one).
    void SetTabSpaces(int nSpaces);

    // Paints the line numbers of the visible lines (the gutter calls it).
    void PaintGutter(QPaintEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Another palette draws the tint and the matches in its colours.
    void changeEvent(QEvent* event) override;

  private:
    void UpdateGutter();
    void ApplyTint();
    void ApplyTabStops();

    QWidget* m_pGutter;
    QSyntaxHighlighter* m_pHighlighter;
    std::vector<std::vector<std::pair<int, int>>> m_arrMatches; // per block
    unsigned m_nFirstLine = 0;
    unsigned m_nMarkFirst = 0;
    unsigned m_nMarkLast = 0;
    int m_nTabSpaces = 4;
};
