#include "ui/ListingDelegate.h"

#include "ui/ListingModel.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace {

// One line, vertically centred, not clipped; no mnemonic handling, so an
// ampersand is drawn as it stands.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;

} // namespace

CListingDelegate::CListingDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CListingDelegate::Measure(const QFont& font) {
    const QFontMetrics metrics(font);
    m_nItemHeight = metrics.height() + metrics.leading() + 3;
    m_nCharWidth = metrics.averageCharWidth();
}

QSize CListingDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {m_nMaxLineWidth + 5 * m_nCharWidth, m_nItemHeight};
}

std::vector<SDisplaySpan> CListingDelegate::DisplaySpans(const QModelIndex& index) const {
    const auto* model = qobject_cast<const CListingModel*>(index.model());
    if (m_pHighlighter == nullptr || model == nullptr || !index.isValid() ||
        index.row() >= model->rowCount())
        return {};
    return m_pHighlighter->DisplaySpans(static_cast<std::size_t>(model->FirstLine() + index.row()));
}

void CListingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    const QRect r = option.rect;
    painter->setFont(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const std::vector<SDisplaySpan> spans = DisplaySpans(index);
    if (spans.empty()) {
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(r, kTextFlags, text);
    } else {
        // The list scrolls sideways by moving its rows: what lies past the
        // viewport's right edge is never seen.
        const auto* area = qobject_cast<const QAbstractScrollArea*>(option.widget);
        const int nVisibleRight = area != nullptr ? area->viewport()->width() : r.right();
        DrawHighlighted(*painter, option, text, spans, nVisibleRight);
    }
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QColor(255, 0, 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void CListingDelegate::DrawHighlighted(QPainter& painter, const QStyleOptionViewItem& option,
                                       const QString& text, const std::vector<SDisplaySpan>& spans,
                                       int nVisibleRight) const {
    const QRect r = option.rect;
    const QFontMetricsF metrics(option.font, painter.device());
    // Each stretch's place, measured piece by piece from the left: a line
    // with many matches costs one pass over its text.
    QRegion marked;
    qreal x = r.left();
    qsizetype nDone = 0;
    for (const SDisplaySpan& span : spans) {
        if (x > nVisibleRight || span.nStart >= text.size())
            break;
        x += metrics.horizontalAdvance(text.mid(nDone, span.nStart - nDone));
        const qreal dEnd = x + metrics.horizontalAdvance(text.mid(span.nStart, span.nLength));
        const int nLeft = static_cast<int>(std::floor(x));
        const QRect box(nLeft, r.top() + 1, static_cast<int>(std::ceil(dEnd)) - nLeft,
                        r.height() - 2);
        painter.fillRect(box, option.palette.color(QPalette::Highlight));
        marked += box;
        x = dEnd;
        nDone = span.nStart + span.nLength;
    }
    // The text is drawn whole twice, each time clipped to its colour's part,
    // so the glyphs stand exactly where an unmarked line has them.
    painter.save();
    painter.setClipRegion(QRegion(r).subtracted(marked), Qt::IntersectClip);
    painter.setPen(option.palette.color(QPalette::Text));
    painter.drawText(r, kTextFlags, text);
    painter.restore();
    painter.save();
    painter.setClipRegion(marked, Qt::IntersectClip);
    painter.setPen(option.palette.color(QPalette::HighlightedText));
    painter.drawText(r, kTextFlags, text);
    painter.restore();
}
