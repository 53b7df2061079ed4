#include "ui/MessageBox.h"

#include "ui/AltLetterFilter.h"
#include "ui/FocusReturn.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <vector>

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
    case EMessageIcon::Stop:
        return QMessageBox::Critical;
    case EMessageIcon::Information:
        return QMessageBox::Information;
    case EMessageIcon::Question:
        return QMessageBox::Question;
    case EMessageIcon::Exclamation:
        break;
    }
    return QMessageBox::Warning;
}

// Takes every override cursor off for its lifetime and puts the same stack
// back afterwards, so a box shown from inside a long operation (which may
// have pushed the wait cursor several times) never looks hung.
class CLiftedOverrideCursors {
  public:
    CLiftedOverrideCursors() {
        while (const QCursor* cursor = QApplication::overrideCursor()) {
            m_arrCursors.push_back(*cursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~CLiftedOverrideCursors() {
        // Pushed back bottom first, so the top of the stack is the top again.
        for (auto it = m_arrCursors.rbegin(); it != m_arrCursors.rend(); ++it)
            QApplication::setOverrideCursor(*it);
    }
    CLiftedOverrideCursors(const CLiftedOverrideCursors&) = delete;
    CLiftedOverrideCursors& operator=(const CLiftedOverrideCursors&) = delete;

  private:
    std::vector<QCursor> m_arrCursors; // top of the stack first
};

// Modal to the window of `parent` and its ancestors only; a box or dialog
// without a parent has no window of its own to hold and holds the program.
Qt::WindowModality ModalityFor(const QWidget* parent) {
    return parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal;
}

// Makes `dialog` modal to its own window hierarchy for its lifetime when it
// has no modality of its own. Left alone, exec() would make it
// application-modal and block every top-level window, the help window
// included.
class CWindowModality {
  public:
    explicit CWindowModality(QDialog& dialog)
        : m_dialog(dialog), m_eBefore(dialog.windowModality()) {
        if (m_eBefore == Qt::NonModal)
            m_dialog.setWindowModality(ModalityFor(dialog.parentWidget()));
    }
    ~CWindowModality() {
        if (m_eBefore == Qt::NonModal && !m_dialog.isVisible())
            m_dialog.setWindowModality(Qt::NonModal);
    }
    CWindowModality(const CWindowModality&) = delete;
    CWindowModality& operator=(const CWindowModality&) = delete;

  private:
    QDialog& m_dialog;
    Qt::WindowModality m_eBefore;
};

// Whether the events being handled now were let through by a long
// operation's pump (and not by a dialog's own loop inside it).
bool g_bInOperationPump = false;
// Boxes opened without waiting that are still there.
int g_nOpenWithoutWaiting = 0;

// For the time of a box's or dialog's own loop: the events it lets through
// are its own, not an operation's.
class COwnLoop {
  public:
    COwnLoop() : m_bBefore(g_bInOperationPump) { g_bInOperationPump = false; }
    ~COwnLoop() { g_bInOperationPump = m_bBefore; }
    COwnLoop(const COwnLoop&) = delete;
    COwnLoop& operator=(const COwnLoop&) = delete;

  private:
    bool m_bBefore;
};

// Shows `dialog` (deleted when it closes) and returns at once; the focus goes
// back to its owner window when it closes.
void ShowWithoutWaiting(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (dialog->windowModality() == Qt::NonModal)
        dialog->setWindowModality(ModalityFor(dialog->parentWidget()));
    new CAltLetterFilter(dialog);
    ++g_nOpenWithoutWaiting;
    QObject::connect(dialog, &QObject::destroyed, [] { --g_nOpenWithoutWaiting; });
    QPointer<QWidget> owner = CFocusReturn::OwnerWindow(dialog->parentWidget());
    QObject::connect(dialog, &QDialog::finished, dialog, [owner] { GiveFocusBack(owner.data()); });
    dialog->show();
}

} // namespace

CEventPumpScope::CEventPumpScope() : m_bBefore(g_bInOperationPump) {
    g_bInOperationPump = true;
}

CEventPumpScope::~CEventPumpScope() {
    g_bInOperationPump = m_bBefore;
}

bool IsBoxOpenWithoutWaiting() {
    return g_nOpenWithoutWaiting > 0;
}

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

void ShowMessageBox(QWidget* parent, const QString& text, EMessageIcon icon) {
    if (Hook()) {
        const CLiftedOverrideCursors lifted;
        Hook()(text, icon);
        return;
    }
    if (g_bInOperationPump) {
        // The operation under this event goes on while the box is shown; its
        // wait cursor is taken off at its next pump.
        ShowWithoutWaiting(new QMessageBox(ToQtIcon(icon), QStringLiteral("Lorvane"), text,
                                           QMessageBox::Ok, parent));
        return;
    }
    const CLiftedOverrideCursors lifted;
    const CFocusReturn focus(parent);
    QMessageBox box(ToQtIcon(icon), QStringLiteral("Lorvane"), text, QMessageBox::Ok, parent);
    // A message box makes itself application-modal when it is built.
    box.setWindowModality(ModalityFor(parent));
    const COwnLoop loop;
    box.exec();
}

void SetDialogHook(DialogHook hook) {
    TheDialogHook() = std::move(hook);
}

int RunDialog(QDialog& dialog) {
    const CLiftedOverrideCursors lifted;
    const CFocusReturn focus(dialog.parentWidget());
    const CWindowModality modality(dialog);
    const CAltLetterFilter altLetters;
    const COwnLoop loop;
    if (TheDialogHook())
        return TheDialogHook()(dialog);
    return dialog.exec();
}

void OpenDialog(std::unique_ptr<QDialog> dialog) {
    if (TheDialogHook()) {
        const CLiftedOverrideCursors lifted;
        const CFocusReturn focus(dialog->parentWidget());
        const CWindowModality modality(*dialog);
        const CAltLetterFilter altLetters;
        const COwnLoop loop;
        TheDialogHook()(*dialog);
        return;
    }
    ShowWithoutWaiting(dialog.release());
}

namespace {

BeepHook& TheBeepHook() {
    static BeepHook hook;
    return hook;
}

} // namespace

void SetBeepHook(BeepHook hook) {
    TheBeepHook() = std::move(hook);
}

void SoundBeep() {
    if (TheBeepHook())
        TheBeepHook()();
    else
        QApplication::beep();
}
