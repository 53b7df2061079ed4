// The settings file: a sectioned key/value text file ("[Section]" lines and
// "key=value" lines). Every reader and writer goes to the file at the moment it
// needs a value; nothing is cached.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Longest value a read hands back; longer values are cut to this many bytes.
inline constexpr std::size_t kProfileValueMax = 254;

// Returns the value of `key` in `section` of the file at `path`. Section and key
// names are found whatever their case; blanks around the value and one pair of
// enclosing double quotes are removed, and the result is cut to kProfileValueMax
// bytes. A missing file, section or key (or an unreadable file) gives `def`.
// Never fails; does not pump events.
std::string GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                     std::string_view def, const std::string& path);

// Returns the value of `key` read as a decimal integer (its leading digits; a
// value that does not start with a digit gives 0), or `def` when the key, its
// section or the file is missing. Never fails; does not pump events.
int GetPrivateProfileIntA(std::string_view section, std::string_view key, int def,
                          const std::string& path);

// Sets `key` in `section` to `value`: the value is replaced where the key stands,
// or the key is added at the end of its section, or the section is added at the
// end of the file, or the file is created. With no value (std::nullopt) the key
// is deleted. Every other line (comments, unknown lines, line ends) is kept as
// it was; new lines end with CR LF. The file is written to a temporary file in
// the same folder and renamed over the old one, so a failed write leaves the
// old file as it was; the folder is created when missing. Returns false when
// the file could not be written. Does not pump events.
bool WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                std::optional<std::string_view> value, const std::string& path);

// The leading decimal digits of `text` as an int (0 when it does not start with
// a digit; saturates at INT_MAX). This is how every integer setting is read.
int ParseLeadingDigits(std::string_view text);
