/*
 * Checks the path helpers: lexical normalisation against a base folder, splitting at the last
 * slash, choosing a settings file from an argument, and finding the settings folder from
 * XDG_CONFIG_HOME or HOME. Tests that set environment variables unset or restore them at their
 * end, so later tests see the environment as it was.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The cases show that ".." past the root stays at "/", that an empty path gives the base without
// its trailing slash, and that a trailing slash on the path is dropped.
TEST(MakeAbsolutePath, NormalisesLexically) {
    struct SCase {
        const char* path;
        const char* base;
        const char* expected;
    } cases[] = {
        {"a.txt", "/home/u", "/home/u/a.txt"},
        {"./sub/../sub//a.txt", "/home/u", "/home/u/sub/a.txt"},
        {"/etc/../etc/./passwd", "/x", "/etc/passwd"},
        {"../../../..", "/a/b", "/"},
        {"", "/a/b/", "/a/b"},
        {"dir/", "/", "/dir"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(MakeAbsolutePath(c.path, c.base), c.expected) << c.path;
}

TEST(SplitAtLastSlash, GivesDirectoryAndName) {
    EXPECT_EQ(SplitAtLastSlash("/a/b.txt").strDir, "/a");
    EXPECT_EQ(SplitAtLastSlash("/a/b.txt").strName, "b.txt");
    EXPECT_EQ(SplitAtLastSlash("/root.txt").strDir, "");
    EXPECT_EQ(SplitAtLastSlash("/root.txt").strName, "root.txt");
}

// A bare name is lower-cased and placed under XDG_CONFIG_HOME; a name with a slash is resolved
// against the base with its case kept; a name is refused when it has no ".ini" or its first ".ini"
// begins the name.
TEST(SettingsFileFromArgument, TakesIniNamesExceptAtTheStart) {
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    struct SCase {
        const char* arg;
        std::optional<std::string> expected;
    } cases[] = {
        {"Work.INI", "/cfg/lorvane/work.ini"},
        {"old.ini.txt", "/cfg/lorvane/old.ini.txt"},
        {".ini", std::nullopt},
        {".ini.work.ini", std::nullopt}, // only the first ".ini" counts
        {"listing.txt", std::nullopt},
        {"conf/My.ini", "/home/u/conf/My.ini"},
        {"/etc/lorvane/Site.ini", "/etc/lorvane/Site.ini"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SettingsFileFromArgument(c.arg, "/home/u"), c.expected) << c.arg;
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFolder, FollowsXdgConfigHome) {
    const char* home = std::getenv("HOME");
    // HOME is saved to be put back afterwards; an unset HOME comes back as an empty value.
    const std::string savedHome = home != nullptr ? home : "";
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(DefaultSettingsFile(), "/xdg/lorvane/lorvane.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SettingsFolder(), "/home/someone/.config/lorvane");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
