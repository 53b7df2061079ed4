#include "ui/WindowCommands.h"

#include "ui/MessageBox.h"
#include "ui/MoreWindowsDlg.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int kListedWindows = 9;

// Arranging starts from the area scrolled back to its top left: a scroll
// bar that goes away once every window is inside would otherwise move them
// all by the distance it was scrolled.
void ScrollToTopLeft(QMdiArea& area) {
    area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->minimum());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->minimum());
}

QList<QMdiSubWindow*> ArrangeableWindows(const QMdiArea& area, QMdiArea::WindowOrder order) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(order)) {
        if (!window->isMinimized() && !window->isHidden())
            windows.append(window);
    }
    return windows;
}

} // namespace

CWindowCommands::CWindowCommands(QMdiArea& area, QWidget& window)
    : QObject(&window), m_pMdiArea(&area), m_window(window) {}

void CWindowCommands::TileWindows(Qt::Orientation orientation) {
    const QList<QMdiSubWindow*> windows = ArrangeableWindows(*m_pMdiArea, QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    ScrollToTopLeft(*m_pMdiArea);
    const QRect area = m_pMdiArea->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void CWindowCommands::CascadeWindows() {
    // Stacking order, bottom first, so the active window ends on top.
    const QList<QMdiSubWindow*> windows =
        ArrangeableWindows(*m_pMdiArea, QMdiArea::ActivationHistoryOrder);
    if (windows.isEmpty())
        return;
    ScrollToTopLeft(*m_pMdiArea);
    const QRect area = m_pMdiArea->viewport()->rect();
    QMdiSubWindow* first = windows.first();
    // Each window starts one title bar (and its frame) below the one before.
    const int step = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first) +
                     first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first);
    // So many windows that they would grow too small start a new cascade
    // at the top left: every window keeps at least half the area.
    const int nPerRun = std::max(1, std::min(static_cast<int>(windows.size()),
                                             std::min(area.width(), area.height()) / 2 / step + 1));
    const int w = std::max(first->minimumWidth(), area.width() - step * (nPerRun - 1));
    const int h = std::max(first->minimumHeight(), area.height() - step * (nPerRun - 1));
    for (int i = 0; i < windows.size(); ++i) {
        const int offset = step * (i % nPerRun);
        windows[i]->showNormal();
        windows[i]->setGeometry(offset, offset, w, h);
        windows[i]->raise();
    }
    m_pMdiArea->setActiveSubWindow(windows.last());
}

QMdiSubWindow* CWindowCommands::CurrentWindow() const {
    // The current window stays current while the main window is not the
    // active one (another program, or no window manager to give it focus).
    if (QMdiSubWindow* current = m_pMdiArea->currentSubWindow())
        return current;
    const QList<QMdiSubWindow*> windows =
        m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    return windows.isEmpty() ? nullptr : windows.last();
}

void CWindowCommands::ActivateWindow(QMdiSubWindow* window) {
    if (window == nullptr)
        return;
    if (window->isMinimized())
        window->showNormal();
    m_pMdiArea->setActiveSubWindow(window);
}

void CWindowCommands::ArrangeIcons() {
    // Minimized windows are lined up along the bottom edge.
    int x = 0;
    const int bottom = m_pMdiArea->viewport()->height();
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList()) {
        if (!window->isMinimized())
            continue;
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

void CWindowCommands::FillWindowList(QMenu* menu) {
    // The actions listed in a menu since rebuilt went with that menu.
    if (menu != m_pListedMenu)
        m_arrWindowActions.clear();
    m_pListedMenu = menu;
    qDeleteAll(m_arrWindowActions);
    m_arrWindowActions.clear();
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_arrWindowActions.append(menu->addSeparator());
    QMdiSubWindow* active = CurrentWindow();
    QList<QMdiSubWindow*> listed = windows.mid(0, kListedWindows);
    // The active window is always listed: past the first nine it takes the
    // last place.
    if (active != nullptr && !listed.contains(active))
        listed.last() = active;
    for (int i = 0; i < listed.size(); ++i) {
        QMdiSubWindow* window = listed[i];
        // The window's own title may hold "&": it is shown, not a mnemonic.
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setObjectName(QStringLiteral("WindowListItem%1").arg(i + 1));
        action->setCheckable(true);
        action->setChecked(window == active);
        connect(action, &QAction::triggered, this, [this, window] { ActivateWindow(window); });
        m_arrWindowActions.append(action);
    }
    if (windows.size() > kListedWindows) {
        QAction* more = menu->addAction(QStringLiteral("&More Windows..."));
        more->setObjectName(QStringLiteral("WindowListMore"));
        connect(more, &QAction::triggered, this, &CWindowCommands::OnMoreWindows);
        m_arrWindowActions.append(more);
    }
}

void CWindowCommands::OnMoreWindows() {
    CMoreWindowsDlg dialog(m_pMdiArea->subWindowList(QMdiArea::CreationOrder), CurrentWindow(),
                           &m_window);
    if (RunDialog(dialog) == QDialog::Accepted)
        ActivateWindow(dialog.ChosenWindow());
}

QString CWindowCommands::TitleText() const {
    const QString app = QStringLiteral("Lorvane");
    QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
    if (active == nullptr) {
        const QList<QMdiSubWindow*> windows =
            m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        active = windows.isEmpty() ? nullptr : windows.last();
    }
    if (active == nullptr)
        return app;
    if (active->isMaximized())
        return QStringLiteral("%1 - [%2]").arg(app, active->windowTitle());
    return QStringLiteral("%1 - %2").arg(app, active->windowTitle());
}
