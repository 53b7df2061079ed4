// The lines of one Display Frame as a list model. It keeps no text: each
// row reads its line from the document's line store when it is drawn.
#pragma once

#include "search/ListingLine.h"

#include <QAbstractListModel>
#include <optional>

class CLineStore;

class CListingModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum ERole {
        // The file a row opens, as bytes of its real name (a QByteArray), or
        // nothing for a row that opens no file.
        PathRole = Qt::UserRole + 1,
        // The line number in that file (an unsigned int).
        LineRole,
    };

    explicit CListingModel(const CLineStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the line's text as DisplayText shows it (UTF-8 when
    // valid, else Windows-1252). PathRole and LineRole: what the row opens.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The file and line the row `index` opens, or nothing.
    std::optional<SHitTarget> HitTarget(const QModelIndex& index) const;

    // The listing's first `nLines` lines are its header: they open nothing.
    void SetHeaderLines(int nLines) { m_nHeaderLines = nLines; }
    int HeaderLines() const { return m_nHeaderLines; }

    // Empties the list; the next rows shown start at store line `nFirst`.
    void Clear(int nFirst = 0);
    // Shows the rows up to `nRows` (rows are only ever added at the end).
    void ShowRows(int nRows);
    int FirstLine() const { return m_nFirst; }

  private:
    const CLineStore& m_store;
    int m_nFirst = 0;
    int m_nRows = 0;
    int m_nHeaderLines = 5;
};
