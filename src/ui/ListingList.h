// The list widget of a results view: a QListView with a strip above its
// rows, inside its frame, for a widget that stays put while the rows scroll
// (the sticky header). The rows' viewport begins below the strip.
#pragma once

#include <QListView>

class CListingList : public QListView {
    Q_OBJECT
  public:
    explicit CListingList(QWidget* parent = nullptr);

    // Puts `header` (made a child of the list) in the strip above the rows,
    // one line of the list's font high. Does not pump events.
    void SetHeader(QWidget* header);

  protected:
    // Keeps the strip above the viewport as the list lays itself out.
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    // A new font gives the strip a new height.
    void changeEvent(QEvent* event) override;

  private:
    void PlaceHeader();

    QWidget* m_pHeader = nullptr;
};
