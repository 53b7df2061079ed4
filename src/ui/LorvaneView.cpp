#include "ui/LorvaneView.h"

#include <QListView>
#include <QVBoxLayout>

CLorvaneView::CLorvaneView(CLorvaneDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_pList(new QListView(this)) {
    setObjectName(QStringLiteral("CLorvaneView"));
    m_pList->setObjectName(QStringLiteral("m_wndList"));
    m_pList->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_pList);
}
