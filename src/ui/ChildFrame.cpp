#include "ui/ChildFrame.h"

#include "ui/AppIcons.h"
#include "ui/DocManager.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(std::shared_ptr<CLorvaneDocument> document, CDocManager& manager)
    : m_pDocument(std::move(document)), m_manager(manager),
      m_pView(new CLorvaneView(*m_pDocument, manager)) {
    setObjectName(QStringLiteral("CChildFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_pView);
    setMinimumSize(240, 150);
    setWindowIcon(AppIcon());
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!m_manager.CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
