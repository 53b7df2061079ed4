// Draws one listing line: its text as it stands (an "&" shows as "&") in the
// text colour, the matched text of a hit line in the palette's highlight
// colours. The current line (the one Enter and a double-click open) has a
// red frame, dashed while it is not selected; the other selected lines lie
// on a light tint of the palette's selection colour, so a selection of many
// lines still shows which one is current. A line alone selected looks as it
// always did: a red frame. Other lines get no frame (the list repaints their
// background under them).
#pragma once

#include "ui/HitHighlighter.h"

#include <QStyledItemDelegate>
#include <vector>

class CListingDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit CListingDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Every item is one line high and as wide as the widest shown line
    // (plus five characters), so the list can scroll its end into view.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Measures the line height and character width of `font`.
    void Measure(const QFont& font);
    void SetMaxLineWidth(int nPixels) { m_nMaxLineWidth = nPixels; }
    int ItemHeight() const { return m_nItemHeight; }
    int CharWidth() const { return m_nCharWidth; }

    // Where the matches are found (nullptr: nothing is highlighted). The
    // highlighter must outlive the delegate's use of it.
    void SetHighlighter(const CHitHighlighter* pHighlighter) { m_pHighlighter = pHighlighter; }
    // The highlighted stretches of the row `index` (of a CListingModel) in
    // its shown text, as paint draws them: found for that row when asked.
    std::vector<SDisplaySpan> DisplaySpans(const QModelIndex& index) const;

  private:
    // Draws `text` in the row `option.rect` with the stretches `spans` in
    // the palette's highlight colours.
    void DrawHighlighted(QPainter& painter, const QStyleOptionViewItem& option, const QString& text,
                         const std::vector<SDisplaySpan>& spans) const;

    int m_nItemHeight = 16;
    int m_nCharWidth = 6;
    int m_nMaxLineWidth = 0;
    const CHitHighlighter* m_pHighlighter = nullptr;
};
