#include "search/ReadAhead.h"

#include "RecordingHost.h"
#include "TempDir.h"
#include "platform/LargeBuffer.h"
#include "platform/SysCalls.h"
#include "search/SearchRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The path the descriptor `fd` is open on.
std::string PathOfFd(int fd) {
    char link[512];
    const ssize_t n =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    return n < 0 ? std::string() : std::string(link, static_cast<std::size_t>(n));
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The system calls in force before a test replaced some.
SSysCalls g_real;

// Opens fail with EACCES for names that begin with "locked", reads with EIO
// for "broken.txt".
int OpenAtRefusingLocked(int dirFd, const char* name, int flags, mode_t mode) {
    if (std::string(name).rfind("locked", 0) == 0) {
        errno = EACCES;
        return -1;
    }
    return g_real.OpenAt(dirFd, name, flags, mode);
}
ssize_t ReadFailingBroken(int fd, void* buf, size_t count) {
    if (EndsWith(PathOfFd(fd), "/broken.txt")) {
        errno = EIO;
        return -1;
    }
    return g_real.Read(fd, buf, count);
}

std::string Lines(const std::string& line, int nCount) {
    std::string text;
    for (int n = 0; n < nCount; ++n)
        text += line + " " + std::to_string(n) + "\n";
    return text;
}

// A tree with every outcome a file can have.
class ReadAheadTree : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int n = 0; n < 40; ++n) {
            const std::string dir = n % 3 == 0 ? "" : (n % 3 == 1 ? "sub/" : "sub/deeper/");
            m_arrFiles.push_back(m_dir.Write(
                dir + "file" + std::to_string(n) + ".txt",
                n % 4 == 0 ? Lines("no hit here", n * 50)
                           : Lines("a needle_" + std::to_string(n) + " and NEEDLE", n * 37 + 1)));
        }
        m_arrFiles.push_back(m_dir.Write("empty.txt", ""));
        m_arrFiles.push_back(m_dir.Write("binary.dat", std::string("needle\0\n", 8)));
        m_arrFiles.push_back(m_dir.Write("prog.exe", "needle\n"));
        m_arrFiles.push_back(m_dir.Write("sub/LIB.DLL", "needle\n"));
        m_arrFiles.push_back(m_dir.Write("locked.txt", "needle\n"));
        m_arrFiles.push_back(m_dir.Write("sub/broken.txt", "needle\n"));
        m_arrFiles.push_back(m_dir.Write("huge.txt", ""));
        EXPECT_EQ(::truncate(m_arrFiles.back().c_str(), kMaxFileSize + 1), 0);
        m_arrFiles.push_back(m_dir.Path() + "/link.txt");
        std::filesystem::create_symlink(m_arrFiles[1], m_arrFiles.back());
        m_arrFiles.push_back(m_dir.Path() + "/dangling.txt");
        std::filesystem::create_symlink(m_dir.Path() + "/gone", m_arrFiles.back());
        m_arrFiles.push_back(m_dir.Path() + "/fifo.txt");
        EXPECT_EQ(::mkfifo(m_arrFiles.back().c_str(), 0600), 0);
        std::filesystem::create_directories(m_dir.Path() + "/folder.txt");
        m_arrFiles.push_back(m_dir.Path() + "/folder.txt");
        m_arrFiles.push_back(m_dir.Path() + "/missing.txt");
        m_arrFiles.push_back(m_arrFiles[5]); // a file listed twice
    }

    CTempDir m_dir;
    std::vector<std::string> m_arrFiles;
};

struct SRunResult {
    std::string strTranscript; // the host's calls, waits for readers left out
    std::vector<std::string> arrListing;
    ERunEnd eEnd = ERunEnd::Done;
};

struct SSearch {
    const char* find;
    bool bMatchCase;
    bool bRegExp;
    bool bSelectFiles; // else the walk of the tree with sub-directories
    bool bPcre = false;
};

SRunResult RunWith(const SSearch& search, const std::vector<std::string>& arrFiles,
                   const std::string& strStartDir, int nReaders) {
    CSysCallsOverride guard;
    g_real = SysCalls();
    SysCalls().OpenAt = OpenAtRefusingLocked;
    SysCalls().Read = ReadFailingBroken;

    CLorvaneDoc doc;
    CRecordingHost host;
    doc.m_criteria.m_strFindString = search.find;
    doc.m_criteria.m_bMatchCase = search.bMatchCase;
    doc.m_criteria.m_bRegExp = search.bRegExp;
    doc.m_criteria.m_bPcre = search.bPcre;
    doc.m_criteria.m_bSelectFiles = search.bSelectFiles;
    if (search.bSelectFiles)
        doc.m_criteria.m_arrSearchFiles = arrFiles;
    else
        doc.m_criteria.m_startDir = SStartDir{strStartDir, "*.*", true, "", false, false};
    CSearchRun run(doc, host);
    run.SetReaderThreads(nReaders);
    SRunResult result;
    result.eEnd = run.RunSearch().eEnd;
    for (const std::string& call : host.m_arrCalls) {
        if (call != "pump while waiting")
            result.strTranscript += call + "\n";
    }
    for (std::size_t n = 0; n < doc.m_listing.Lines().Count(); ++n)
        result.arrListing.emplace_back(doc.m_listing.Line(n));
    return result;
}

TEST_F(ReadAheadTree, ReaderThreadsGiveTheSameRunAsReadingInTheRunsThread) {
    const SSearch searches[] = {
        {"needle", false, false, true},
        {"NEEDLE", true, false, true},
        {"ne+dle_[0-9]", false, true, true},
        {"needle", false, false, false},
        // The readers find a Perl-compatible pattern's first hit: the run
        // skips the files without one and scans the others from there.
        {"ne+dle_(\\d)\\1?\\b", false, true, true, true},
        {"(?<=and )NEEDLE \\d+$", true, true, false, true},
    };
    for (const SSearch& search : searches) {
        const SRunResult alone = RunWith(search, m_arrFiles, m_dir.Path(), 1);
        ASSERT_GT(alone.arrListing.size(), 100u) << search.find;
        for (int nReaders : {2, 3, 4}) {
            const SRunResult ahead = RunWith(search, m_arrFiles, m_dir.Path(), nReaders);
            EXPECT_EQ(ahead.arrListing, alone.arrListing) << search.find << " " << nReaders;
            EXPECT_EQ(ahead.strTranscript, alone.strTranscript) << search.find << " " << nReaders;
            EXPECT_EQ(ahead.eEnd, alone.eEnd);
        }
    }
}

TEST_F(ReadAheadTree, ReadersGiveEveryOutcomeInListOrderThroughASmallRing) {
    // Rings of a few files' room make the readers wait for the run and wrap
    // around many times; a file larger than a reader's share of the budget
    // is left to the run.
    constexpr long kSmallLimit = 3000;
    constexpr std::size_t kBudget = 4096;
    CSysCallsOverride guard;
    g_real = SysCalls();
    SysCalls().OpenAt = OpenAtRefusingLocked;
    SysCalls().Read = ReadFailingBroken;
    for (int nReaders : {1, 2, 3}) {
        CReadAhead ahead(m_arrFiles, nReaders, kBudget, kSmallLimit);
        ASSERT_TRUE(ahead.IsRunning());
        for (std::size_t n = 0; n < m_arrFiles.size(); ++n) {
            const std::string& path = m_arrFiles[n];
            const std::string name = path.substr(path.rfind('/') + 1);
            // Like the run, the test asks for no entry with a refused name.
            if (!IsSearchableName(name))
                continue;
            const SFileRead* pRead = nullptr;
            while ((pRead = ahead.WaitFor(n, std::chrono::milliseconds(50))) == nullptr) {
            }
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            EFileRead eExpected = EFileRead::Read;
            if (name == "broken.txt")
                eExpected = EFileRead::ReadFailed;
            else if (ec || name == "locked.txt" || name == "fifo.txt")
                eExpected = EFileRead::CannotOpen;
            else if (size > static_cast<std::uintmax_t>(kSmallLimit))
                eExpected = EFileRead::TooLarge;
            else if (size + 2 > kBudget / static_cast<std::size_t>(nReaders))
                eExpected = EFileRead::ForTheRun;
            std::string content;
            if (eExpected == EFileRead::Read && ReadWholeFile(path, content) &&
                !IsTextFile(content.data(), content.size()))
                eExpected = EFileRead::NotText;
            ASSERT_EQ(pRead->eResult, eExpected) << path << " with " << nReaders;
            if (eExpected == EFileRead::Read) {
                EXPECT_EQ(std::string(pRead->pText, pRead->nRead), content) << path;
                EXPECT_EQ(pRead->pText[pRead->nRead], '\0');
                EXPECT_EQ(pRead->pText[pRead->nRead + 1], '\0');
            }
            if (eExpected == EFileRead::CannotOpen && name == "locked.txt") {
                EXPECT_EQ(pRead->nErrno, EACCES);
            }
        }
    }
    CReadAhead::WaitForAllReaders();
}

TEST(ReadAheadRefusedNames, TheRunMayPassThemBeforeTheirReaderDoes) {
    // The run asks for no entry with a refused name and so runs ahead of the
    // readers that still have to pass one; what they say of it late must
    // not take the place of a later entry's outcome. Entries are many and
    // files few so the run often overtakes a reader.
    CTempDir dir;
    const std::string text = "needle\n";
    const std::string file = dir.Write("a.txt", text);
    std::vector<std::string> arrFiles;
    for (int n = 0; n < 3000; ++n)
        arrFiles.push_back(n % 13 == 0 ? file : dir.Path() + "/tool" + std::to_string(n) + ".exe");
    for (int nRound = 0; nRound < 20; ++nRound) {
        for (int nReaders : {2, 3, 4}) {
            CReadAhead ahead(arrFiles, nReaders, 1 << 16, 4096);
            ASSERT_TRUE(ahead.IsRunning());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            for (std::size_t n = 0; n < arrFiles.size(); n += 13) {
                const SFileRead* pRead = nullptr;
                while ((pRead = ahead.WaitFor(n, std::chrono::milliseconds(5))) == nullptr)
                    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "entry " << n;
                ASSERT_EQ(pRead->eResult, EFileRead::Read) << "entry " << n;
                ASSERT_EQ(std::string(pRead->pText, pRead->nRead), text) << "entry " << n;
            }
        }
    }
    CReadAhead::WaitForAllReaders();
}

// Bytes mapped since the test began counting.
std::atomic<std::size_t> g_nMapped{0};
decltype(SSysCalls::Mmap) g_pRealMmap = nullptr;
void* MmapCounted(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    g_nMapped += length;
    return g_pRealMmap(addr, length, prot, flags, fd, offset);
}

// -j 64 held a largest file (22.5 MB) in every ring: 253 MB for 14 files of
// 21 MB. The rings share the budget, however many readers there are: what
// they map is the budget and, for each ring, no more than two large pages
// more (its end rounded up to whole large pages, and the page its start is
// moved to), where no text is ever placed.
TEST(ReadAheadBudget, RingsTogetherStayWithinTheBudget) {
    CTempDir dir;
    const std::vector<std::string> arrFiles{dir.Write("a.txt", "needle\n")};
    CSysCallsOverride guard;
    g_pRealMmap = SysCalls().Mmap;
    SysCalls().Mmap = MmapCounted;
    for (int nReaders : {2, 3, 4, 16, 64}) {
        g_nMapped = 0;
        {
            CReadAhead ahead(arrFiles, nReaders);
            ASSERT_TRUE(ahead.IsRunning());
        }
        EXPECT_LE(g_nMapped.load(),
                  kReadAheadBudget + static_cast<std::size_t>(nReaders) * 2 * kLargePageBytes)
            << nReaders << " readers";
    }
    CReadAhead::WaitForAllReaders();
}

// Files larger than a reader's share of the budget (1 MiB with 64 readers)
// are read by the run: the same listing and status texts as reading every
// file in the run's thread, and no ring maps room for them.
TEST(ReadAheadBudget, FilesTooLargeForAReadersShareGiveTheSameRun) {
    CTempDir dir;
    std::vector<std::string> arrFiles;
    for (int n = 0; n < 14; ++n) {
        std::string text;
        while (text.size() < (3u << 20))
            text += "a line of a large file " + std::to_string(text.size()) + "\n";
        text += "the needle of large file " + std::to_string(n) + "\n";
        arrFiles.push_back(dir.Write("large" + std::to_string(n) + ".txt", text));
        arrFiles.push_back(dir.Write("small" + std::to_string(n) + ".txt",
                                     n % 2 == 0 ? "a needle\n" : "nothing\n"));
    }
    CSysCallsOverride guard;
    g_pRealMmap = SysCalls().Mmap;
    SysCalls().Mmap = MmapCounted;
    for (const SSearch& search :
         {SSearch{"needle", false, false, true}, SSearch{"NEEDLE of large", true, false, true},
          SSearch{"ne+dle of [a-z]+", false, true, true}}) {
        SCOPED_TRACE(search.find);
        const SRunResult alone = RunWith(search, arrFiles, dir.Path(), 1);
        ASSERT_GT(alone.arrListing.size(), 14u);
        g_nMapped = 0;
        const SRunResult ahead = RunWith(search, arrFiles, dir.Path(), 64);
        EXPECT_EQ(ahead.arrListing, alone.arrListing);
        EXPECT_EQ(ahead.strTranscript, alone.strTranscript);
        EXPECT_EQ(ahead.eEnd, alone.eEnd);
        // The rings, and the run's own buffer for one large file.
        EXPECT_LE(g_nMapped.load(), kReadAheadBudget + 64 * 2 * kLargePageBytes + (6u << 20));
    }
    CReadAhead::WaitForAllReaders();
}

// A read of "slow.txt" that blocks until the test lets it go on.
struct SSlowRead {
    std::mutex mutex;
    std::condition_variable changed;
    bool bStarted = false;
    bool bReleased = false;
    bool bFinished = false;
};
SSlowRead g_slow;

ssize_t ReadBlockingSlow(int fd, void* buf, size_t count) {
    if (EndsWith(PathOfFd(fd), "/slow.txt")) {
        std::unique_lock lock(g_slow.mutex);
        g_slow.bStarted = true;
        g_slow.changed.notify_all();
        g_slow.changed.wait(lock, [] { return g_slow.bReleased; });
        g_slow.bFinished = true;
    }
    return g_real.Read(fd, buf, count);
}

TEST(ReadAheadAbort, RunEndsWhileAReaderIsStillInItsRead) {
    CTempDir dir;
    std::vector<std::string> arrFiles{dir.Write("a.txt", "needle\n"),
                                      dir.Write("slow.txt", "needle\n")};
    for (int n = 0; n < 20; ++n)
        arrFiles.push_back(dir.Write("after" + std::to_string(n) + ".txt", "needle\n"));

    CSysCallsOverride guard;
    g_real = SysCalls();
    SysCalls().Read = ReadBlockingSlow;
    CLorvaneDoc doc;
    CRecordingHost host;
    doc.m_criteria.m_strFindString = "needle";
    doc.m_criteria.m_arrSearchFiles = arrFiles;
    // The user asks to stop once the slow read has begun.
    host.m_onPump = [&] {
        std::lock_guard lock(g_slow.mutex);
        host.m_bStopAsked = g_slow.bStarted;
    };
    CSearchRun run(doc, host);
    run.SetReaderThreads(3);
    auto ended = std::async(std::launch::async, [&] { return run.RunSearch(); });
    const bool bEnded = ended.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    bool bReadFinished = false;
    {
        std::lock_guard lock(g_slow.mutex);
        bReadFinished = g_slow.bFinished;
        g_slow.bReleased = true;
        g_slow.changed.notify_all();
    }
    const SRunSummary summary = ended.get();
    CReadAhead::WaitForAllReaders();

    EXPECT_TRUE(bEnded) << "the run waited for the blocked read";
    EXPECT_FALSE(bReadFinished);
    EXPECT_EQ(summary.eEnd, ERunEnd::Aborted);
    EXPECT_EQ(doc.m_listing.Line(doc.m_listing.Lines().Count() - 1),
              "     *** Find Operation Aborted by customer! ***");
    // The files after the slow one were never searched.
    for (std::size_t n = 0; n < doc.m_listing.Lines().Count(); ++n)
        EXPECT_EQ(std::string(doc.m_listing.Line(n)).find("after"), std::string::npos);
}

} // namespace
