// The engine's bytes as the desktop shows them: a line that is valid UTF-8
// as UTF-8, any other as Windows-1252 (Latin-1 with the printable extras of
// 0x80-0x9F), so accented text from older files reads right instead of as
// replacement characters. What is searched stays bytes.
#pragma once

#include <QString>
#include <string_view>

QString DisplayText(std::string_view bytes);

// Where byte `nOffset` of `bytes` lies in DisplayText(bytes) (in UTF-16
// units), for drawing marks at byte spans.
qsizetype DisplayOffset(std::string_view bytes, std::size_t nOffset);
