// The bracket check a regular-expression Lorvane passes before a search.
#pragma once

#include <string>
#include <string_view>

// Checks the groups "(...)" and sets "[...]" of the Lorvane as typed: balanced,
// not empty, not nested; a bracket right after a backslash is ignored.
// Returns the message of the first problem found (groups before sets), or an
// empty string when the brackets are well formed.
std::string CheckRegExpSyntax(std::string_view lorvane);
