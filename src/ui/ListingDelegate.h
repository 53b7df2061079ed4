// Draws one listing line: its text as it stands (an "&" shows as "&"), the
// matched text of a hit line in the palette's highlight colours, the
// selection as a red frame; an unselected line gets no frame (the list
// repaints its background under it).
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
