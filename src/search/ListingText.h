// How file names and the Lorvane appear in listing lines and status texts.
// A name may hold any byte but "/" and NUL; shown as it is, a line feed in a
// name would start a line of its own and could forge a hit or a file line.
// So control bytes are written as escapes, and a name's own backslash is
// doubled, which makes the shown text map back to exactly one name:
//   "\\" a backslash, "\n" a line feed, "\r" a carriage return,
//   "\xHH" any other byte below 32 or DEL (two lower-case hex digits),
//   "\uHHHH" a UTF-8 character that changes how text around it is drawn
//   or where a line ends: the C1 controls U+0080-U+009F, the direction marks
//   and embeddings U+061C, U+200E, U+200F, U+202A-U+202E and U+2066-U+2069,
//   and the separators U+2028 and U+2029 (so "evil\u202etxt.sh" can never be
//   drawn as "evilhs.txt").
// A tab stays a tab. Every other byte, UTF-8 included, is shown as it is.
#pragma once

#include <string>
#include <string_view>

// A path or name as listing lines and status panes show it.
std::string EscapeName(std::string_view name);

// True when EscapeName shows `name` other than as it is, apart from doubling
// its backslashes (it holds a control byte or character).
bool HasControls(std::string_view name);

// The name that EscapeName turned into `shown`. A backslash not followed by
// one of the escapes above stands for itself (no shown name holds one).
std::string UnescapeName(std::string_view shown);

// The Lorvane as the header shows it: control bytes escaped as in names,
// backslashes kept as typed (the Lorvane's own "\n" is the user's escape).
std::string EscapeLorvane(std::string_view lorvane);
