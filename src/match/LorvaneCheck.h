// The checks a Lorvane passes before a search begins, the same for every
// front end (the criteria dialog's Begin, lorvane-find's command line).
#pragma once

#include <string>
#include <string_view>

// The message that refuses `strLorvane` as typed, or "" when it may be
// searched for: an empty Lorvane, a lone "?" or "*" with wild cards on, with
// Regular Expression on the syntax check's bracket errors, and with
// Perl-compatible on as well (`bPcre`) PCRE2's refusal ("Perl-compatible
// pattern error at offset N: MESSAGE"). Pumps no events.
std::string CheckLorvane(std::string_view strLorvane, bool bWildCards, bool bRegExp, bool bPcre);

// What a user is told about a regular expression of the byte language whose
// set "[...]" or "." stands next to non-ASCII text: there it meets one byte
// of a character.
inline constexpr const char* kByteRegExpNote =
    "In a regular expression a set [...] or \".\" matches one byte, not one character, so "
    "next to non-ASCII text it meets only part of a character. Tick \"Perl-compatible\" "
    "to match characters.";

// Whether `strLorvane`, read as a regular expression of the byte language,
// has a set "[...]" or a "." with a byte of 0x80 or more inside it, right
// before it, or right after it (or after its "*", "+" or "?").
bool ByteSetMeetsNonAscii(std::string_view strLorvane);
