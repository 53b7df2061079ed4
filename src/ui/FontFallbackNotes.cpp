/*
 * DropFontFallbackNotes installs DropOrPass as the message handler and keeps the handler it
 * replaced in s_pPrevious; DropOrPass forwards to it every message it does not drop.
 */
#include "ui/FontFallbackNotes.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler s_pPrevious = nullptr;

void DropOrPass(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // trimmed() lets the note match even when it comes with blanks before it.
    if (type == QtWarningMsg &&
        message.trimmed().startsWith(QLatin1String("OpenType support missing for ")))
        return;
    if (s_pPrevious != nullptr)
        s_pPrevious(type, context, message);
}

} // namespace

void DropFontFallbackNotes() {
    if (s_pPrevious == nullptr)
        s_pPrevious = qInstallMessageHandler(DropOrPass);
}
