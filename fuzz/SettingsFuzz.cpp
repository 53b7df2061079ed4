// The settings file's reader and writer: a file's text, then one key set (or
// deleted) and read back. What was written is what is read, every other key
// reads as before, the indexed reader agrees with the one-key reads, and a
// refused write leaves the file's bytes as they were.
//
// Input: a flags byte (bit 0: delete the key instead of setting it), then
// NUL-separated pieces: the file's text, the section, the key, the value,
// and a second section and key that are read before and after.
#include "FuzzInput.h"
#include "platform/ProfileFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

const std::string& SettingsPath() {
    static const std::string path = [] {
        std::string folder = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        folder += "/lorvane-fuzz-settings-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            Finding("no temporary folder");
        static std::string s_folder = folder;
        std::atexit([] {
            unlink((s_folder + "/lorvane.ini").c_str());
            rmdir(s_folder.c_str());
        });
        return folder + "/lorvane.ini";
    }();
    return path;
}

void WriteText(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        Finding("cannot write the settings file");
    close(fd);
}

std::string ReadText(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char chunk[4096];
    for (ssize_t got; fd >= 0 && (got = read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    if (fd >= 0)
        close(fd);
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

bool SameName(std::string_view a, std::string_view b) {
    const std::string ta = Trimmed(a), tb = Trimmed(b);
    if (ta.size() != tb.size())
        return false;
    for (std::size_t i = 0; i < ta.size(); ++i) {
        if (Fold(ta[i]) != Fold(tb[i]))
            return false;
    }
    return true;
}

// A value that reads back byte for byte: one line, no blanks around it, not
// enclosed in double quotes, within the read's length.
bool ReadsBackAsItIs(std::string_view value) {
    if (value.size() > kProfileValueMax || value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())))
        return false;
    return !(value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

const char* const kDefault = "\x01"
                             "default";

void ExpectAgreement(const std::string& path, const std::string& section, const std::string& key,
                     const char* when) {
    const std::string one = GetPrivateProfileStringA(section, key, kDefault, path);
    const std::string indexed = CProfileReader(path).GetString(section, key, kDefault);
    if (one != indexed)
        Finding(std::string("the two readers differ ") + when + " on [" + Shown(section) + "] " +
                Shown(key) + ": \"" + Shown(one) + "\" and \"" + Shown(indexed) + "\"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    const bool bDelete = (in.Byte() & 1) != 0;
    const std::string text = in.Piece(8192);
    const std::string section = in.Piece(64);
    const std::string key = in.Piece(64);
    const std::string value = in.Piece(512);
    const std::string section2 = in.Piece(64);
    const std::string key2 = in.Piece(64);

    const std::string& path = SettingsPath();
    WriteText(path, text);
    ExpectAgreement(path, section, key, "before the write");
    ExpectAgreement(path, section2, key2, "before the write");
    const std::string other = GetPrivateProfileStringA(section2, key2, kDefault, path);

    std::optional<std::string_view> written;
    if (!bDelete)
        written = value;
    const bool bWritten = WritePrivateProfileStringA(section, key, written, path);
    if (!bWritten) {
        if (ReadText(path) != text)
            Finding("a refused write changed the file");
        return 0;
    }
    ExpectAgreement(path, section, key, "after the write");
    ExpectAgreement(path, section2, key2, "after the write");
    const std::string back = GetPrivateProfileStringA(section, key, kDefault, path);
    if (bDelete && back != kDefault)
        Finding("a deleted key still reads \"" + Shown(back) + "\"");
    if (!bDelete && ReadsBackAsItIs(value) && back != value)
        Finding("wrote \"" + Shown(value) + "\" to [" + Shown(section) + "] " + Shown(key) +
                ", read back \"" + Shown(back) + "\"\nfile before:\n" + Shown(text) +
                "\nfile after:\n" + Shown(ReadText(path)));
    if (!(SameName(section, section2) && SameName(key, key2))) {
        const std::string otherAfter = GetPrivateProfileStringA(section2, key2, kDefault, path);
        if (otherAfter != other)
            Finding("writing [" + Shown(section) + "] " + Shown(key) + " changed [" +
                    Shown(section2) + "] " + Shown(key2) + " from \"" + Shown(other) + "\" to \"" +
                    Shown(otherAfter) + "\"\nfile before:\n" + Shown(text) + "\nfile after:\n" +
                    Shown(ReadText(path)));
    }
    return 0;
}
