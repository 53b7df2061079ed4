/*
 * Paints the rows of a listing view. A selected row that is not the current one first gets a
 * translucent tint of the highlight colour. The text is then drawn plainly, or through
 * DrawHighlighted when the highlighter reports spans for the row's store line. The current row's
 * red frame is drawn last, on top of both. Until Measure is called, sizeHint uses the defaults of
 * 16 and 6 pixels. SetMaxLineWidth keeps every hint wide enough to scroll to the longest line's
 * end. DisplaySpans maps a row to its store line through the model's FirstLine, so it only finds
 * spans for indexes of a CListingModel.
 */
#include "ui/ListingDelegate.h"

#include "ui/ListingModel.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRegion>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// One line, vertically centred, not clipped; no mnemonic handling, so an
// ampersand is drawn as it stands.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;

} // namespace

namespace {

// How strongly the palette's selection colour tints a selected line that is
// not the current one: light enough that the text colour stays readable on
// it, in light and dark palettes alike.
constexpr int kSelectionTintAlpha = 70;

// The current row is read from the view that paints. When option.widget is not an item view, no
// row counts as current: no frame is drawn, and every selected row is tinted.
bool IsCurrentRow(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view != nullptr && view->currentIndex() == index;
}

} // namespace

CListingDelegate::CListingDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CListingDelegate::Measure(const QFont& font) {
    const QFontMetrics metrics(font);
    // Font height plus leading plus three pixels, the same height CListingList gives its header
    // strip. For example, 13 + 0 + 3 = 16.
    m_nItemHeight = metrics.height() + metrics.leading() + 3;
    m_nCharWidth = metrics.averageCharWidth();
}

QSize CListingDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Every row hints the same size, whatever its text. For example, a widest line of 400 pixels
    // with 6-pixel characters gives 430 by the item height.
    return {m_nMaxLineWidth + 5 * m_nCharWidth, m_nItemHeight};
}

std::vector<SDisplaySpan> CListingDelegate::DisplaySpans(const QModelIndex& index) const {
    const auto* model = qobject_cast<const CListingModel*>(index.model());
    // A model of another class, or a row past the shown rows, yields no spans, and paint then
    // draws the plain text.
    if (m_pHighlighter == nullptr || model == nullptr || !index.isValid() ||
        index.row() >= model->rowCount())
        return {};
    return m_pHighlighter->DisplaySpans(static_cast<std::size_t>(model->FirstLine() + index.row()));
}

void CListingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    const QRect r = option.rect;
    const bool bSelected = option.state & QStyle::State_Selected;
    const bool bCurrent = IsCurrentRow(option, index);
    // The current row is marked by its frame instead of the tint, so a selection of many lines
    // still shows which one is current.
    if (bSelected && !bCurrent) {
        QColor tint = option.palette.color(QPalette::Active, QPalette::Highlight);
        tint.setAlpha(kSelectionTintAlpha);
        painter->fillRect(r, tint);
    }
    painter->setFont(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const std::vector<SDisplaySpan> spans = DisplaySpans(index);
    if (spans.empty()) {
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(r, kTextFlags, text);
    } else {
        DrawHighlighted(*painter, option, text, spans);
    }
    if (bCurrent) {
        // The frame is drawn after the text so it lies on top. The adjusted rectangle keeps the
        // one-pixel outline inside the row.
        painter->setPen(QPen(QColor(255, 0, 0), 1, bSelected ? Qt::SolidLine : Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void CListingDelegate::DrawHighlighted(QPainter& painter, const QStyleOptionViewItem& option,
                                       const QString& text,
                                       const std::vector<SDisplaySpan>& spans) const {
    // Laid out once: its glyphs stand exactly where drawText puts those of
    // an unmarked line, and each match's glyphs are drawn again from the
    // same layout, so a line costs one shaping however many matches it has.
    QTextLayout layout(text, option.font, painter.device());
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    // Without a valid line there is nothing to place the spans on, so nothing at all is drawn for
    // this row.
    if (!line.isValid())
        return;
    const QRect r = option.rect;
    // Centres the laid-out line vertically in the row, as AlignVCenter does for the unmarked
    // drawText path.
    const QPointF origin(r.left(), r.top() + (r.height() - line.height()) / 2);
    QRegion marked;
    for (const SDisplaySpan& span : spans) {
        // cursorToX gives the x of a character boundary. Taking min and max below keeps the box
        // right even when the span's end lies left of its start.
        const qreal x0 = origin.x() + line.cursorToX(static_cast<int>(span.nStart));
        const qreal x1 = origin.x() + line.cursorToX(static_cast<int>(span.nStart + span.nLength));
        const int nLeft = static_cast<int>(std::floor(std::min(x0, x1)));
        // Rounded outward so partly covered pixels are filled. One pixel is left free above and
        // below, so boxes of neighbouring rows do not touch.
        const QRect box(nLeft, r.top() + 1, static_cast<int>(std::ceil(std::max(x0, x1))) - nLeft,
                        r.height() - 2);
        painter.fillRect(box, option.palette.color(QPalette::Highlight));
        marked += box;
    }
    painter.save();
    // Plain text is drawn everywhere except the marked boxes, so the text colour never overprints
    // highlighted glyphs. IntersectClip keeps any clip already set.
    painter.setClipRegion(QRegion(r).subtracted(marked), Qt::IntersectClip);
    painter.setPen(option.palette.color(QPalette::Text));
    layout.draw(&painter, origin);
    painter.restore();
    painter.setPen(option.palette.color(QPalette::HighlightedText));
    // Each span's glyphs are drawn again from the same layout in the HighlightedText colour. They
    // land exactly where the clipped-out glyphs would have been.
    for (const SDisplaySpan& span : spans) {
        const QList<QGlyphRun> runs =
            line.glyphRuns(static_cast<int>(span.nStart), static_cast<int>(span.nLength));
        for (const QGlyphRun& run : runs)
            painter.drawGlyphRun(origin, run);
    }
}
