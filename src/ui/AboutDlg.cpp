/*
 * Builds the About box: the application icon at 48 pixels beside a centred version line, with an
 * OK button centred below that accepts the dialog. The version line's stretch factor of 1 gives it
 * the row's spare width.
 */
#include "ui/AboutDlg.h"

#include "ui/AppIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setWindowTitle(QStringLiteral("About Lorvane"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("IDR_ABOUT_ICON"));
    icon->setPixmap(AppIcon().pixmap(48, 48));
    auto* text = new QLabel(QStringLiteral("Lorvane Application Version 4.0.2"), this);
    text->setObjectName(QStringLiteral("AboutText"));
    text->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    // As the default button, OK also answers Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // The dialog is fixed at the size hint of the finished layout, so it cannot be resized.
    setFixedSize(sizeHint());
}
