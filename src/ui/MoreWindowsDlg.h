// "Select Window": every open window by its title, for the Window menu's
// "More Windows..." when the menu cannot list them all.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QMdiSubWindow;

class CMoreWindowsDlg : public QDialog {
    Q_OBJECT
  public:
    // Lists `windows` in their order with `active` selected (the first
    // window when it is none of them).
    CMoreWindowsDlg(const QList<QMdiSubWindow*>& windows, QMdiSubWindow* active,
                    QWidget* parent = nullptr);

    // The window chosen when the dialog was accepted; nullptr when it has
    // closed meanwhile or nothing is selected. Does not pump events.
    QMdiSubWindow* ChosenWindow() const;

  private:
    QList<QPointer<QMdiSubWindow>> m_arrWindows;
    QListWidget* m_pList;
};
