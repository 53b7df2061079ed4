/*
 * Tests how files are collected for a search. It covers matching and splitting in CFileFilter,
 * JoinPath, the sort order of found files, and CDirectoryWalk run on real temporary trees through
 * SWalkRig. Some tests swap opendir through CSysCallsOverride so a folder is refused, and one
 * builds folders too deep for a path. The last tests run a full CSearchRun to check how walk
 * failures, an empty result, an abort and the front end's own file list appear in the listing and
 * in the host's messages.
 */
#include "platform/Paths.h"
#include "search/SearchRun.h"

#include "RecordingHost.h"
#include "TempDir.h"
#include "WalkRig.h"
#include "platform/SysCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SFilterCase {
    const char* filter;
    const char* name;
    bool bAdmitted;
};

// Each row gives a filter string, a file name, and whether the filter must admit that name.
const SFilterCase kFilterCases[] = {
    {"*.*", "anything", true},
    {"*.*", ".hidden", true},
    {"*.txt", "notes.TXT", true},
    {"*.txt", "notes.txt2", false}, // an extension without "*" refuses longer ones
    {"*.tx?", "notes.tx", true},    // "?" admits a position past the end
    {"*.tx?", "notes.txt", true},
    {"*.tx?", "notes.txtx", false},
    {"*.t*", "notes.tar", true}, // one letter and "*" admits every extension from it
    {"*.t*", "notes.c", false},
    {"a.txt", "abc.txt", true}, // a base without "*" admits longer names that begin with it
    {"abc.txt", "ab.txt", false},
    {"ab?.txt", "ab.txt", true}, // "?" past the end of the base
    {"*", "README", true},       // no dot: no extension test
    {"data", "database.sql", true},
    {"*.", "a.c", true},            // an empty pattern extension admits every name
    {"*.c", "Makefile", false},     // a name without a dot has an empty extension
    {"*.tar.gz", "x.tar.gz", true}, // split at the last dot
    {"*.tar.gz", "x.gz", true},
    {"*.c;*.h", "x.h", true},
    {"*.c, *.h", "x.h", true},  // patterns are trimmed
    {"*.c;;,*.h", "x.h", true}, // runs of separators
    {"*.c; ;*.h", "x.y", true}, // a token of blanks is an empty pattern: every name
    {";,;", "x.c", false},      // separators alone: no pattern, no name
    {"", "x.c", false},
};

class FilterCases : public ::testing::TestWithParam<SFilterCase> {};

TEST_P(FilterCases, AdmitsByBaseAndExtension) {
    const CFileFilter filter(GetParam().filter);
    EXPECT_EQ(filter.MatchesFilter(GetParam().name), GetParam().bAdmitted)
        << "filter '" << GetParam().filter << "' name '" << GetParam().name << "'";
}

INSTANTIATE_TEST_SUITE_P(MatchesFilter, FilterCases, ::testing::ValuesIn(kFilterCases));

TEST(SplitFilter, TrimsTokensAndKeepsTheirOrder) {
    // Empty tokens between separators are dropped, and the blanks-only token " \r " becomes the
    // empty pattern "", kept in its place.
    const CFileFilter filter(";  *.c \t,*.h;; \r ;");
    EXPECT_EQ(filter.Patterns(), (CStringArray{"*.c", "*.h", ""}));
}

TEST(JoinPath, PutsOneSlashBetweenExceptAfterTheRoot) {
    // No second slash is added after "/" or after a folder that already ends in one.
    EXPECT_EQ(JoinPath("/", "etc"), "/etc");
    EXPECT_EQ(JoinPath("/home", "a.txt"), "/home/a.txt");
    EXPECT_EQ(JoinPath("/home/", "a.txt"), "/home/a.txt");
}

TEST(CompareFoundFiles, FoldsCaseThenBreaksTiesByExactBytes) {
    // Builds a found file with only its path and name set, since those are all the compare reads.
    auto file = [](std::string path, std::string name) {
        CFoundFile f;
        f.m_strPath = std::move(path);
        f.m_strLongName = std::move(name);
        return f;
    };
    std::vector<CFoundFile> files = {file("/d", "b.txt"),   file("/d", "A.txt"),
                                     file("/d", "a.txt"),   file("/d/sub", "a.txt"),
                                     file("/d-x", "a.txt"), file("/D", "c.txt")};
    std::sort(files.begin(), files.end(), [](const CFoundFile& a, const CFoundFile& b) {
        return CDirectoryWalk::CompareFoundFiles(a, b) < 0;
    });
    std::vector<std::string> order;
    for (const CFoundFile& f : files)
        order.push_back(f.m_strPath + "|" + f.m_strLongName);
    // Paths are compared with case folded, so "/d" and "/D" tie and the names decide; "A.txt"
    // comes before "a.txt" by exact bytes. "/d-x" comes before "/d/sub" because '-' sorts below
    // '/'.
    EXPECT_EQ(order, (std::vector<std::string>{"/d|A.txt", "/d|a.txt", "/d|b.txt", "/D|c.txt",
                                               "/d-x|a.txt", "/d/sub|a.txt"}));
}

class DirectoryWalkTest : public ::testing::Test {
  protected:
    void Walk(const std::string& filter = "*.*", bool bSubDirs = true) {
        // Matches go into the document's m_arrSearchFiles, the same list a search run reads.
        m_walk.WalkDirectories(m_dir.Path(), CFileFilter(filter), bSubDirs,
                               m_doc.m_criteria.m_arrSearchFiles);
    }
    std::vector<std::string> Found() const {
        std::vector<std::string> rel;
        // Cuts the temporary folder and one slash off each path.
        for (const std::string& path : m_doc.m_criteria.m_arrSearchFiles)
            rel.push_back(path.substr(m_dir.Path().size() + 1));
        return rel;
    }
    int CounterWrites() const {
        return static_cast<int>(
            std::count_if(m_host.m_arrStatusWrites.begin(), m_host.m_arrStatusWrites.end(),
                          [](const std::string& s) { return s.rfind("2:", 0) == 0; }));
    }

    CTempDir m_dir;
    SWalkRig m_rig;
    CLorvaneDoc& m_doc = m_rig.doc;
    CRecordingHost& m_host = m_rig.host;
    CDirectoryWalk& m_walk = m_rig.walk;
    // m_run uses the rig's document and host, so runs in this fixture are recorded by the same
    // host.
    CSearchRun m_run{m_doc, m_host};
};

TEST_F(DirectoryWalkTest, WalksBreadthFirstAndListsFilesSorted) {
    m_dir.Write("b.txt", "x\n");
    m_dir.Write("A.txt", "x\n");
    m_dir.Write("a-b/f.txt", "x\n");
    m_dir.Write("a/deep/f.txt", "x\n");
    m_dir.Write("a/f.txt", "x\n");
    m_dir.Write("a/skip.c", "x\n");
    // Files in a folder are listed before those of its sub-folders, and folders are taken in
    // string order.
    Walk("*.txt");
    // Directory paths compare as strings: "a" before "a-b", and "a-b" ("-" is
    // below "/") before the sub-directories of "a".
    EXPECT_EQ(Found(),
              (std::vector<std::string>{"A.txt", "b.txt", "a/f.txt", "a-b/f.txt", "a/deep/f.txt"}));
    EXPECT_EQ(m_walk.FilesMatched(), 5);
    // Five .txt files matched out of six examined; skip.c was examined but refused by the filter.
    EXPECT_EQ(m_walk.FilesExamined(), 6);
    // a, a-b and a/deep make three; the start folder itself is not counted.
    EXPECT_EQ(m_walk.DirsExamined(), 3);
    EXPECT_EQ(m_walk.FilesHeld(), 0u);
}

TEST_F(DirectoryWalkTest, WithoutSubDirectoriesCountsButDoesNotEnterThem) {
    m_dir.Write("top.txt", "x\n");
    m_dir.Write("one/a.txt", "x\n");
    m_dir.Write("two/b.txt", "x\n");
    Walk("*.*", false);
    EXPECT_EQ(Found(), std::vector<std::string>{"top.txt"});
    // Sub-folders are counted even though they are not entered.
    EXPECT_EQ(m_walk.DirsExamined(), 2);
    EXPECT_EQ(m_host.m_arrPanes[1], "2 Directory's Examined");
}

TEST_F(DirectoryWalkTest, SkipsDotDirectoriesButSearchesDotFiles) {
    m_dir.Write(".git/config", "x\n");
    m_dir.Write(".profile", "x\n");
    Walk();
    // .git is not entered, so config is not found and no folder is counted.
    EXPECT_EQ(Found(), std::vector<std::string>{".profile"});
    EXPECT_EQ(m_walk.DirsExamined(), 0);
}

TEST_F(DirectoryWalkTest, FollowsLinksToFilesOnlyAndSkipsSpecialFilesUncounted) {
    std::string target = m_dir.Write("real/data.txt", "x\n");
    ASSERT_EQ(::symlink(target.c_str(), (m_dir.Path() + "/link.txt").c_str()), 0);
    // loop points back at the start folder and dangling points at nothing.
    ASSERT_EQ(::symlink(m_dir.Path().c_str(), (m_dir.Path() + "/real/loop").c_str()), 0);
    ASSERT_EQ(::symlink("/nonexistent/lorvane", (m_dir.Path() + "/dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((m_dir.Path() + "/pipe").c_str(), 0600), 0);
    Walk();
    // link.txt is listed under its own name; the loop link, the dangling link and the fifo are
    // neither listed nor counted.
    EXPECT_EQ(Found(), (std::vector<std::string>{"link.txt", "real/data.txt"}));
    EXPECT_EQ(m_walk.FilesExamined(), 2);
    EXPECT_EQ(m_walk.DirsExamined(), 1);
}

// Folders named "locked" cannot be listed: EACCES, as without permission.
DIR* OpenDirRefusingLocked(const char* path) {
    // Matching on the end of the path refuses only the folders named locked.
    if (std::string(path).ends_with("/locked")) {
        errno = EACCES;
        return nullptr;
    }
    return ::opendir(path);
}

TEST_F(DirectoryWalkTest, UnlistableSubDirectoryIsAFailureLineAndTheWalkGoesOn) {
    m_dir.Write("a/locked/secret.txt", "x\n");
    m_dir.Write("a/open.txt", "x\n");
    m_dir.Write("b/fine.txt", "x\n");
    CSysCallsOverride guard;
    SysCalls().OpenDir = OpenDirRefusingLocked;
    Walk();
    EXPECT_EQ(Found(), (std::vector<std::string>{"a/open.txt", "b/fine.txt"}));
    // A failure line has five blanks, a number, "--- ", the path, and the system's reason text.
    EXPECT_EQ(m_doc.m_listing.Failures(),
              std::vector<std::string>{
                  "     1) --- " + m_dir.Path() +
                  "/a/locked ... Couldn't Search this directory: Permission denied"});
}

namespace {

// Makes `depth` nested folders of `name` under the folder `fd`, each opened
// relative to the one above (their paths outgrow what open() takes), with
// `file` in the folder at `fileDepth`.
void MakeDeepTree(int fd, const std::string& name, int depth, int fileDepth,
                  const std::string& file) {
    // Works on a copy of fd, so closing each level along the way leaves the caller's descriptor
    // open.
    int dir = ::dup(fd);
    for (int level = 1; level <= depth; ++level) {
        ASSERT_EQ(::mkdirat(dir, name.c_str(), 0755), 0);
        // Each level is opened relative to the one above, so no full path ever goes to open().
        int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        dir = next;
        if (level == fileDepth) {
            int out = ::openat(dir, file.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_EQ(::write(out, "x\n", 2), 2);
            ::close(out);
        }
    }
    ::close(dir);
}

// Removes `name` under the folder `fd` however deep it goes.
void RemoveDeepTree(int fd, const char* name) {
    // O_NOFOLLOW stops the removal from entering a link.
    int dir = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (dir >= 0) {
        DIR* listing = ::fdopendir(dir);
        std::vector<std::string> names;
        // Names are gathered before any removal so that deleting entries does not disturb readdir.
        while (const dirent* ent = ::readdir(listing)) {
            if (std::strcmp(ent->d_name, ".") != 0 && std::strcmp(ent->d_name, "..") != 0)
                names.emplace_back(ent->d_name);
        }
        for (const std::string& child : names) {
            // unlinkat without AT_REMOVEDIR fails on a folder, which is then removed by recursion.
            if (::unlinkat(dir, child.c_str(), 0) != 0)
                RemoveDeepTree(dir, child.c_str());
        }
        ::closedir(listing);
    }
    ::unlinkat(fd, name, AT_REMOVEDIR);
}

} // namespace

TEST_F(DirectoryWalkTest, FolderBeyondTheLongestPathIsAFailureLine) {
    // Each level adds 251 bytes of path, so 20 levels go well beyond 4096 bytes while level 10
    // stays below.
    const std::string name(250, 'd');
    const int root = ::open(m_dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(root, 0);
    MakeDeepTree(root, name, 20, 10, "near.txt");
    Walk();
    // The tree is removed before the checks, so an ASSERT that returns early still leaves nothing
    // behind.
    RemoveDeepTree(root, name.c_str());
    ::close(root);
    std::string nearPath;
    for (int level = 0; level < 10; ++level)
        nearPath += name + "/";
    EXPECT_EQ(Found(), std::vector<std::string>{nearPath + "near.txt"});
    // The first folder whose path the system refuses ends that branch with a
    // failure line that says why.
    ASSERT_EQ(m_doc.m_listing.Failures().size(), 1u);
    EXPECT_TRUE(m_doc.m_listing.Failures()[0].ends_with(
        " ... Couldn't Search this directory: File name too long"))
        << m_doc.m_listing.Failures()[0];
    // The failure line holds the whole refused path, which is longer than 4096 bytes.
    EXPECT_GT(m_doc.m_listing.Failures()[0].size(), 4096u);
}

TEST_F(DirectoryWalkTest, CountersReachTheStatusBarEveryHundredFilesAndAtTheEnd) {
    for (int i = 0; i < 99; ++i)
        m_dir.Write("f" + std::to_string(i), "");
    Walk();
    // With 99 files the counters never reach one hundred, so pane 2 is written only once, at the
    // end.
    EXPECT_EQ(CounterWrites(), 1);
    EXPECT_EQ(m_host.m_arrPanes[0], "99/99 Files Matched/Examined");
    EXPECT_EQ(m_host.m_arrPanes[2], "0 Lines");

    CTempDir big;
    for (int i = 0; i < 250; ++i)
        big.Write("g" + std::to_string(i) + (i % 2 ? ".c" : ".h"), "");
    SWalkRig rig;
    CLorvaneDoc& doc = rig.doc;
    CRecordingHost& host = rig.host;
    CDirectoryWalk& walk = rig.walk;
    walk.WalkDirectories(big.Path(), CFileFilter("*.c"), true, doc.m_criteria.m_arrSearchFiles);
    std::vector<std::string> pane0;
    for (const std::string& w : host.m_arrStatusWrites)
        if (w.rfind("0:", 0) == 0)
            pane0.push_back(w);
    // Pane 0 is written at 100 files, at 200 and at the end, and the last write reads 125/250.
    ASSERT_EQ(pane0.size(), 3u);
    EXPECT_EQ(pane0[2], "0:125/250 Files Matched/Examined");
    EXPECT_EQ(host.m_nPumps, 3);
}

// A start directory that is missing, a file, or unreadable finds nothing as
// an empty folder does, but the user is told why: a message naming the
// folder and the system's reason, and the failure list after the listing's
// "No Files on List!!".
TEST_F(DirectoryWalkTest, StartDirectoryThatCannotBeListedSaysWhy) {
    CTempDir empty;
    const std::string file = empty.Write("plain.txt", "x\n");
    struct {
        std::string strStartDir;
        const char* reason;
    } cases[] = {{empty.Path() + "/missing", "No such file or directory"},
                 {file, "Not a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strStartDir);
        CLorvaneDoc doc;
        CRecordingHost host;
        CSearchRun run(doc, host);
        doc.m_criteria.m_bSelectFiles = false;
        doc.m_criteria.m_strFindString = "x";
        doc.m_criteria.m_startDir = SStartDir{c.strStartDir, "*.*", true, "", false, false};
        run.RunSearch();
        std::vector<std::string> tail;
        // Lines from index 5 on are compared: the empty-result line, then the failure block.
        for (std::size_t i = 5; i < doc.m_listing.Lines().Count(); ++i)
            tail.emplace_back(doc.m_listing.Line(i));
        EXPECT_EQ(tail, (std::vector<std::string>{
                            "No Files on List!!", " ",
                            "Didn't find a match or had a problem with the following files:",
                            "     1) --- " + c.strStartDir +
                                " ... Couldn't Search this directory: " + c.reason,
                            " "}));
        // The message gives the heading, the folder and the reason on separate lines.
        EXPECT_EQ(host.m_arrMessages, std::vector<std::string>{"Couldn't Search this directory:\n" +
                                                               c.strStartDir + "\n" + c.reason});
    }
}

// A walk that finds no file still lists the sub-folders it could not read.
TEST_F(DirectoryWalkTest, WalkThatFindsNothingKeepsItsFailureLines) {
    m_dir.Write("locked/secret.txt", "x\n");
    m_dir.Write("other.c", "x\n");
    CSysCallsOverride guard;
    SysCalls().OpenDir = OpenDirRefusingLocked;
    m_doc.m_criteria.m_bSelectFiles = false;
    m_doc.m_criteria.m_strFindString = "x";
    m_doc.m_criteria.m_startDir = SStartDir{m_dir.Path(), "*.txt", true, "", false, false};
    m_run.RunSearch();
    std::vector<std::string> tail;
    for (std::size_t i = 5; i < m_doc.m_listing.Lines().Count(); ++i)
        tail.emplace_back(m_doc.m_listing.Line(i));
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "No Files on List!!", " ",
                        "Didn't find a match or had a problem with the following files:",
                        "     1) --- " + m_dir.Path() +
                            "/locked ... Couldn't Search this directory: Permission denied",
                        " "}));
    // A failure inside the tree adds a line to the listing but no message.
    EXPECT_TRUE(m_host.m_arrMessages.empty()) << "the start directory itself was listed";
}

TEST_F(DirectoryWalkTest, AbortDuringTheWalkDiscardsWhatWasFound) {
    for (int i = 0; i < 150; ++i)
        m_dir.Write("sub/f" + std::to_string(i) + ".txt", "x\n");
    m_doc.m_criteria.m_bSelectFiles = false;
    m_doc.m_criteria.m_strFindString = "x";
    m_doc.m_criteria.m_startDir = SStartDir{m_dir.Path(), "*.*", true, "", false, false};
    // Each pump asks to stop while the document is searching, so the walk stops at its first pump,
    // which comes at 100 files.
    m_host.m_onPump = [&] { m_host.m_bStopAsked = m_doc.IsSearching(); };
    m_run.RunSearch();
    EXPECT_EQ(m_doc.m_listing.Line(m_doc.m_listing.Lines().Count() - 1),
              "**** Lorvane Aborted! ****");
    EXPECT_TRUE(m_doc.m_criteria.m_arrSearchFiles.empty());
    // The pane shows the walk stopped at the first update, and nothing it found reaches the search
    // list.
    EXPECT_EQ(m_host.m_arrPanes[0], "100/100 Files Matched/Examined");
}

TEST_F(DirectoryWalkTest, SearchFileListEntriesStayAheadOfTheWalksFiles) {
    std::string walked = m_dir.Write("tree/w.txt", "x\n");
    std::string chosen = m_dir.Write("chosen.txt", "x\n");
    m_doc.m_criteria.m_bSelectFiles = false;
    m_doc.m_criteria.m_strFindString = "x";
    m_doc.m_criteria.m_arrSearchFiles = {chosen};
    // Sub-folders are off; the tree holds only w.txt.
    m_doc.m_criteria.m_startDir = SStartDir{m_dir.Path() + "/tree", "*.*", false, "", false, false};
    m_run.RunSearch();
    // The run searches the list's entries, then the walk's files; the
    // criteria stay as the front end gave them.
    EXPECT_EQ(m_doc.m_criteria.m_arrSearchFiles, CStringArray{chosen});
    EXPECT_EQ(m_doc.m_listing.Line(5), "     File --- " + chosen);
    EXPECT_EQ(m_doc.m_listing.Line(8), "     File --- " + walked);
}

} // namespace
