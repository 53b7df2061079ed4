/*
 * Keeps the label in step with the list's top row: scrolling calls Refresh at once, while a model
 * reset or inserted rows post one deferred Refresh through RefreshLater. Refresh maps the top row
 * to a store line, and TextFor turns that line into the file heading or an empty text.
 */
#include "ui/StickyHeader.h"

#include "search/LineStore.h"
#include "search/ListingLine.h"
#include "search/ListingText.h"
#include "ui/DisplayText.h"
#include "ui/ListingModel.h"

#include <QListView>
#include <QScrollBar>
#include <QTimer>

CStickyHeader::CStickyHeader(QListView& list, const CListingModel& model, const CLineStore& store)
    : QLabel(&list), m_list(list), m_model(model), m_store(store) {
    setObjectName(QStringLiteral("StickyHeader"));
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setIndent(3);
    connect(list.verticalScrollBar(), &QScrollBar::valueChanged, this, &CStickyHeader::Refresh);
    connect(&model, &QAbstractItemModel::modelReset, this, &CStickyHeader::RefreshLater);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &CStickyHeader::RefreshLater);
}

QString CStickyHeader::TextFor(std::size_t nIndex) const {
    if (nIndex >= m_store.Count())
        return {};
    const EListingLineKind eKind = RecogniseListingLine(m_store.Line(nIndex)).eKind;
    if (eKind != EListingLineKind::Hit && eKind != EListingLineKind::File)
        return {};
    // The file line may lie frames above: the store holds every line.
    const auto target =
        FindHitTarget(m_store, nIndex, static_cast<std::size_t>(m_model.HeaderLines()));
    if (!target)
        return {};
    return QStringLiteral("File --- ") + DisplayText(EscapeName(target->strPath));
}

void CStickyHeader::Refresh() {
    // A point just inside the viewport's top left picks the top visible row; with no rows the
    // index is invalid and the label empties.
    const QModelIndex top = m_list.indexAt(QPoint(1, 1));
    const QString text = top.isValid()
                             ? TextFor(static_cast<std::size_t>(m_model.FirstLine() + top.row()))
                             : QString();
    if (text != this->text())
        setText(text);
}

void CStickyHeader::RefreshLater() {
    // A burst of inserted rows posts a single refresh; the flag clears before Refresh runs, so
    // rows added later post again.
    if (m_bRefreshPosted)
        return;
    m_bRefreshPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_bRefreshPosted = false;
        Refresh();
    });
}
