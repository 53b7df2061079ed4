// Path helpers: absolute, lexically normalised paths and the settings folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The process's current directory, or "/" when it cannot be read.
std::string CurrentDirectory();

// `path` made absolute against `base` (when relative) and lexically normalised:
// "." segments, ".." segments and doubled slashes removed, no trailing slash
// except for "/" itself. Symbolic links are not resolved.
std::string MakeAbsolutePath(std::string_view path, std::string_view base);

// The folder of the default settings file: $XDG_CONFIG_HOME/lorvane, or
// ~/.config/lorvane when XDG_CONFIG_HOME is unset or not absolute.
std::string SettingsFolder();

// The default settings file: SettingsFolder() + "/lorvane.ini".
std::string DefaultSettingsFile();

// The settings file a command-line argument names, or nullopt when it names
// none: the argument must hold ".ini" (found without regard to case), and
// not at its very start. A name without "/" is a file in SettingsFolder(),
// lower-cased; one with "/" is that path (made absolute against `strCurrentDir`).
std::optional<std::string> SettingsFileFromArgument(std::string_view arg,
                                                    std::string_view strCurrentDir);

// `strName` put under directory `strPath`: a "/" goes between them unless
// the path already ends with one (the root).
std::string JoinPath(const std::string& strPath, const std::string& strName);

// A path split at its last "/": the directory part is everything before it
// (empty for a file in the root), the name part everything after it.
struct SSplitPath {
    std::string strDir;
    std::string strName;
};
SSplitPath SplitAtLastSlash(std::string_view path);
