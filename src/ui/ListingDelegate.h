// Draws one listing line: its text as it stands (an "&" shows as "&"), the
// selection as a red frame and no highlight colours; an unselected line
// gets no frame (the list repaints its background under it).
#pragma once

#include <QStyledItemDelegate>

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

  private:
    int m_nItemHeight = 16;
    int m_nCharWidth = 6;
    int m_nMaxLineWidth = 0;
};
