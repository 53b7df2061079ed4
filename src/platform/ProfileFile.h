// The settings file: a sectioned key/value text file ("[Section]" lines and
// "key=value" lines). Every reader and writer goes to the file at the moment it
// needs a value; nothing is kept between reads, except by a CProfileReader
// that a caller holds for the keys it reads together.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Longest value a read hands back; longer values are cut to this many bytes.
inline constexpr std::size_t kProfileValueMax = 254;

// Largest settings file that is read. A larger file reads as if it were
// missing (every key gives its default) and is never written.
inline constexpr std::size_t kProfileFileMax = 1024 * 1024;

// True when the file at `path` is a regular file larger than kProfileFileMax,
// which the readers take for a missing file and the writer never changes.
// Looks at the file's size only. Never fails; does not pump events.
bool IsProfileFileTooLarge(const std::string& path);

// The settings file read once and indexed, for a caller that reads many keys
// at one moment (a document's preference load). Every answer is the one the
// free functions below give for the file as it was when it was read.
class CProfileReader {
  public:
    // Reads the file at `path`. A missing, unreadable or oversized file (see
    // IsTooLarge), and a file that cannot be held in memory, read as empty.
    // Throws nothing.
    explicit CProfileReader(const std::string& path);

    // As GetPrivateProfileStringA for this file.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def) const;
    // As GetPrivateProfileIntA for this file.
    int GetInt(std::string_view section, std::string_view key, int def) const;

    // True when the file was not read because it holds more than
    // kProfileFileMax bytes.
    bool IsTooLarge() const { return m_bTooLarge; }

  private:
    struct SValueRef {
        std::size_t nBegin;
        std::size_t nLength;
    };
    using CKeyIndex = std::unordered_map<std::string, SValueRef>;

    void Index();
    bool Find(std::string_view section, std::string_view key, std::string& value) const;

    std::string m_strText;
    // Folded section name (its first occurrence) -> its keys in m_arrKeys.
    std::unordered_map<std::string, std::size_t> m_mapSections;
    // Per section: folded key name (its first line) -> the raw value.
    std::vector<CKeyIndex> m_arrKeys;
    bool m_bTooLarge = false;
};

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
// it was; new lines end with CR LF. The file is written through
// CSafeFileWriter (a temporary file renamed over the old one; a symbolic link
// keeps pointing at the file it names), so a failed write leaves the old file
// as it was; the folder is created when missing. Returns false when the file
// could not be written, and when it is, or would become, larger than
// kProfileFileMax. Throws nothing. Does not pump events.
bool WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                std::optional<std::string_view> value, const std::string& path);

// One key to set (or, with no value, to delete) in a settings file.
struct SProfileEdit {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Applies `edits` in order, as that many WritePrivateProfileStringA calls
// would, but writes the file once: either every edit reaches the file or none
// does. A file the edits leave as it was is not rewritten. On failure returns
// false and, when `pReason` is given, puts there why (the system's reason for
// a failed write). Throws nothing. Does not pump events.
bool WritePrivateProfileStrings(const std::string& path, std::span<const SProfileEdit> edits,
                                std::string* pReason = nullptr);

// `text` without the blanks and tabs around it, as a read takes them off a
// value (and off section and key names).
std::string_view TrimProfileBlanks(std::string_view text);

// The leading decimal digits of `text` as an int (0 when it does not start with
// a digit; saturates at INT_MAX). This is how every integer setting is read.
int ParseLeadingDigits(std::string_view text);
