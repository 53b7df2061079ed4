/*
 * An application-wide event filter that swallows Alt+printable key presses aimed at widgets that
 * accept typed text. The constructor installs it on the application instance, and the destructor
 * removes it if the application still exists. eventFilter defers every decision to the static test
 * IsAltLetterForTextField.
 */
#include "ui/AltLetterFilter.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool TakesTypedText(QObject* object) {
    if (qobject_cast<QLineEdit*>(object) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(object) != nullptr)
        return true;
    // An editable combo box keeps the focus and hands keys to its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return combo->isEditable();
    if (auto* text = qobject_cast<QTextEdit*>(object))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        return !plain->isReadOnly();
    return false;
}

} // namespace

CAltLetterFilter::CAltLetterFilter(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

CAltLetterFilter::~CAltLetterFilter() {
    // QCoreApplication::instance() is null once the application object is gone, and then there is
    // nothing to remove the filter from.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool CAltLetterFilter::IsAltLetterForTextField(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    // Only Alt without Ctrl or Meta counts; Shift may be held as well.
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    // Only the first character is tested. A press with empty text or a non-printable character
    // passes through untouched.
    return !text.isEmpty() && text.at(0).isPrint() && TakesTypedText(watched);
}

bool CAltLetterFilter::eventFilter(QObject* watched, QEvent* event) {
    // Returning true drops the event before the widget sees it.
    if (IsAltLetterForTextField(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}
