// What a directory walk leaves out: the exclusion patterns, Git's ignore
// rules and hidden folders, and the counts of what was left out.
#include "search/DirectoryWalk.h"
#include "search/LeaveOutRules.h"

#include "Shell.h"
#include "TempDir.h"
#include "WalkRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

struct SWalked {
    std::set<std::string> files; // relative to the start directory
    int nFilesLeftOut = 0;
    int nFoldersLeftOut = 0;
};

SWalked Walk(const std::string& strStartDir, const std::string& exclude, bool bGitIgnore,
             bool bHidden) {
    SWalkRig rig;
    SStartDir start{strStartDir, "*.*", true, exclude, bGitIgnore, bHidden};
    CLeaveOutRules rules(start);
    CStringArray found;
    rig.walk.WalkDirectories(strStartDir, CFileFilter("*.*"), true, found, &rules);
    SWalked walked;
    for (const std::string& path : found)
        walked.files.insert(path.substr(strStartDir.size() + 1));
    walked.nFilesLeftOut = rules.FilesLeftOut();
    walked.nFoldersLeftOut = rules.FoldersLeftOut();
    return walked;
}

const char* const kTree[] = {
    "a.txt",
    "a.log",
    "App.MIN.js",
    "app.js",
    "node_modules/x.txt",
    "sub/node_modules/y.txt",
    "build/b.txt",
    "sub/build",
    "docs/old/c.txt",
    "docs/old/deep/d.txt",
    "docs/new/e.txt",
    ".hidden/h.txt",
    ".git/config",
    "sub/s.txt",
};

TEST(LeaveOut, ExclusionPatternsThroughTheWalk) {
    CTempDir dir;
    for (const char* name : kTree)
        dir.Write(name, "x\n");
    // Every file but those in hidden folders.
    std::set<std::string> all;
    for (const char* name : kTree) {
        if (name[0] != '.')
            all.insert(name);
    }
    const auto without = [&](std::initializer_list<const char*> gone) {
        std::set<std::string> rest = all;
        for (const char* g : gone)
            rest.erase(g);
        return rest;
    };
    struct SCase {
        const char* name;
        const char* exclude;
        bool bHidden;
        std::set<std::string> expected;
        int nFilesLeftOut;
        int nFoldersLeftOut; // .git and .hidden count unless hidden folders are searched
    } cases[] = {
        {"NoPatternsLeaveOutOnlyHiddenFolders", "", false, all, 0, 2},
        {"BlanksAndSeparatorsOnly", " ;, ;", false, all, 0, 2},
        {"NameMatchesFoldersAtEveryLevel", "node_modules", false,
         without({"node_modules/x.txt", "sub/node_modules/y.txt"}), 0, 4},
        {"TrailingSlashMatchesFoldersOnly", "build/", false, without({"build/b.txt"}), 0, 3},
        {"NameWithoutSlashMatchesFilesAndFolders", "build", false,
         without({"build/b.txt", "sub/build"}), 1, 3},
        {"RelativePathBelowTheStart", "docs/old/*", false,
         without({"docs/old/c.txt", "docs/old/deep/d.txt"}), 1, 3},
        {"LeadingSlashIsTheStartDirectory", "/docs", false,
         without({"docs/old/c.txt", "docs/old/deep/d.txt", "docs/new/e.txt"}), 0, 3},
        {"WildCardsIgnoreCase", "*.min.js;*.LOG", false, without({"App.MIN.js", "a.log"}), 2, 2},
        {"OnlyExclusionsKeepTheRest", "*.log", false, without({"a.log"}), 1, 2},
        {"SeveralPatternsWithBlanks", " node_modules , *.log ;; build/ ", false,
         without({"node_modules/x.txt", "sub/node_modules/y.txt", "a.log", "build/b.txt"}), 1, 5},
        {"QuestionMarkIsOneCharacter", "a.???", false, without({"a.txt", "a.log"}), 2, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SWalked walked = Walk(dir.Path(), c.exclude, false, c.bHidden);
        EXPECT_EQ(walked.files, c.expected);
        EXPECT_EQ(walked.nFilesLeftOut, c.nFilesLeftOut);
        EXPECT_EQ(walked.nFoldersLeftOut, c.nFoldersLeftOut);
    }
}

TEST(LeaveOut, HiddenFoldersAreSearchedOnRequestButNeverDotGit) {
    CTempDir dir;
    for (const char* name : kTree)
        dir.Write(name, "x\n");
    const SWalked walked = Walk(dir.Path(), "", false, true);
    EXPECT_TRUE(walked.files.contains(".hidden/h.txt"));
    EXPECT_FALSE(walked.files.contains(".git/config"));
    EXPECT_EQ(walked.nFoldersLeftOut, 1);
}

// The files Git's own listing gives in `strFolder` (NUL-separated, so odd
// names come unquoted), relative to that folder.
std::optional<std::set<std::string>> GitListed(const std::string& strFolder) {
    const auto listed = Output("cd " + Quoted(strFolder) +
                               " && git ls-files -z --cached --others --exclude-standard");
    if (!listed)
        return std::nullopt;
    std::set<std::string> files;
    std::size_t start = 0;
    while (start < listed->size()) {
        const std::size_t end = listed->find('\0', start);
        files.insert(listed->substr(start, end - start));
        start = end + 1;
    }
    return files;
}

// What --git-ignore searches equals what Git lists, from the work tree's root
// and from folders below it (one that Git ignores, one whose name a path list
// could read as a negation).
TEST(LeaveOut, GitIgnoreLeavesOutWhatGitDoes) {
    if (!Output("git --version >/dev/null 2>&1"))
        GTEST_SKIP() << "no git";
    CTempDir home;
    CTempDir dir;
    // A home of its own: the global excludes file is the one written here.
    const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.Path() + "/.config").c_str(), 1);
    home.Write(".config/git/ignore", "*.globalignored\n");
    const std::string git = "cd " + Quoted(dir.Path()) + " && git -c init.defaultBranch=main ";
    ASSERT_TRUE(Output(git + "init -q"));
    for (const char* name : {"a.txt",
                             "a.log",
                             "keep.log",
                             "x.globalignored",
                             "tmp/t.txt",
                             "build/b.txt",
                             "build/tracked.txt",
                             "src/main.c",
                             "src/main.o",
                             "src/gen/g.c",
                             "src/gen/keep.c",
                             "docs/notes.md",
                             "docs/private.md",
                             "tracked.log",
                             "sub/deep/build/z.txt",
                             "sub/deep/ok.txt",
                             "logs/only.log",
                             "!bang/n.txt",
                             "!bang/n.log",
                             "back\\slash/s.txt",
                             "back\\slash/s.log"})
        dir.Write(name, "x\n");
    dir.Write(".gitignore", "*.log\n!keep.log\nbuild/\ntmp\n");
    dir.Write("src/.gitignore", "*.o\ngen/*\n!gen/keep.c\n");
    dir.Write("docs/.gitignore", "private.md\n");
    dir.Write(".git/info/exclude", "sub/deep/ok.txt\n");
    // A file Git tracks is searched though a rule names it, also in a folder
    // Git ignores.
    ASSERT_TRUE(Output(git + "add -f tracked.log build/tracked.txt"));
    for (const char* folder : {"", "src", "build", "sub/deep", "!bang", "back\\slash"}) {
        SCOPED_TRACE(folder);
        const std::string start = *folder ? dir.Path() + "/" + folder : dir.Path();
        const auto expected = GitListed(start);
        ::setenv("HOME", home.Path().c_str(), 1);
        const SWalked walked = Walk(start, "", true, true);
        ::setenv("HOME", oldHome.c_str(), 1);
        ASSERT_TRUE(expected);
        EXPECT_EQ(walked.files, *expected);
        if (*folder == '\0') {
            EXPECT_TRUE(walked.files.contains("tracked.log"));
            EXPECT_TRUE(walked.files.contains("build/tracked.txt"));
            EXPECT_TRUE(walked.files.contains("keep.log"));
            EXPECT_FALSE(walked.files.contains("x.globalignored"));
            // tmp/ is left out whole; a folder that holds a tracked file is
            // entered, its other files left out one by one.
            EXPECT_EQ(walked.nFoldersLeftOut, 3); // .git, tmp and sub/deep/build
            EXPECT_EQ(walked.nFilesLeftOut, 10);
        }
    }
    ::unsetenv("XDG_CONFIG_HOME");
}

// A folder with a .git of its own follows its own rules, not the outer tree's.
TEST(LeaveOut, NestedRepositoryFollowsItsOwnRules) {
    if (!Output("git --version >/dev/null 2>&1"))
        GTEST_SKIP() << "no git";
    CTempDir dir;
    ASSERT_TRUE(Output("cd " + Quoted(dir.Path()) + " && git init -q"));
    ASSERT_TRUE(Output("mkdir -p " + Quoted(dir.Path() + "/inner") + " && cd " +
                       Quoted(dir.Path() + "/inner") + " && git init -q"));
    dir.Write(".gitignore", "*.txt\n");
    dir.Write("outer.txt", "x\n");
    dir.Write("inner/.gitignore", "*.md\n");
    dir.Write("inner/i.txt", "x\n");
    dir.Write("inner/i.md", "x\n");
    const SWalked walked = Walk(dir.Path(), "", true, true);
    EXPECT_EQ(walked.files,
              (std::set<std::string>{".gitignore", "inner/.gitignore", "inner/i.txt"}));
}

} // namespace
