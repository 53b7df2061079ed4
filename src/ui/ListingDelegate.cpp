#include "ui/ListingDelegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {

// How strongly the palette's selection colour tints a selected line that is
// not the current one: light enough that the text colour stays readable on
// it, in light and dark palettes alike.
constexpr int kSelectionTintAlpha = 70;

bool IsCurrentRow(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view != nullptr && view->currentIndex() == index;
}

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

void CListingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    const QRect r = option.rect;
    const bool bSelected = option.state & QStyle::State_Selected;
    const bool bCurrent = IsCurrentRow(option, index);
    if (bSelected && !bCurrent) {
        QColor tint = option.palette.color(QPalette::Active, QPalette::Highlight);
        tint.setAlpha(kSelectionTintAlpha);
        painter->fillRect(r, tint);
    }
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    // One line, vertically centred, not clipped; no mnemonic handling, so an
    // ampersand is drawn as it stands.
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      index.data(Qt::DisplayRole).toString());
    if (bCurrent) {
        painter->setPen(QPen(QColor(255, 0, 0), 1, bSelected ? Qt::SolidLine : Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
