// The results view of one window: the listing of its document.
#pragma once

#include <QWidget>

class CLorvaneDocument;
class QListView;

class CLorvaneView : public QWidget {
    Q_OBJECT
  public:
    CLorvaneView(CLorvaneDocument& document, QWidget* parent = nullptr);

    CLorvaneDocument& Document() { return m_document; }
    QListView* List() const { return m_pList; }

  private:
    CLorvaneDocument& m_document;
    QListView* m_pList;
};
