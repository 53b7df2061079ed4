// Every message box of the program goes through here, so tests can see the
// messages instead of having a modal box block them.
#pragma once

#include "platform/SearchHost.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Shows a modal message box with the caption "Lorvane", an OK button and
// `icon`. Pumps events while it is shown.
void ShowMessageBox(QWidget* parent, const QString& text, EMessageIcon icon = EMessageIcon::Exclamation);

// With a hook set, ShowMessageBox calls it instead of showing a box.
using MessageBoxHook = std::function<void(const QString& text, EMessageIcon icon)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Runs `dialog` modally and returns its result (QDialog::Accepted or
// Rejected). Every dialog of the program goes through here; with a hook set,
// the hook runs instead (tests drive the dialog and return a result). Pumps
// events while the dialog is shown.
int RunDialog(QDialog& dialog);
using DialogHook = std::function<int(QDialog& dialog)>;
void SetDialogHook(DialogHook hook);
