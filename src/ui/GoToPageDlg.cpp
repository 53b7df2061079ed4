/*
 * Builds a small dialog: one edit that holds the page number passed in, with OK and Cancel. OnOk
 * parses the edit and stores the number in m_nPage before accepting. Cancel leaves m_nPage at the
 * number the dialog was made with, so the caller reads it only after an accepted run.
 */
#include "ui/GoToPageDlg.h"

#include "ui/MessageBox.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

CGoToPageDlg::CGoToPageDlg(int nPage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_nPage(nPage),
      m_pPage(new QLineEdit(QString::number(nPage), this)) {
    setObjectName(QStringLiteral("IDD_GOTO_PAGE"));
    setWindowTitle(QStringLiteral("Go to Display Page"));
    m_pPage->setObjectName(QStringLiteral("IDC_PAGE"));
    m_pPage->setMaximumWidth(60);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    // OK is the default button, so Enter in the edit runs OnOk.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Go To Display Page:"), this));
    row->addWidget(m_pPage);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // A window manager draws the title beside an icon and its buttons: the
    // dialog is wide enough for the whole title in a bold font and four
    // squares as wide as a title bar is high.
    QFont titleFont = font();
    titleFont.setBold(true);
    // For a bold title 150 pixels wide and a 20-pixel title bar, this gives 230, and the larger of
    // that and the layout's own width is the minimum.
    const int nTitle = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
                       4 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    setMinimumWidth(std::max(minimumSizeHint().width(), nTitle));
    connect(ok, &QPushButton::clicked, this, &CGoToPageDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The number starts selected, so typing replaces it.
    m_pPage->selectAll();
    m_pPage->setFocus();
}

void CGoToPageDlg::OnOk() {
    bool bOk = false;
    // trimmed() lets blanks around the number pass, while "12a", an empty edit or a number too
    // large for an int fails toInt.
    const int page = m_pPage->text().trimmed().toInt(&bOk);
    if (!bOk) {
        ShowMessageBox(this, QStringLiteral("Please enter an integer."));
        m_pPage->setFocus();
        return;
    }
    m_nPage = page;
    accept();
}
