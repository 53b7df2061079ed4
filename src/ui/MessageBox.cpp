#include "ui/MessageBox.h"

#include <QDialog>
#include <QMessageBox>

namespace {

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

DialogHook& TheDialogHook() {
    static DialogHook hook;
    return hook;
}

QMessageBox::Icon ToQtIcon(EMessageIcon icon) {
    switch (icon) {
    case EMessageIcon::Stop: return QMessageBox::Critical;
    case EMessageIcon::Information: return QMessageBox::Information;
    case EMessageIcon::Question: return QMessageBox::Question;
    case EMessageIcon::Exclamation: break;
    }
    return QMessageBox::Warning;
}

} // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

void ShowMessageBox(QWidget* parent, const QString& text, EMessageIcon icon) {
    if (Hook()) {
        Hook()(text, icon);
        return;
    }
    QMessageBox box(ToQtIcon(icon), QStringLiteral("Lorvane"), text, QMessageBox::Ok, parent);
    box.exec();
}

void SetDialogHook(DialogHook hook) { TheDialogHook() = std::move(hook); }

int RunDialog(QDialog& dialog) {
    if (TheDialogHook())
        return TheDialogHook()(dialog);
    return dialog.exec();
}
