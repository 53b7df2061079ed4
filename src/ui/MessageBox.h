// Every message box of the program goes through here, so tests can see the
// messages instead of having a modal box block them.
//
// A box or dialog shown here is modal to its own window only (the window of
// its parent and that window's ancestors), so top-level windows of their own,
// such as the help window, stay usable while it is open. While it is shown
// the wait cursor is lifted: every override cursor is taken off and the same
// stack is put back when it closes, whether the box is real or a test hook
// stands in for it. When it has closed, the window it belongs to gets the
// focus back (without a window manager nobody else would give it). While a
// dialog is open, Alt+letter never types into its text fields.
//
// A search, a frame build or a file read lets events through while it runs
// (CEventPumpScope). A message box asked for by one of those events (the
// close guard of an exit, a command the user gave meanwhile) and the About
// box open without a loop of their own: the operation goes on while they are
// shown. A box that waits would hold it until the box closed.
#pragma once

#include "platform/SearchHost.h"

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Shows a modal message box with the caption "Lorvane", an OK button and
// `icon`. Pumps events while it is shown. A box without a parent holds the
// whole program. Asked for while a long operation lets events through, the
// box is opened and the call returns at once (it does not pump); the box
// goes when it is closed.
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

// Shows `dialog`, whose answer nobody waits for, modal to its parent's window
// and returns at once, without a loop of its own; the dialog is deleted once
// it has closed. With a dialog hook set, the hook runs instead, before this
// returns, and the dialog is deleted after it. Does not pump events.
void OpenDialog(std::unique_ptr<QDialog> dialog);

// Marks, for its lifetime, the events a long operation (a search, a frame
// build, a file read) lets through: a message box they ask for opens without
// waiting. A dialog or box that waits runs a loop of its own, in which boxes
// wait again.
class CEventPumpScope {
  public:
    CEventPumpScope();
    ~CEventPumpScope();
    CEventPumpScope(const CEventPumpScope&) = delete;
    CEventPumpScope& operator=(const CEventPumpScope&) = delete;

  private:
    bool m_bBefore;
};

// Whether a box opened without waiting is shown: the wait cursor of a running
// operation stays off meanwhile.
bool IsBoxOpenWithoutWaiting();

// A short system beep; with a hook set, the hook runs instead (tests count
// beeps).
void SoundBeep();
using BeepHook = std::function<void()>;
void SetBeepHook(BeepHook hook);
