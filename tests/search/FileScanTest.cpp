/*
 * Tests one file scan at a time. The fixture wires a document, a recording host, run state, a
 * listing writer and a reporter into one CFileScan. Scan splits a path into folder and name, calls
 * ScanFile, and reads back the reason from any failure line that call added. The cases cover
 * refused extensions, each refusal reason, the size limit, full paths in failure lines, read and
 * open faults injected through SysCalls, NUL bytes, and the first status writes.
 */
#include "search/FileScan.h"

#include "RecordingHost.h"
#include "TempDir.h"
#include "platform/SysCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileScanTest : public ::testing::Test {
  protected:
    // Scans `path` for `find` and returns the scan's result and the failure
    // reason it left ("" when the file had hits).
    std::pair<int, std::string> Scan(const std::string& path, const std::string& find = "abc") {
        // Every path passed here is built from the temporary folder, so it holds a slash that
        // splits folder from file name.
        std::size_t slash = path.rfind('/');
        SPreparedFindString prepared;
        prepared.strBytes = find;
        int result = m_scan.ScanFile(path.substr(0, slash), path.substr(slash + 1), prepared);
        std::string reason;
        // m_nFailuresSeen counts the failure lines already read, so a reason is returned only when
        // this scan added a line; a scan that found hits adds none and leaves the reason empty.
        if (m_doc.m_listing.Failures().size() > m_nFailuresSeen) {
            m_nFailuresSeen = m_doc.m_listing.Failures().size();
            const std::string& line = m_doc.m_listing.Failures().back();
            // A failure line reads like "     3) --- path ... reason", and the 5 skips the " ... "
            // separator.
            reason = line.substr(line.find(" ... ") + 5);
        }
        return {result, reason};
    }
    // Truncating an empty file up to `size` writes nothing, so the file reads back as `size` NUL
    // bytes.
    std::string SparseFile(const std::string& name, off_t size) {
        std::string path = m_dir.Write(name, "");
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    }

    CTempDir m_dir;
    CLorvaneDoc m_doc;
    CRecordingHost m_host;
    CRunState m_state;
    // Members are built in declaration order, and the writer, reporter and scan each take
    // references to members declared above them, so this order must stay.
    CListingWriter m_listing{m_doc.m_listing, m_state, m_host, 4};
    CRunReporter m_reporter{m_state, m_doc.m_listing, m_host};
    CFileScan m_scan{m_doc.m_criteria, m_listing, m_reporter, m_state};
    std::size_t m_nFailuresSeen = 0;
};

// Only the text after the last dot counts, compared without case: "prog.exe.txt" is searchable
// while ".exe" is refused, and "a." and "dll" pass.
TEST(IsSearchableFile, RefusesExecutableExtensionsByTheLastDot) {
    struct SCase {
        const char* name;
        bool bSearchable;
    } cases[] = {
        {"prog.exe", false}, {"PROG.EXE", false}, {"x.Com", false}, {"a.sys", false},
        {"b.bin", false},    {"c.OBJ", false},    {"d.dll", false}, {"prog.exe.txt", true},
        {"Makefile", true},  {"a.exe2", true},    {"a.ex", true},   {".exe", false},
        {"a.", true},        {"dll", true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CFileScan::IsSearchableFile(c.name), c.bSearchable) << c.name;
}

// A result of 1 means the file was scanned through, even with "No match Found!"; a NUL on the
// first line refuses nul.txt, while later-nul.txt, whose NUL sits on its second line, is scanned
// and hit.
TEST_F(FileScanTest, GivesEachRefusalItsReason) {
    std::string fifo = m_dir.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir((m_dir.Path() + "/sub").c_str(), 0700);
    struct SCase {
        std::string path;
        int result;
        std::string reason;
    } cases[] = {
        {m_dir.Write("tool.EXE", "abc\n"), 0, "Couldn't Search file"},
        {m_dir.Path() + "/missing.txt", 0, "Couldn't Open this file"},
        {m_dir.Path() + "/sub", 0, "Couldn't Open this file"},
        {fifo, 0, "Couldn't Open this file"},
        {m_dir.Write("empty.txt", ""), 0, "Is NOT a text file!"},
        {m_dir.Write("oneline.txt", "abc"), 0, "Is NOT a text file!"},
        {m_dir.Write("nul.txt", std::string("ab\0c\nabc\n", 9)), 0, "Is NOT a text file!"},
        {m_dir.Write("later-nul.txt", std::string("ab\n\0abc\n", 8)), 1, ""},
        {m_dir.Write("nohit.txt", "xyz\n"), 1, "No match Found!"},
        {m_dir.Write("hit.txt", "abc\n"), 1, ""},
    };
    for (const SCase& c : cases) {
        auto [result, reason] = Scan(c.path);
        EXPECT_EQ(result, c.result) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
}

TEST_F(FileScanTest, ReadsExactlyTheSizeLimitAndRefusesOneByteMore) {
    // A sparse file of NUL bytes is read and then fails the text test.
    EXPECT_EQ(Scan(SparseFile("limit.txt", kMaxFileSize)),
              std::make_pair(0, std::string("Is NOT a text file!")));
    // One byte over kMaxFileSize is refused with the size message rather than read.
    EXPECT_EQ(Scan(SparseFile("over.txt", kMaxFileSize + 1)),
              std::make_pair(0, std::string("File to large, 22500000 bytes max size !")));
}

TEST_F(FileScanTest, FailureLineNamesTheFullPath) {
    std::string path = m_dir.Write("nohit.txt", "xyz\n");
    Scan(path);
    Scan(path);
    Scan(path);
    // Three scans of the same file give failure lines numbered 1 to 3, and CurrentFile keeps the
    // full path.
    EXPECT_EQ(m_doc.m_listing.Failures().back(), "     3) --- " + path + " ... No match Found!");
    EXPECT_EQ(m_scan.CurrentFile(), path);
}

TEST_F(FileScanTest, UnreadableFileCannotBeOpened) {
    std::string path = m_dir.Write("secret.txt", "abc\n");
    CSysCallsOverride guard;
    SysCalls().OpenAt = [](int, const char*, int, mode_t) {
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(Scan(path), std::make_pair(0, std::string("Couldn't Open this file")));
}

TEST_F(FileScanTest, ReadErrorIsReported) {
    std::string path = m_dir.Write("bad.txt", "abc\n");
    CSysCallsOverride guard;
    SysCalls().Read = [](int, void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(Scan(path), std::make_pair(0, std::string("Failed to read this file!")));
}

TEST_F(FileScanTest, InterruptedAndShortReadsStillReadTheWholeFile) {
    std::string path = m_dir.Write("slow.txt", "first line\nsecond abc line\n");
    CSysCallsOverride guard;
    // Static so the capture-free lambda can reach it. Odd calls fail with EINTR and even calls
    // read at most 3 bytes, so the 27-byte file takes at least nine successful reads.
    static int calls;
    calls = 0;
    SysCalls().Read = [](int fd, void* buf, size_t count) -> ssize_t {
        if (++calls % 2 == 1) {
            errno = EINTR;
            return -1;
        }
        return ::read(fd, buf, count < 3 ? count : 3);
    };
    EXPECT_EQ(Scan(path), std::make_pair(1, std::string()));
    // The hit line is the one before last, since the section's closing line follows it.
    EXPECT_EQ(m_doc.m_listing.Line(m_doc.m_listing.Lines().Count() - 2), "00002  second abc line");
}

TEST_F(FileScanTest, CaseSensitiveSearchFindsHitsAfterANulByte) {
    // A NUL byte inside a text file is an ordinary byte: the quick test for
    // case-sensitive searches must not stop at it.
    m_doc.m_criteria.m_bMatchCase = true;
    std::string path = m_dir.Write("mixed.txt", std::string("head\n\0tail\nabc here\n", 21));
    EXPECT_EQ(Scan(path), std::make_pair(1, std::string()));
    EXPECT_EQ(m_doc.m_listing.Line(m_doc.m_listing.Lines().Count() - 2), "00003  abc here");
}

TEST_F(FileScanTest, ReadProgressStartsAtZeroPercent) {
    std::string path = m_dir.Write("a.txt", "abc\n");
    Scan(path);
    // Writes take the form "pane:text": pane 0 names the file and pane 1 shows progress, starting
    // at 0%.
    ASSERT_GE(m_host.m_arrStatusWrites.size(), 2u);
    EXPECT_EQ(m_host.m_arrStatusWrites[0], "0:Searching -> a.txt");
    EXPECT_EQ(m_host.m_arrStatusWrites[1], "1:File 0 %processed");
}

} // namespace
