// The lines of one Display Frame as a list model. It keeps no text: each
// row reads its line from the document's line store when it is drawn.
#pragma once

#include <QAbstractListModel>

class CLineStore;

class CListingModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit CListingModel(const CLineStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The line's text in the locale's encoding (UTF-8 files show correctly).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Empties the list; the next rows shown start at store line `nFirst`.
    void Clear(int nFirst = 0);
    // Shows the rows up to `nRows` (rows are only ever added at the end).
    void ShowRows(int nRows);
    int FirstLine() const { return m_nFirst; }

  private:
    const CLineStore& m_store;
    int m_nFirst = 0;
    int m_nRows = 0;
};
