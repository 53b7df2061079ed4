#include "platform/ProfileFile.h"

#include "platform/Ascii.h"
#include "platform/FileHandle.h"
#include "platform/SafeFileWriter.h"
#include "platform/SysCalls.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace {

// One line of the file. [begin, contentEnd) is the text, [contentEnd, end) its
// line end: "\r\n", "\n", a lone "\r" at the very end of the file, or nothing.
struct SLine {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

enum class ELineKind { Other, Section, Key };

// What a line means: a section header with its name, a key line with its key
// and raw value (the text after the first "="), or anything else.
struct SLineInfo {
    ELineKind kind = ELineKind::Other;
    std::string_view name;
    std::string_view value;
};

std::string Folded(std::string_view text) {
    return AsciiLowered(text);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return EqualsAsciiFolded(a, b);
}

std::vector<SLine> SplitLines(const std::string& text) {
    std::vector<SLine> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        SLine line{};
        line.begin = pos;
        if (lf == std::string::npos) {
            line.end = text.size();
            line.contentEnd = text.back() == '\r' ? text.size() - 1 : text.size();
        } else {
            line.end = lf + 1;
            line.contentEnd = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
        }
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

SLineInfo Classify(std::string_view content) {
    SLineInfo info;
    std::string_view trimmed = TrimProfileBlanks(content);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return info;
    if (trimmed.front() == '[') {
        // A header without its closing bracket opens nothing; it stays an
        // unknown line so a damaged file does not move keys between sections.
        std::size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            info.kind = ELineKind::Section;
            info.name = TrimProfileBlanks(trimmed.substr(1, close - 1));
        }
        return info;
    }
    std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return info;
    info.kind = ELineKind::Key;
    info.name = TrimProfileBlanks(content.substr(0, equals));
    info.value = content.substr(equals + 1);
    return info;
}

// The parsed file: its bytes, its lines, and where the wanted section and key
// stand (first occurrence of each).
class CProfileText {
  public:
    CProfileText(std::string text, std::string_view section, std::string_view key)
        : m_text(std::move(text)), m_lines(SplitLines(m_text)) {
        Locate(section, key);
    }

    const std::string& Text() const { return m_text; }
    const std::vector<SLine>& Lines() const { return m_lines; }
    std::string_view Content(std::size_t index) const {
        const SLine& line = m_lines[index];
        return std::string_view(m_text).substr(line.begin, line.contentEnd - line.begin);
    }

    bool HasSection() const { return m_section != kNone; }
    bool HasKey() const { return !m_keyLines.empty(); }
    // Every line of the section that holds the key; the first one counts.
    const std::vector<std::size_t>& KeyLines() const { return m_keyLines; }
    // The last line of the section that is not blank (the header at least).
    std::size_t LastFilledLineOfSection() const { return m_lastFilled; }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  private:
    void Locate(std::string_view section, std::string_view key) {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            SLineInfo info = Classify(Content(i));
            if (m_section == kNone) {
                if (info.kind == ELineKind::Section && EqualNoCase(info.name, section)) {
                    m_section = i;
                    m_lastFilled = i;
                }
                continue;
            }
            if (info.kind == ELineKind::Section)
                break;
            if (!TrimProfileBlanks(Content(i)).empty())
                m_lastFilled = i;
            if (info.kind == ELineKind::Key && EqualNoCase(info.name, key))
                m_keyLines.push_back(i);
        }
    }

    std::string m_text;
    std::vector<SLine> m_lines;
    std::size_t m_section = kNone;
    std::size_t m_lastFilled = kNone;
    std::vector<std::size_t> m_keyLines;
};

// The value as a read hands it back: blanks around it and one pair of
// enclosing double quotes removed, ended at a NUL byte (a reader sees a C
// string) and cut to kProfileValueMax bytes.
std::string CleanValue(std::string_view raw) {
    std::string_view value = TrimProfileBlanks(raw);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    std::size_t nul = value.find('\0');
    if (nul != std::string_view::npos)
        value = value.substr(0, nul);
    if (value.size() > kProfileValueMax)
        value = value.substr(0, kProfileValueMax);
    return std::string(value);
}

// A name that a write could not store so that it reads back as the same name.
bool IsStorableName(std::string_view name, std::string_view forbidden) {
    if (name.empty())
        return false;
    for (char c : name) {
        if (c == '\r' || c == '\n' || c == '\0' || forbidden.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// Creates every missing folder on the way to `path`'s folder. Returns false
// when one could not be created.
bool MakeParentFolders(const std::string& path) {
    std::size_t slash = path.find('/', 1);
    while (slash != std::string::npos) {
        std::string folder = path.substr(0, slash);
        if (!folder.empty() && folder.back() != '/' &&
            SysCalls().Mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        slash = path.find('/', slash + 1);
    }
    return true;
}

std::string SafeValue(std::string_view value) {
    std::string safe(value);
    for (char& c : safe) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return safe;
}

// The line end to add after a line whose own end lacks LF.
std::string_view CompletingLineEnd(const std::string& text, const SLine& line) {
    if (line.end == line.contentEnd)
        return "\r\n";
    return text[line.end - 1] == '\n' ? "" : "\n";
}

std::string WithKeySet(const CProfileText& profile, std::string_view section, std::string_view key,
                       const std::string& value) {
    const std::string& text = profile.Text();
    const std::vector<SLine>& lines = profile.Lines();
    std::string result;
    if (profile.HasKey()) {
        const SLine& line = lines[profile.KeyLines().front()];
        std::size_t equals = text.find('=', line.begin);
        result.append(text, 0, equals + 1);
        result += value;
        result.append(text, line.contentEnd, std::string::npos);
        return result;
    }
    std::string keyLine = std::string(key) + "=" + value + "\r\n";
    if (profile.HasSection()) {
        const SLine& after = lines[profile.LastFilledLineOfSection()];
        result.append(text, 0, after.end);
        result += CompletingLineEnd(text, after);
        result += keyLine;
        result.append(text, after.end, std::string::npos);
        return result;
    }
    result = text;
    if (!lines.empty())
        result += CompletingLineEnd(text, lines.back());
    result += "[" + std::string(section) + "]\r\n" + keyLine;
    return result;
}

std::string WithKeyDeleted(const CProfileText& profile) {
    const std::string& text = profile.Text();
    const std::vector<SLine>& lines = profile.Lines();
    // Later copies of the key in the same section go too: otherwise the next
    // read would find one of them and the key would come back.
    std::string result;
    std::size_t from = 0;
    for (std::size_t index : profile.KeyLines()) {
        result.append(text, from, lines[index].begin - from);
        from = lines[index].end;
    }
    result.append(text, from, std::string::npos);
    return result;
}

} // namespace

bool IsProfileFileTooLarge(const std::string& path) {
    CFileHandle file = OpenForReading(path);
    struct stat st {};
    return file.IsOpen() && SysCalls().Fstat(file.Fd(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_size) > kProfileFileMax;
}

CProfileReader::CProfileReader(const std::string& path) {
    try {
        std::string text;
        switch (ReadWholeFileUpTo(path, kProfileFileMax, text)) {
        case EWholeRead::Read:
            break;
        case EWholeRead::TooLarge:
            m_bTooLarge = true;
            return;
        case EWholeRead::Missing:
        case EWholeRead::Failed:
            return;
        }
        m_strText = std::move(text);
        Index();
    } catch (const std::bad_alloc&) {
        // A file that cannot be held reads as empty.
        m_mapSections = {};
        m_arrKeys = {};
        m_strText = std::string();
    }
}

void CProfileReader::Index() {
    const std::string_view text(m_strText);
    constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);
    std::size_t section = kNoSection;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t contentEnd;
        if (lf == std::string_view::npos)
            contentEnd = text.back() == '\r' ? text.size() - 1 : text.size();
        else
            contentEnd = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
        SLineInfo info = Classify(text.substr(pos, contentEnd - pos));
        if (info.kind == ELineKind::Section) {
            // Only a section's first occurrence counts; the keys of a later
            // one with the same name are never seen.
            auto [it, bNew] = m_mapSections.try_emplace(Folded(info.name), m_arrKeys.size());
            if (bNew) {
                m_arrKeys.emplace_back();
                section = it->second;
            } else {
                section = kNoSection;
            }
        } else if (info.kind == ELineKind::Key && section != kNoSection) {
            const auto begin = static_cast<std::size_t>(info.value.data() - text.data());
            m_arrKeys[section].try_emplace(Folded(info.name), SValueRef{begin, info.value.size()});
        }
        pos = lf == std::string_view::npos ? text.size() : lf + 1;
    }
}

bool CProfileReader::Find(std::string_view section, std::string_view key,
                          std::string& value) const {
    section = TrimProfileBlanks(section);
    key = TrimProfileBlanks(key);
    if (section.empty() || key.empty())
        return false;
    auto foundSection = m_mapSections.find(Folded(section));
    if (foundSection == m_mapSections.end())
        return false;
    const CKeyIndex& keys = m_arrKeys[foundSection->second];
    auto foundKey = keys.find(Folded(key));
    if (foundKey == keys.end())
        return false;
    value = CleanValue(
        std::string_view(m_strText).substr(foundKey->second.nBegin, foundKey->second.nLength));
    return true;
}

std::string CProfileReader::GetString(std::string_view section, std::string_view key,
                                      std::string_view def) const {
    std::string value;
    if (!Find(section, key, value))
        return std::string(def);
    return value;
}

int CProfileReader::GetInt(std::string_view section, std::string_view key, int def) const {
    std::string value;
    if (!Find(section, key, value))
        return def;
    return ParseLeadingDigits(value);
}

std::string GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                     std::string_view def, const std::string& path) {
    return CProfileReader(path).GetString(section, key, def);
}

int GetPrivateProfileIntA(std::string_view section, std::string_view key, int def,
                          const std::string& path) {
    return CProfileReader(path).GetInt(section, key, def);
}

namespace {

// Applies one edit to the text of the file; false when the names cannot be
// stored.
bool ApplyProfileEdit(std::string& text, const SProfileEdit& edit) {
    const std::string_view section = TrimProfileBlanks(edit.section);
    const std::string_view key = TrimProfileBlanks(edit.key);
    if (!IsStorableName(section, "]") || !IsStorableName(key, "=") || key.front() == '[' ||
        key.front() == ';' || key.front() == '#')
        return false;
    CProfileText profile(std::move(text), section, key);
    if (!edit.value) {
        text = profile.HasKey() ? WithKeyDeleted(profile) : profile.Text();
        return true;
    }
    text = WithKeySet(profile, section, key, SafeValue(*edit.value));
    return true;
}

} // namespace

bool WritePrivateProfileStrings(const std::string& path, std::span<const SProfileEdit> edits,
                                std::string* pReason) {
    std::string ignored;
    std::string& reason = pReason != nullptr ? *pReason : ignored;
    try {
        std::string text;
        const EWholeRead read = ReadWholeFileUpTo(path, kProfileFileMax, text);
        // Only a file that is not there may be created; one that exists but
        // cannot be read, or is too large to be read, is left alone rather
        // than replaced by a file of a few keys.
        if (read != EWholeRead::Read && read != EWholeRead::Missing) {
            reason = read == EWholeRead::TooLarge ? "the file is larger than 1 MiB"
                                                  : "the file cannot be read";
            return false;
        }
        const bool exists = read == EWholeRead::Read;
        const std::string original = text;
        for (const SProfileEdit& edit : edits) {
            if (!ApplyProfileEdit(text, edit)) {
                reason = "a name cannot be stored";
                return false;
            }
        }
        if (text == original)
            return true;
        // A file that grew past the limit would read as defaults from then on.
        if (text.size() > kProfileFileMax) {
            reason = "the file would grow larger than 1 MiB";
            return false;
        }
        if (!exists && !MakeParentFolders(path)) {
            reason = "its folder cannot be created";
            return false;
        }
        return WriteFileAtomically(path, text, reason);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        return false;
    }
}

bool WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                std::optional<std::string_view> value, const std::string& path) {
    const SProfileEdit edit{std::string(section), std::string(key),
                            value ? std::optional<std::string>(std::string(*value)) : std::nullopt};
    return WritePrivateProfileStrings(path, std::span<const SProfileEdit>(&edit, 1));
}

std::string_view TrimProfileBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int ParseLeadingDigits(std::string_view text) {
    int result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        int digit = c - '0';
        if (result > (INT_MAX - digit) / 10)
            return INT_MAX;
        result = result * 10 + digit;
    }
    return result;
}
