#include "ui/ListingDelegate.h"

#include <QFontMetrics>
#include <QPainter>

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
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    // One line, vertically centred, not clipped; no mnemonic handling, so an
    // ampersand is drawn as it stands.
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QColor(255, 0, 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
