// The main window's commands on its child windows: arranging them, the
// numbered list in the Window menu with its "More Windows...", and the
// title that names the active one.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

class CWindowCommands : public QObject {
    Q_OBJECT
  public:
    // Commands on the child windows of `area`; `window` (the main window)
    // owns this object and parents its dialogs.
    CWindowCommands(QMdiArea& area, QWidget& window);

    // Tile Horizontally / Tile Vertically: the open windows side by side,
    // filling the area.
    void TileWindows(Qt::Orientation orientation);
    // Overlaps the open windows, each title bar below the one before, each
    // at least half the area high; the active one on top.
    void CascadeWindows();
    // Arrange Icons: minimized windows lined up along the bottom edge.
    void ArrangeIcons();
    // The numbered list of open windows at the end of the Window menu `menu`,
    // the current one ticked: the first nine, or the first eight and the
    // current one; past nine windows "More Windows..." follows.
    void FillWindowList(QMenu* menu);
    // "Lorvane - <name>" for the active window ("Lorvane - [<name>]" while it
    // is maximized), "Lorvane" with no window open.
    QString TitleText() const;

  private:
    // "More Windows...": every window in a list, the current one selected;
    // OK activates the one chosen. Pumps events while the dialog is shown.
    void OnMoreWindows();
    // The active child window, or while the main window is not active the
    // one that was active last; nullptr with none open.
    QMdiSubWindow* CurrentWindow() const;
    // Brings `window` back from minimized and makes it the active window.
    void ActivateWindow(QMdiSubWindow* window);

    QMdiArea* m_pMdiArea;
    QWidget& m_window;
    QList<QAction*> m_arrWindowActions;
    QPointer<QMenu> m_pListedMenu; // the menu m_arrWindowActions are in
};
