/*
 * CFocusReturn picks the owner window when it is made and hands it to GiveFocusBack when it is
 * destroyed.
 */
#include "ui/FocusReturn.h"

#include <QApplication>

void GiveFocusBack(QWidget* owner) {
    if (owner == nullptr || !owner->isVisible() || owner->isMinimized())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (active == nullptr || !active->isVisible())
        owner->activateWindow();
}

QWidget* CFocusReturn::OwnerWindow(const QWidget* parent) {
    return parent != nullptr ? parent->window() : QApplication::activeWindow();
}

CFocusReturn::CFocusReturn(const QWidget* parent) : m_pOwner(OwnerWindow(parent)) {}

CFocusReturn::~CFocusReturn() {
    // An owner deleted meanwhile reads as nullptr through the QPointer, so nothing is activated.
    GiveFocusBack(m_pOwner.data());
}
