/*
 * A sub-window hosting one CLorvaneView of a shared document. It deletes itself when closed and
 * passes on the view's BusyEnded and PreferencesSaved signals. The guard given at construction may
 * refuse each close.
 */
#include "ui/ChildFrame.h"

#include "ui/AppIcons.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(std::shared_ptr<CLorvaneDocument> document, const SViewSettings& settings,
                         CloseGuard guard)
    : m_pDocument(std::move(document)), m_closeGuard(std::move(guard)),
      m_pView(new CLorvaneView(*m_pDocument, settings)) {
    setObjectName(QStringLiteral("CChildFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_pView);
    setMinimumSize(240, 150);
    setWindowIcon(AppIcon());
    connect(m_pView, &CLorvaneView::BusyEnded, this, &CChildFrame::BusyEnded);
    connect(m_pView, &CLorvaneView::PreferencesSaved, this, &CChildFrame::PreferencesSaved);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // The guard is told whether this window's own view is busy. Ignoring the event keeps the
    // window open.
    if (!m_closeGuard(*this, m_pView->IsBusy())) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
