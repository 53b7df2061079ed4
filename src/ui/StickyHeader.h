// The line above a results list that names the file of the top visible hit
// line ("File --- PATH", the path shown as the listing shows names), so the
// reader knows where a long run of hits comes from after its file line has
// scrolled away, also when that file line lies in an earlier Display Frame.
// It is empty while the top row is a header line or a line of no file.
#pragma once

#include <QLabel>

class CLineStore;
class CListingModel;
class QListView;

class CStickyHeader : public QLabel {
    Q_OBJECT
  public:
    // Follows the top row of `list`, whose rows are those of `model` over
    // `store`; all three must outlive the header.
    CStickyHeader(QListView& list, const CListingModel& model, const CLineStore& store);

    // The text for store line `nIndex` at the top of the list: "File --- "
    // and the path of its file for a hit or file line, else empty. Does not
    // pump events.
    QString TextFor(std::size_t nIndex) const;

  public slots:
    // Shows the text for the row now at the top of the list.
    void Refresh();

  private:
    // Refreshes once the list has laid out rows just added or replaced.
    void RefreshLater();

    QListView& m_list;
    const CListingModel& m_model;
    const CLineStore& m_store;
    bool m_bRefreshPosted = false;
};
