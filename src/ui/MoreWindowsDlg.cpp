/*
 * Lists the given MDI windows by title in their order, keeps a guarded pointer for each row at the
 * same index, and when asked maps the selected row back to its window.
 */
#include "ui/MoreWindowsDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

CMoreWindowsDlg::CMoreWindowsDlg(const QList<QMdiSubWindow*>& windows, QMdiSubWindow* active,
                                 QWidget* parent)
    : QDialog(parent), m_pList(new QListWidget(this)) {
    setObjectName(QStringLiteral("MoreWindowsDlg"));
    setWindowTitle(QStringLiteral("Select Window"));
    m_pList->setObjectName(QStringLiteral("WindowList"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Stays 0 when `active` is none of the windows, so the first row is selected then.
    int nActive = 0;
    for (QMdiSubWindow* window : windows) {
        if (window == active)
            nActive = static_cast<int>(m_arrWindows.size());
        m_arrWindows.append(window);
        m_pList->addItem(window->windowTitle());
    }
    // With no windows this is skipped, so currentRow() stays -1 and ChosenWindow() gives nullptr.
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(nActive);
    auto* label = new QLabel(QStringLiteral("Select &window:"), this);
    label->setBuddy(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row (double-click or Enter) accepts just as OK does.
    connect(m_pList, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pList);
    layout->addWidget(buttons);
    m_pList->setFocus();
}

QMdiSubWindow* CMoreWindowsDlg::ChosenWindow() const {
    const int nRow = m_pList->currentRow();
    // A current row whose item is not selected counts as no choice.
    if (nRow < 0 || nRow >= m_arrWindows.size() || !m_pList->item(nRow)->isSelected())
        return nullptr;
    // The QPointer reads nullptr once that window has been destroyed since the dialog was built.
    return m_arrWindows[nRow].data();
}
