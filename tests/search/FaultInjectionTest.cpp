// Faults of the system put into a whole run through the system-call seam:
// reads interrupted or cut short, a read error part of the way through a
// file, a file that changes size between its length being taken and its
// read, opens that fail, a directory listing that fails part of the way
// through, and a file buffer that cannot be allocated. Each ends in its
// failure line and the run goes on with the next file.
#include "search/DirectoryWalk.h"
#include "search/ListingWriter.h"
#include "search/RunReporter.h"
#include "search/SearchRun.h"

#include "RecordingHost.h"
#include "SysCallFaults.h"
#include "TempDir.h"
#include "WalkRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kTitle = std::string(40, ' ') + "** Lorvane for Linux **";

// One run over `files` for `lorvane`, in a document of its own.
struct SRunResult {
    std::vector<std::string> listing;
    std::vector<std::string> failures;
    bool bSearching = true;
};

SRunResult RunOver(const std::vector<std::string>& files, const std::string& lorvane = "abc") {
    CLorvaneDoc doc;
    CRecordingHost host;
    CSearchRun run(doc, host);
    // The injected faults keep their counts in plain globals: the reads are
    // made in the run's own thread (reader threads meet the same faults in
    // the read-ahead tests).
    run.SetReaderThreads(1);
    doc.m_criteria.m_strFindString = lorvane;
    doc.m_criteria.m_arrSearchFiles = files;
    run.RunSearch();
    SRunResult result;
    for (std::size_t i = 0; i < doc.m_listing.Lines().Count(); ++i)
        result.listing.emplace_back(doc.m_listing.Line(i));
    result.failures = doc.m_listing.Failures();
    result.bSearching = doc.IsSearching();
    return result;
}

// The listing from its first file line on (the header left out).
std::vector<std::string> Body(const SRunResult& result) {
    std::vector<std::string> body(result.listing.begin() + 5, result.listing.end());
    return body;
}

class FaultInjectionTest : public ::testing::Test {
  protected:
    std::string FailureLine(int n, const std::string& path, const std::string& reason) const {
        return "     " + std::to_string(n) + ") --- " + path + " ... " + reason;
    }

    CTempDir m_dir;
};

TEST_F(FaultInjectionTest, InterruptedAndShortReadsGiveTheListingOfWholeReads) {
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += (i % 7 == 0 ? "line abc " : "line ") + std::to_string(i) + "\r\n";
    const std::vector<std::string> files = {m_dir.Write("a.txt", "one abc\nno\nabc two\n"),
                                            m_dir.Write("big.txt", big),
                                            m_dir.Write("none.txt", "nothing here\n")};
    const SRunResult whole = RunOver(files);
    ASSERT_GT(whole.listing.size(), 400u);
    for (std::size_t nMaxRead : {1u, 2u, 7u, 4096u}) {
        CSysCallsOverride seam;
        faults::SingleOut("");
        faults::InterruptAndShortenReads(nMaxRead);
        EXPECT_EQ(RunOver(files).listing, whole.listing) << "reads of at most " << nMaxRead;
    }
}

TEST_F(FaultInjectionTest, ReadErrorPartOfTheWayIsAFailureLineAndTheRunGoesOn) {
    const std::string bad = m_dir.Write("bad.txt", std::string(5000, 'x') + "\nabc\n");
    const std::string good = m_dir.Write("good.txt", "abc\n");
    struct SCase {
        long long nBytesBefore;
        int nErrno;
    } cases[] = {{0, EIO}, {1, EIO}, {4096, EIO}, {5003, EIO}, {100, ESTALE}, {100, ENOMEM}};
    for (const SCase& c : cases) {
        CSysCallsOverride seam;
        faults::SingleOut("bad.txt");
        faults::FailReadAfter(c.nBytesBefore, c.nErrno);
        const SRunResult result = RunOver({bad, good});
        EXPECT_EQ(Body(result),
                  (std::vector<std::string>{
                      "     File --- " + good, "00001  abc", " ", " ",
                      "Didn't find a match or had a problem with the following files:",
                      FailureLine(1, bad, "Failed to read this file!"), " "}))
            << c.nBytesBefore << " bytes, then " << std::strerror(c.nErrno);
        EXPECT_FALSE(result.bSearching);
    }
}

// The file the next fstat is asked about changes right after its length
// was taken: it is rewritten with g_strChanged.
std::string g_strChangedPath;
std::string g_strChanged;

int FstatThenChange(int fd, struct stat* st) {
    const int rc = ::fstat(fd, st);
    if (!g_strChangedPath.empty()) {
        // The same file (the descriptor reads what the path now holds).
        EXPECT_EQ(::truncate(g_strChangedPath.c_str(), 0), 0);
        const int out = ::open(g_strChangedPath.c_str(), O_WRONLY);
        EXPECT_EQ(::write(out, g_strChanged.data(), g_strChanged.size()),
                  static_cast<ssize_t>(g_strChanged.size()));
        ::close(out);
        g_strChangedPath.clear();
    }
    return rc;
}

TEST_F(FaultInjectionTest, FileThatChangesSizeAfterItsLengthWasTakenListsWhatWasRead) {
    struct SCase {
        const char* name;
        std::string before;
        std::string after;
        std::vector<std::string> lines; // the file's section, or its failure reason
    } cases[] = {
        {"Shrinks", "abc one\nxyz\nabc two\n", "abc one\n", {"00001  abc one"}},
        {"ShrinksMidLine", "abc one\nabc two\n", "abc one\nab", {"00001  abc one"}},
        {"ShrinksToNoLineFeed", "abc one\nabc two\n", "abc", {"Is NOT a text file!"}},
        {"ShrinksToNothing", "abc one\nabc two\n", "", {"Is NOT a text file!"}},
        // Only the length taken is read: a hit in what was added is not seen.
        {"Grows", "abc one\n", "abc one\nabc two\n", {"00001  abc one"}},
        {"GrowsByALongLine",
         "x\nabc\n",
         "x\nabc\n" + std::string(100000, 'a') + "bc\n",
         {"00002  abc"}},
    };
    for (const SCase& c : cases) {
        const std::string path = m_dir.Write(std::string(c.name) + ".txt", c.before);
        const std::string good = m_dir.Write("good.txt", "abc\n");
        CSysCallsOverride seam;
        SysCalls().Fstat = FstatThenChange;
        g_strChangedPath = path;
        g_strChanged = c.after;
        const SRunResult result = RunOver({path, good});
        std::vector<std::string> expected;
        if (c.lines[0].starts_with("0")) {
            expected = {"     File --- " + path};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            expected.insert(expected.end(), {" ", "     File --- " + good, "00001  abc", " "});
        } else {
            expected = {"     File --- " + good,
                        "00001  abc",
                        " ",
                        " ",
                        "Didn't find a match or had a problem with the following files:",
                        FailureLine(1, path, c.lines[0]),
                        " "};
        }
        EXPECT_EQ(Body(result), expected) << c.name;
    }
}

TEST_F(FaultInjectionTest, OpenThatFailsIsAFailureLineAndTheRunGoesOn) {
    const std::string bad = m_dir.Write("bad.txt", "abc\n");
    const std::string good = m_dir.Write("good.txt", "abc\n");
    static int s_nErrno;
    for (int nErrno : {EACCES, EMFILE, ENFILE, ENOENT, ELOOP, ENAMETOOLONG, EIO}) {
        s_nErrno = nErrno;
        CSysCallsOverride seam;
        // Both ways a file is opened: by its name in its open directory, and
        // by its whole path.
        SysCalls().OpenAt = [](int dirFd, const char* name, int flags, mode_t mode) {
            if (std::string(name).ends_with("bad.txt")) {
                errno = s_nErrno;
                return -1;
            }
            return ::openat(dirFd, name, flags, mode);
        };
        SysCalls().Open = [](const char* path, int flags, mode_t mode) {
            if (std::string(path).ends_with("bad.txt")) {
                errno = s_nErrno;
                return -1;
            }
            return ::open(path, flags, mode);
        };
        const SRunResult result = RunOver({bad, good, bad});
        EXPECT_EQ(result.failures,
                  (std::vector<std::string>{FailureLine(1, bad, "Couldn't Open this file"),
                                            FailureLine(2, bad, "Couldn't Open this file")}))
            << std::strerror(nErrno);
        EXPECT_EQ(Body(result)[0], "     File --- " + good);
    }
}

TEST_F(FaultInjectionTest, DirectoryThatCannotBeOpenedStillLetsItsFilesBeOpenedByPath) {
    const std::string a = m_dir.Write("a.txt", "abc\n");
    CSysCallsOverride seam;
    SysCalls().Open = [](const char* path, int flags, mode_t mode) {
        if ((flags & O_DIRECTORY) != 0) {
            errno = EMFILE;
            return -1;
        }
        return ::open(path, flags, mode);
    };
    EXPECT_EQ(Body(RunOver({a})),
              (std::vector<std::string>{"     File --- " + a, "00001  abc", " "}));
}

TEST_F(FaultInjectionTest, FstatThatFailsIsAFailureLine) {
    const std::string a = m_dir.Write("a.txt", "abc\n");
    CSysCallsOverride seam;
    SysCalls().Fstat = [](int, struct stat*) {
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(RunOver({a}).failures,
              std::vector<std::string>{FailureLine(1, a, "Couldn't Open this file")});
}

// The listing of the directory whose path ends with g_strFailingDir fails
// with EIO after g_nEntriesBeforeFailure entries.
std::string g_strFailingDir;
int g_nEntriesBeforeFailure = 0;

struct dirent* ReadDirThenFail(DIR* dir) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", ::dirfd(dir));
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    if (std::string(path).ends_with(g_strFailingDir)) {
        if (g_nEntriesBeforeFailure-- <= 0) {
            errno = EIO;
            return nullptr;
        }
    }
    return ::readdir(dir);
}

TEST_F(FaultInjectionTest, DirectoryListingThatFailsPartOfTheWayIsAFailureLineAndTheWalkGoesOn) {
    for (int i = 0; i < 6; ++i)
        m_dir.Write("sub/f" + std::to_string(i) + ".txt", "abc\n");
    const std::string other = m_dir.Write("other/g.txt", "abc\n");
    for (const char* failing : {"/sub", ""}) {
        for (int nBefore : {0, 2, 3}) {
            SWalkRig rig;
            CLorvaneDoc& doc = rig.doc;
            CDirectoryWalk& walk = rig.walk;
            CSysCallsOverride seam;
            SysCalls().ReadDir = ReadDirThenFail;
            g_strFailingDir = std::string(failing).empty() ? m_dir.Path() : m_dir.Path() + failing;
            g_nEntriesBeforeFailure = nBefore;
            walk.WalkDirectories(m_dir.Path(), CFileFilter("*.*"), true,
                                 doc.m_criteria.m_arrSearchFiles);
            const std::string what = std::string(failing) + " after " + std::to_string(nBefore);
            EXPECT_EQ(doc.m_listing.Failures(),
                      std::vector<std::string>{FailureLine(1, g_strFailingDir,
                                                           "Couldn't Search this directory: "
                                                           "Input/output error")})
                << what;
            // The other folder is walked whole when the listing of the sub-folder
            // fails; the files read before a failure are kept.
            if (*failing != '\0') {
                EXPECT_NE(std::find(doc.m_criteria.m_arrSearchFiles.begin(),
                                    doc.m_criteria.m_arrSearchFiles.end(), other),
                          doc.m_criteria.m_arrSearchFiles.end())
                    << what;
            }
            EXPECT_LE(doc.m_criteria.m_arrSearchFiles.size(), 7u) << what;
        }
    }
}

// The text buffer maps its memory: mappings of 2 MiB and more fail.
void* MmapRefusingLarge(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    if (length >= (2u << 20)) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    return ::mmap(addr, length, prot, flags, fd, offset);
}

TEST_F(FaultInjectionTest, FileBufferThatCannotBeAllocatedIsAFailureLineAndTheRunGoesOn) {
    const std::string big = m_dir.Write("big.txt", std::string(3 << 20, 'x') + "\nabc\n");
    const std::string small = m_dir.Write("small.txt", "abc\n");
    SRunResult result;
    {
        CSysCallsOverride seam;
        SysCalls().Mmap = MmapRefusingLarge;
        result = RunOver({big, small, big});
    }
    EXPECT_EQ(Body(result),
              (std::vector<std::string>{
                  "     File --- " + small, "00001  abc", " ", " ",
                  "Didn't find a match or had a problem with the following files:",
                  FailureLine(1, big, "Failed to allocate enough memory to read file!"),
                  FailureLine(2, big, "Failed to allocate enough memory to read file!"), " "}));
    // With memory back, the same buffer takes the large file.
    EXPECT_EQ(Body(RunOver({big}))[1], "00002  abc");
}

} // namespace
