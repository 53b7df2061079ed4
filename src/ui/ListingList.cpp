/*
 * Reserves a top viewport margin one line of the list's font high and keeps the header widget laid
 * over it. Every path that can move or resize the viewport calls PlaceHeader: setting the header,
 * a geometry update, a resize and a font change.
 */
#include "ui/ListingList.h"

#include <QEvent>
#include <QFontMetrics>

CListingList::CListingList(QWidget* parent) : QListView(parent) {}

void CListingList::SetHeader(QWidget* header) {
    m_pHeader = header;
    header->setParent(this);
    header->show();
    PlaceHeader();
}

void CListingList::updateGeometries() {
    QListView::updateGeometries();
    PlaceHeader();
}

void CListingList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    PlaceHeader();
}

void CListingList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        PlaceHeader();
}

void CListingList::PlaceHeader() {
    if (m_pHeader == nullptr)
        return;
    // The header shows in the list's own font (it inherits it).
    const QFontMetrics metrics(font());
    const int nHeight = metrics.height() + metrics.leading() + 3;
    // The margins are set only when the height differs, so a repeated call leaves them alone.
    if (viewportMargins().top() != nHeight)
        setViewportMargins(0, nHeight, 0, 0);
    const QRect rows = viewport()->geometry();
    // The header fills the margin directly above the viewport and is exactly as wide as the rows.
    m_pHeader->setGeometry(rows.left(), rows.top() - nHeight, rows.width(), nHeight);
}
