// The main window's child windows: arranging them, the numbered list in the
// Window menu, and the title that names the active one.
#include "ui/MainFrame.h"

#include "ui/ChildFrame.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

namespace {

// The Window menu lists at most this many windows, so each has a single-digit mnemonic from 1 to
// 9.
constexpr int kListedWindows = 9;

// Minimized and hidden windows are left out, so tiling and cascading rearrange only the windows in
// view.
QList<QMdiSubWindow*> ArrangeableWindows(const QMdiArea& area, QMdiArea::WindowOrder order) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(order)) {
        if (!window->isMinimized() && !window->isHidden())
            windows.append(window);
    }
    return windows;
}

} // namespace

void CMainFrame::TileWindows(Qt::Orientation orientation) {
    const QList<QMdiSubWindow*> windows = ArrangeableWindows(*m_pMdiArea, QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // Windows are placed inside the viewport, the part of the area not taken by its scroll bars.
    const QRect area = m_pMdiArea->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        // showNormal comes first so that a maximized window accepts the new geometry.
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Integer division drops the remainder: three windows in a 500-pixel-high area get 166
            // pixels each at 0, 166 and 332, leaving 2 pixels below the last.
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void CMainFrame::CascadeWindows() {
    // Stacking order, bottom first, so the active window ends on top.
    const QList<QMdiSubWindow*> windows =
        ArrangeableWindows(*m_pMdiArea, QMdiArea::ActivationHistoryOrder);
    if (windows.isEmpty())
        return;
    const QRect area = m_pMdiArea->viewport()->rect();
    QMdiSubWindow* first = windows.first();
    // Each window starts one title bar (and its frame) below the one before.
    const int step = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first) +
                     first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first);
    // So many windows that they would grow too small start a new cascade
    // at the top left: every window keeps at least half the area.
    const int nPerRun = std::max(1, std::min(static_cast<int>(windows.size()),
                                             std::min(area.width(), area.height()) / 2 / step + 1));
    // Example: an 800x600 viewport, a step of 30 and 12 windows give nPerRun = min(12, 600/2/30 +
    // 1) = 11 and windows of 500x300. The twelfth window starts again at offset 0.
    const int w = std::max(first->minimumWidth(), area.width() - step * (nPerRun - 1));
    const int h = std::max(first->minimumHeight(), area.height() - step * (nPerRun - 1));
    for (int i = 0; i < windows.size(); ++i) {
        const int offset = step * (i % nPerRun);
        windows[i]->showNormal();
        windows[i]->setGeometry(offset, offset, w, h);
        // Raising in activation order leaves the most recently active window on top, and the last
        // line makes it active again.
        windows[i]->raise();
    }
    m_pMdiArea->setActiveSubWindow(windows.last());
}

void CMainFrame::FillWindowList(QMenu* menu) {
    // The previous list's actions, separator included, are deleted, which removes them from the
    // menu before it is refilled.
    qDeleteAll(m_arrWindowActions);
    m_arrWindowActions.clear();
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_arrWindowActions.append(menu->addSeparator());
    QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
    // Windows are listed in creation order; any beyond the ninth do not appear.
    for (int i = 0; i < std::min(kListedWindows, static_cast<int>(windows.size())); ++i) {
        QMdiSubWindow* window = windows[i];
        // The window's own title may hold "&": it is shown, not a mnemonic.
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The position gives the mnemonic, as in "&3 title" for the third window.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setObjectName(QStringLiteral("WindowListItem%1").arg(i + 1));
        action->setCheckable(true);
        action->setChecked(window == active);
        connect(action, &QAction::triggered, this, [this, window] {
            if (window->isMinimized())
                window->showNormal();
            m_pMdiArea->setActiveSubWindow(window);
        });
        m_arrWindowActions.append(action);
    }
}

QString CMainFrame::TitleText() const {
    const QString app = QStringLiteral("Lorvane");
    QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
    if (active == nullptr) {
        const QList<QMdiSubWindow*> windows =
            m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        // Falls back to the most recently activated window, as ActiveView does.
        active = windows.isEmpty() ? nullptr : windows.last();
    }
    if (active == nullptr)
        return app;
    // A maximized child's title is bracketed, giving "Lorvane - [name]".
    if (active->isMaximized())
        return QStringLiteral("%1 - [%2]").arg(app, active->windowTitle());
    return QStringLiteral("%1 - %2").arg(app, active->windowTitle());
}

void CMainFrame::UpdateTitle() {
    const QString title = TitleText();
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Queued, so the title is reapplied after the MDI area's own retitle has settled; the
    // comparison keeps UpdateTitle's change from triggering another round.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != TitleText())
        QMetaObject::invokeMethod(this, &CMainFrame::UpdateTitle, Qt::QueuedConnection);
}
