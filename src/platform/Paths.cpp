/*
 * Builds and resolves path strings: the current directory, absolute forms of relative paths, joins
 * and splits at slashes, and where the settings file lives. The settings folder is taken from
 * XDG_CONFIG_HOME when it is absolute, else from the home directory plus ".config", and
 * SettingsFileFromArgument decides whether an argument names a settings file and where it lies.
 */
#include "platform/Paths.h"

#include "platform/Ascii.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string CurrentDirectory() {
    std::string buf(4096, '\0');
    // The buffer doubles after each ERANGE: 4096, 8192 and so on up to 2 MiB; once a buffer over 1
    // MiB still fails, or any other error occurs, the result is "/".
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20))
            return "/";
        buf.resize(buf.size() * 2);
    }
    // getcwd writes a terminated string into a larger buffer, so the size is cut back to the text
    // before the terminator.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

std::string MakeAbsolutePath(std::string_view path, std::string_view base) {
    std::string joined;
    if (path.empty() || path.front() != '/') {
        joined.assign(base);
        joined += '/';
    }
    joined += path;

    // The segments are views into `joined`, which lives until the result is built. Empty and "."
    // segments drop out and ".." removes the one before it, so base "/x" with "a/../b" gives
    // "/x/b", and ".." at the root stays at "/".
    std::vector<std::string_view> segments;
    std::string_view rest = joined;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (seg.empty() || seg == ".")
            continue;
        if (seg == "..") {
            if (!segments.empty())
                segments.pop_back();
            continue;
        }
        segments.push_back(seg);
    }
    if (segments.empty())
        return "/";
    std::string out;
    for (std::string_view seg : segments) {
        out += '/';
        out += seg;
    }
    return out;
}

namespace {

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    // A HOME that is not an absolute path is ignored in favour of the password database entry.
    if (home != nullptr && home[0] == '/')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return "/";
}

} // namespace

std::string SettingsFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base =
        (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : HomeDirectory() + "/.config";
    return base + "/lorvane";
}

std::string DefaultSettingsFile() {
    return SettingsFolder() + "/lorvane.ini";
}

std::string JoinPath(const std::string& strPath, const std::string& strName) {
    // Built at its exact size: a walk keeps one of these for every file.
    const bool bSlash = strPath.empty() || strPath.back() != '/';
    std::string joined;
    joined.reserve(strPath.size() + (bSlash ? 1 : 0) + strName.size());
    joined += strPath;
    if (bSlash)
        joined += '/';
    joined += strName;
    return joined;
}

SSplitPath SplitAtLastSlash(std::string_view path) {
    std::size_t slash = path.rfind('/');
    // Without a slash the folder part is empty; "/a" also gives an empty folder, with name "a".
    if (slash == std::string_view::npos)
        return {std::string{}, std::string(path)};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

std::optional<std::string> SettingsFileFromArgument(std::string_view arg,
                                                    std::string_view strCurrentDir) {
    const std::string lower = AsciiLowered(arg);
    const std::size_t at = lower.find(".ini");
    // ".ini" may stand anywhere but at the very start, so "x.ini.bak" counts and ".ini" alone does
    // not.
    if (at == std::string::npos || at == 0)
        return std::nullopt;
    // With a slash the argument is a path, resolved against the current directory in its own case;
    // a bare name goes lowered into the settings folder, so "My.INI" becomes "<settings
    // folder>/my.ini".
    if (lower.find('/') != std::string::npos)
        return MakeAbsolutePath(arg, strCurrentDir);
    return SettingsFolder() + "/" + lower;
}
