// Runs over trees made to trip a search up, generated at run time: link
// loops and a link to the root, folders 2,000 levels deep, paths longer than
// the system takes, names with line feeds, invalid UTF-8 and leading dashes,
// a folder of 20,000 entries, files that go away or change names while the
// run looks at them, and FIFOs, sockets and devices. Each run ends and its
// listing stays well formed.
#include "search/SearchRun.h"

#include "ListingChecks.h"
#include "RecordingHost.h"
#include "TempDir.h"
#include "platform/SysCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct SRun {
    std::vector<std::string> listing;
    std::vector<std::string> paths; // of the file sections and the failure lines
    std::vector<std::string> failures;
    int nFilesExamined = 0;
};

class HostileTreeTest : public ::testing::Test {
  protected:
    // A run over `files` and, with `bWalk`, the tree under the temporary
    // folder with sub-directories. Checks that it ended with a well-formed
    // listing.
    SRun Run(const std::vector<std::string>& files, bool bWalk, const std::string& filter = "*.*") {
        CLorvaneDoc doc;
        CRecordingHost host;
        host.m_onPump = m_onPump;
        m_pHost = &host;
        CSearchRun run(doc, host);
        // Files change under the run at its pumps: read each one only when
        // the run comes to it, so what is read does not depend on how far
        // reader threads got.
        run.SetReaderThreads(1);
        doc.m_criteria.m_strFindString = "abc";
        doc.m_criteria.m_arrSearchFiles = files;
        if (bWalk) {
            doc.m_criteria.m_bSelectFiles = false;
            doc.m_criteria.m_startDir = SStartDir{m_dir.Path(), filter, true, "", false, false};
        }
        const SRunSummary summary = run.RunSearch();
        SRun result;
        for (std::size_t i = 0; i < doc.m_listing.Lines().Count(); ++i)
            result.listing.emplace_back(doc.m_listing.Line(i));
        result.failures = doc.m_listing.Failures();
        result.nFilesExamined = FilesExamined(host);
        EXPECT_FALSE(doc.IsSearching());
        EXPECT_EQ(ListingProblem(result.listing, static_cast<std::size_t>(summary.nHeaderLines),
                                 &result.paths),
                  "");
        return result;
    }
    std::string Path(const std::string& rel) const { return m_dir.Path() + "/" + rel; }
    // The files the walk examined, as its last counters in pane 0 say.
    static int FilesExamined(const CRecordingHost& host) {
        int n = 0;
        for (const std::string& write : host.m_arrStatusWrites) {
            const std::size_t slash = write.find('/');
            if (write.rfind("0:", 0) == 0 && write.ends_with(" Files Matched/Examined") &&
                slash != std::string::npos)
                n = std::atoi(write.c_str() + slash + 1);
        }
        return n;
    }
    // The lines of the section of `path` (its hit lines), empty when none.
    static std::vector<std::string> Section(const SRun& run, const std::string& path) {
        const auto file =
            std::find(run.listing.begin(), run.listing.end(), "     File --- " + EscapeName(path));
        std::vector<std::string> hits;
        for (auto it = file == run.listing.end() ? file : file + 1;
             it != run.listing.end() && IsHitLine(*it); ++it)
            hits.push_back(*it);
        return hits;
    }
    static bool HasFailure(const SRun& run, const std::string& path, const std::string& reason) {
        return std::any_of(run.failures.begin(), run.failures.end(), [&](const std::string& line) {
            return line.ends_with(") --- " + EscapeName(path) + " ... " + reason);
        });
    }

    CTempDir m_dir{CTempDir::FastFolder()};
    std::function<void()> m_onPump;
    CRecordingHost* m_pHost = nullptr; // the host of the run under way
};

TEST_F(HostileTreeTest, LinkLoopsAndALinkToTheRootAreNotFollowed) {
    const std::string hit = m_dir.Write("c/hit.txt", "abc\n");
    m_dir.Write("a/x.txt", "abc\n");
    ASSERT_EQ(::symlink("..", Path("a/loop").c_str()), 0);
    ASSERT_EQ(::symlink("self", Path("a/self").c_str()), 0);
    ASSERT_EQ(::symlink("b2", Path("b1").c_str()), 0);
    ASSERT_EQ(::symlink("b1", Path("b2").c_str()), 0);
    ASSERT_EQ(::symlink("/", Path("root").c_str()), 0);
    const SRun walk = Run({Path("root"), Path("a/loop"), Path("a/self"), Path("b1")}, true);
    EXPECT_EQ(walk.paths, (std::vector<std::string>{Path("a/x.txt"), hit, Path("root"),
                                                    Path("a/loop"), Path("a/self"), Path("b1")}));
    EXPECT_EQ(walk.nFilesExamined, 2);
    for (const char* link : {"root", "a/loop", "a/self", "b1"})
        EXPECT_TRUE(HasFailure(walk, Path(link), "Couldn't Open this file")) << link;
}

// Makes `depth` nested folders named `name` under `base`, each made and
// opened relative to the one above (their paths outgrow what open() takes),
// with a file holding a hit at each depth in `hitDepths`.
void MakeChain(const std::string& base, const std::string& name, int depth,
               const std::vector<int>& hitDepths) {
    int dir = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    for (int level = 1; level <= depth; ++level) {
        ASSERT_EQ(::mkdirat(dir, name.c_str(), 0755), 0);
        const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        ASSERT_GE(next, 0);
        dir = next;
        if (std::find(hitDepths.begin(), hitDepths.end(), level) != hitDepths.end()) {
            const int out = ::openat(dir, "hit.txt", O_WRONLY | O_CREAT, 0644);
            ASSERT_EQ(::write(out, "abc\n", 4), 4);
            ::close(out);
        }
    }
    ::close(dir);
}

// Removes a chain made by MakeChain one level at a time, moving each
// folder's child up before the folder goes, so no path or descriptor count
// grows with the depth.
void RemoveChain(const std::string& base, const std::string& name) {
    const int root = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(root, 0);
    while (true) {
        const int top = ::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (top < 0)
            break;
        ::unlinkat(top, "hit.txt", 0);
        const bool bChild = ::renameat(top, name.c_str(), root, "chain-next") == 0;
        ::close(top);
        ASSERT_EQ(::unlinkat(root, name.c_str(), AT_REMOVEDIR), 0);
        if (!bChild)
            break;
        ASSERT_EQ(::renameat(root, "chain-next", root, name.c_str()), 0);
    }
    ::close(root);
}

TEST_F(HostileTreeTest, FoldersTwoThousandLevelsDeepEndTheBranchAtTheLongestPath) {
    const std::string name = "dd";
    MakeChain(m_dir.Path(), name, 2000, {10, 1000, 2000});
    std::string deep = m_dir.Path();
    for (int level = 0; level < 2000; ++level)
        deep += "/" + name;
    const std::string at1000 = deep.substr(0, m_dir.Path().size() + 3 * 1000) + "/hit.txt";
    const SRun walk = Run({deep + "/hit.txt"}, true);
    RemoveChain(m_dir.Path(), name);
    // The file argument's path is longer than the system takes.
    EXPECT_GT(deep.size(), 4096u);
    EXPECT_TRUE(HasFailure(walk, deep + "/hit.txt", "Couldn't Open this file"));
    // The walk lists every folder whose path the system takes; the first one
    // it does not take is a failure line, and the branch ends there.
    EXPECT_EQ(Section(walk, at1000), std::vector<std::string>{"00001  abc"});
    ASSERT_EQ(walk.failures.size(), 2u);
    EXPECT_TRUE(
        walk.failures[0].ends_with(" ... Couldn't Search this directory: File name too long"))
        << walk.failures[0].substr(walk.failures[0].size() - 80);
}

TEST_F(HostileTreeTest, NamesThatLookLikeListingLinesOrOptionsAreListedEscapedAndMapBack) {
    const std::vector<std::string> names = {
        "line\nfeed.txt",
        "\r.txt",
        "esc\x1b[31mred.txt",
        "\xff\xfe bad utf8.txt",
        "-rf.txt",
        "--help.txt",
        "-",
        " ...  ) --- x.txt",
        "back\\n.txt",
        "00001  hit.txt",
        "\tTab.txt",
        "     File --- f.txt",
        "new\nline/in.txt",
        "-d/dash dir.txt",
        "\xc3\x28/in.txt",
    };
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back(m_dir.Write(name, "before\nabc " + std::to_string(files.size()) + "\n"));
    const SRun listed = Run(files, false);
    EXPECT_EQ(listed.paths, files);
    const SRun walk = Run({}, true);
    std::vector<std::string> sorted = walk.paths;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected = files;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(Section(walk, files[i]),
                  std::vector<std::string>{"00002  abc " + std::to_string(i)})
            << EscapeName(files[i]);
}

// The walk of 200,000 files is measured by bench/walk_bench; a tenth of it
// is enough to show that a large folder is walked whole.
TEST_F(HostileTreeTest, FolderOfTwentyThousandEntriesIsWalkedWhole) {
    const int dir = ::open(m_dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "f" + std::to_string(i) + (i % 5000 == 7 ? ".hit" : ".txt");
        const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name;
        if (i % 5000 == 7) {
            ASSERT_EQ(::write(fd, "abc\n", 4), 4);
        }
        ::close(fd);
    }
    ::close(dir);
    const SRun walk = Run({}, true, "*.hit");
    EXPECT_EQ(walk.nFilesExamined, 20000);
    EXPECT_EQ(walk.paths, (std::vector<std::string>{Path("f10007.hit"), Path("f15007.hit"),
                                                    Path("f5007.hit"), Path("f7.hit")}));
}

// A folder named "gone" is removed just before the walk lists it, after
// its parent's listing put it in the queue.
DIR* OpenDirAfterRemovingGone(const char* path) {
    if (std::string(path).ends_with("/gone"))
        std::filesystem::remove_all(path);
    return ::opendir(path);
}

TEST_F(HostileTreeTest, FilesAndFoldersThatGoAwayDuringTheRunAreFailureLines) {
    for (int i = 0; i < 250; ++i)
        m_dir.Write("a/f" + std::to_string(1000 + i) + ".txt", "abc\n");
    m_dir.Write("gone/deep.txt", "abc\n");
    m_dir.Write("zz/top.txt", "abc\n");
    m_dir.Write("zz/kept.txt", "abc\n");
    // Once the scan has begun (at "a/f1000.txt"), a found file is renamed and
    // another removed before the scan reaches them.
    bool bChanged = false;
    m_onPump = [&] {
        if (!bChanged && m_pHost->m_arrPanes[0].starts_with("Searching -> ")) {
            bChanged = true;
            std::filesystem::rename(Path("zz/top.txt"), Path("zz/renamed.txt"));
            std::filesystem::remove(Path("a/f1200.txt"));
        }
    };
    CSysCallsOverride seam;
    SysCalls().OpenDir = OpenDirAfterRemovingGone;
    const SRun walk = Run({}, true);
    EXPECT_TRUE(bChanged);
    EXPECT_TRUE(HasFailure(walk, Path("gone"),
                           "Couldn't Search this directory: No such file or directory"));
    EXPECT_TRUE(HasFailure(walk, Path("zz/top.txt"), "Couldn't Open this file"));
    EXPECT_TRUE(HasFailure(walk, Path("a/f1200.txt"), "Couldn't Open this file"));
    EXPECT_EQ(Section(walk, Path("zz/kept.txt")), std::vector<std::string>{"00001  abc"});
    EXPECT_EQ(Section(walk, Path("a/f1249.txt")), std::vector<std::string>{"00001  abc"});
}

TEST_F(HostileTreeTest, FifosSocketsAndDevicesAreNeverReadAndNeverBlock) {
    const std::string fifo = Path("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = Path("sock.txt");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(sock, 1), 0);
    ASSERT_EQ(::symlink("/dev/zero", Path("zero.txt").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", Path("null.txt").c_str()), 0);
    const std::string hit = m_dir.Write("hit.txt", "abc\n");
    const std::vector<std::string> specials = {fifo, socketPath, Path("zero.txt"), "/dev/null",
                                               "/dev/zero"};
    std::vector<std::string> files = specials;
    files.push_back(hit);
    const SRun walk = Run(files, true);
    ::close(sock);
    for (const std::string& special : specials)
        EXPECT_TRUE(HasFailure(walk, special, "Couldn't Open this file")) << special;
    // The walk skips them without counting them.
    EXPECT_EQ(walk.nFilesExamined, 1);
    EXPECT_EQ(std::count(walk.paths.begin(), walk.paths.end(), hit), 2);
}

} // namespace
