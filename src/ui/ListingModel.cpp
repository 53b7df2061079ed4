/*
 * Presents a window of the line store as rows. Row r is store line m_nFirst + r, and only the
 * first m_nRows rows exist; ShowRows grows that count and Clear resets it. Text is read from the
 * store on every data call. PathRole and LineRole come from FindHitTarget, which is told how many
 * header lines open nothing.
 */
#include "ui/ListingModel.h"

#include "search/LineStore.h"
#include "ui/DisplayText.h"

CListingModel::CListingModel(const CLineStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {}

int CListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nRows;
}

QVariant CListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_nRows)
        return {};
    const std::size_t line = static_cast<std::size_t>(m_nFirst + index.row());
    // A row the model shows but the store does not yet hold returns nothing instead of reading
    // past the store.
    if (line >= m_store.Count())
        return {};
    if (role == Qt::DisplayRole) {
        return DisplayText(m_store.Line(line));
    }
    if (role == PathRole || role == LineRole) {
        const auto target = HitTarget(index);
        if (!target)
            return {};
        if (role == LineRole)
            return target->nLine;
        // The path is handed over as its bytes, not decoded to a QString.
        return QByteArray(target->strPath.data(), static_cast<qsizetype>(target->strPath.size()));
    }
    return {};
}

void CListingModel::Clear(int nFirst) {
    beginResetModel();
    m_nFirst = nFirst;
    m_nRows = 0;
    endResetModel();
}

void CListingModel::ShowRows(int nRows) {
    // A smaller or equal count is ignored. For example, with 10 rows shown, ShowRows(15) inserts
    // rows 10 to 14.
    if (nRows <= m_nRows)
        return;
    beginInsertRows(QModelIndex(), m_nRows, nRows - 1);
    m_nRows = nRows;
    endInsertRows();
}

std::optional<SHitTarget> CListingModel::HitTarget(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_nRows)
        return std::nullopt;
    return FindHitTarget(m_store, static_cast<std::size_t>(m_nFirst + index.row()),
                         static_cast<std::size_t>(m_nHeaderLines));
}
