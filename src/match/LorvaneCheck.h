// The checks a Lorvane passes before a search begins, the same for every
// front end (the criteria dialog's Begin, lorvane-find's command line).
#pragma once

#include <string>
#include <string_view>

// The message that refuses `strLorvane` as typed, or "" when it may be
// searched for: an empty Lorvane, a lone "?" or "*" with wild cards on, and
// with Regular Expression on the syntax check's bracket errors.
std::string CheckLorvane(std::string_view strLorvane, bool bWildCards, bool bRegExp);
