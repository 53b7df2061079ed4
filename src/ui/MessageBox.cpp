#include "ui/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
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

} // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

void ShowMessageBox(QWidget* parent, const QString& text, EMessageIcon icon) {
    const CLiftedOverrideCursors lifted;
    if (Hook()) {
        Hook()(text, icon);
        return;
    }
    QMessageBox box(ToQtIcon(icon), QStringLiteral("Lorvane"), text, QMessageBox::Ok, parent);
    // A message box makes itself application-modal when it is built.
    box.setWindowModality(ModalityFor(parent));
    box.exec();
}

void SetDialogHook(DialogHook hook) {
    TheDialogHook() = std::move(hook);
}

int RunDialog(QDialog& dialog) {
    const CLiftedOverrideCursors lifted;
    const CWindowModality modality(dialog);
    if (TheDialogHook())
        return TheDialogHook()(dialog);
    return dialog.exec();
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
