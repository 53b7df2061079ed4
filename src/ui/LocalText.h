// The engine's bytes as the desktop shows them: text in the locale's
// encoding (UTF-8 on current systems) turned into Qt strings and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

inline QString FromLocal(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLocal(const QString& text) {
    return text.toLocal8Bit().toStdString();
}
