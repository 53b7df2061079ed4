// Naming the widgets and actions a window makes: the object name is how
// tests, the end-to-end checks and accessibility tools find each one.
#pragma once

#include <QString>

// Gives `object` (a new widget or action) the object name `name` and
// returns it, so it can be named where it is made. Never fails.
template <class TObject> TObject* Named(TObject* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
