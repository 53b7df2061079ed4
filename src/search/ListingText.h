// How file names and the Lorvane appear in listing lines and status texts.
// A name may hold any byte but "/" and NUL; shown as it is, a line feed in a
// name would start a line of its own and could forge a hit or a file line.
// So control bytes are written as escapes, and a name's own backslash is
// doubled, which makes the shown text map back to exactly one name:
//   "\\" a backslash, "\n" a line feed, "\r" a carriage return,
//   "\xHH" any other byte below 32 or DEL (two lower-case hex digits).
// A tab stays a tab. Every other byte, UTF-8 included, is shown as it is.
#pragma once

#include <string>
#include <string_view>

// A path or name as listing lines and status panes show it.
std::string EscapeName(std::string_view name);

// The name that EscapeName turned into `shown`. A backslash not followed by
// one of the escapes above stands for itself (no shown name holds one).
std::string UnescapeName(std::string_view shown);

// The Lorvane as the header shows it: control bytes escaped as in names,
// backslashes kept as typed (the Lorvane's own "\n" is the user's escape).
std::string EscapeLorvane(std::string_view lorvane);
