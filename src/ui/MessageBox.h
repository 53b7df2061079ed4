// Every message box of the program goes through here, so tests can see the
// messages instead of having a modal box block them.
//
// A box or dialog shown here is modal to its own window only (the window of
// its parent and that window's ancestors), so top-level windows of their own,
// such as the help window, stay usable while it is open. While it is shown
// the wait cursor is lifted: every override cursor is taken off and the same
// stack is put back when it closes, whether the box is real or a test hook
// stands in for it.
#pragma once

#include "platform/SearchHost.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Shows a modal message box with the caption "Lorvane", an OK button and
// `icon`. Pumps events while it is shown. A box without a parent holds the
// whole program.
void ShowMessageBox(QWidget* parent, const QString& text,
                    EMessageIcon icon = EMessageIcon::Exclamation);

// With a hook set, ShowMessageBox calls it instead of showing a box.
using MessageBoxHook = std::function<void(const QString& text, EMessageIcon icon)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Runs `dialog` modally and returns its result (QDialog::Accepted or
// Rejected). Every dialog of the program goes through here; with a hook set,
// the hook runs instead (tests drive the dialog and return a result; a hook
// may also run the dialog's own exec()). A dialog that sets no modality of its
// own is made modal to its parent's window (application-modal when it has no
// parent) for the time of the call. Pumps events while the dialog is shown.
int RunDialog(QDialog& dialog);
using DialogHook = std::function<int(QDialog& dialog)>;
void SetDialogHook(DialogHook hook);

// A short system beep; with a hook set, the hook runs instead (tests count
// beeps).
void SoundBeep();
using BeepHook = std::function<void()>;
void SetBeepHook(BeepHook hook);
