/*
 * Checks SaveResultFile in several ways. Lines are written with CR LF, and a run's listing full of
 * escaped control bytes reads back unchanged. A long listing goes out in bounded pieces, the old
 * file is kept on a full disk or a cancel, and a rewrite in place is reported for a file with hard
 * links. Writes are watched or failed by putting file-scope functions into the SysCalls seam, with
 * file-scope counters that the tests reset.
 */
#include "display/ResultFile.h"

#include "display/ResultFileReader.h"
#include "platform/SysCalls.h"
#include "search/SearchRun.h"

#include "RecordingHost.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opened in binary mode, so the CR bytes come back as written.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts a folder's entries, to show that a failed save leaves no other file behind.
std::size_t EntriesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(SaveResultFile, WritesEveryLineWithCrLf) {
    CTempDir dir;
    CLineStore store;
    for (const char* line : {"header", " ", "00001  hit", "     File --- /a b"})
        ASSERT_TRUE(store.Append(line));
    std::string reason;
    ASSERT_TRUE(SaveResultFile(store, dir.Path() + "/r.lst", reason)) << reason;
    EXPECT_EQ(ReadFile(dir.Path() + "/r.lst"),
              "header\r\n \r\n00001  hit\r\n     File --- /a b\r\n");
}

// Every line a run writes reads back, however many of its path's bytes are
// shown escaped: here a path holding 2,048 control bytes, each shown as four
// characters, in a file line and a failure line.
TEST(SaveResultFile, ListingOfAPathFullOfControlBytesReadsBack) {
    CTempDir dir;
    // Bytes shown as "\xHH" (a tab is kept, a line feed shown as "\n").
    std::string shownAsHex;
    // The control bytes 1 to 31 except tab, line feed and carriage return, plus 127: 29 bytes in
    // all.
    for (int c = 1; c < 32; ++c)
        if (c != '\t' && c != '\n' && c != '\r')
            shownAsHex += static_cast<char>(c);
    shownAsHex += '\x7f';
    std::string folder = dir.Path();
    std::size_t nControls = 0;
    // Eight names of 255 bytes, the name limit of the common Linux file systems, each starting 7
    // bytes further along the set. With the 8 bytes below, that makes 2040 + 8 = 2048.
    for (int level = 0; level < 8; ++level) {
        std::string name;
        for (std::size_t i = 0; name.size() < 255; ++i)
            name += shownAsHex[(level * 7 + i) % shownAsHex.size()];
        folder += "/" + name;
        nControls += name.size();
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << std::strerror(errno);
    }
    folder += "/" + std::string(8, '\x1b');
    nControls += 8;
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_GE(nControls, 2048u);
    std::ofstream(folder + "/hit.txt") << "a needle\n";
    std::ofstream(folder + "/none.txt") << "nothing\n";

    CLorvaneDoc doc;
    CRecordingHost host;
    doc.m_criteria.m_strFindString = "needle";
    doc.m_criteria.m_arrSearchFiles = {folder + "/hit.txt", folder + "/none.txt"};
    CSearchRun(doc, host).RunSearch();
    std::size_t nLongest = 0;
    for (std::size_t i = 0; i < doc.m_listing.Lines().Count(); ++i)
        nLongest = std::max(nLongest, doc.m_listing.Line(i).size());
    // At four characters a byte, the path alone makes some line longer than 8192.
    ASSERT_GT(nLongest, 4 * 2048u);

    std::string reason;
    ASSERT_TRUE(SaveResultFile(doc.m_listing.Lines(), dir.Path() + "/r.lst", reason)) << reason;
    CLorvaneDoc back;
    CRecordingHost readHost;
    ASSERT_EQ(ReadResultFile(back, dir.Path() + "/r.lst", readHost, reason), EReadOutcome::Read)
        << (readHost.m_arrMessages.empty() ? reason : readHost.m_arrMessages[0]);
    // The same count and the same text line by line: the reader refuses or cuts nothing.
    ASSERT_EQ(back.m_listing.Lines().Count(), doc.m_listing.Lines().Count());
    for (std::size_t i = 0; i < doc.m_listing.Lines().Count(); ++i)
        EXPECT_EQ(back.m_listing.Line(i), doc.m_listing.Line(i)) << i;
}

TEST(SaveResultFile, EmptyStoreGivesAnEmptyFile) {
    CTempDir dir;
    const std::string path = dir.Write("r.lst", "old listing\r\n");
    CLineStore store;
    std::string reason;
    ASSERT_TRUE(SaveResultFile(store, path, reason)) << reason;
    // An empty store replaces the old listing with an empty file.
    EXPECT_EQ(ReadFile(path), "");
}

// Shared with RecordingWrite and reset by the test before each save.
std::size_t g_nLargestWrite = 0;
std::size_t g_nWrites = 0;

ssize_t RecordingWrite(int fd, const void* buf, size_t count) {
    g_nLargestWrite = std::max(g_nLargestWrite, count);
    ++g_nWrites;
    return ::write(fd, buf, count);
}

// The listing goes to the file line by line through a small buffer: a long
// listing is never copied whole into memory beside the store.
TEST(SaveResultFile, StreamsALongListingInPieces) {
    CTempDir dir;
    CLineStore store;
    // Each line is 2047 characters plus CR LF, 2049 bytes, and 4000 of them make 8196000.
    const std::string line(2047, 'x');
    constexpr std::size_t kLines = 4000;
    for (std::size_t i = 0; i < kLines; ++i)
        ASSERT_TRUE(store.Append(line));
    CSysCallsOverride seam;
    SysCalls().Write = RecordingWrite;
    g_nLargestWrite = 0;
    g_nWrites = 0;
    std::string reason;
    ASSERT_TRUE(SaveResultFile(store, dir.Path() + "/big.lst", reason)) << reason;
    EXPECT_LE(g_nLargestWrite, 64u * 1024);
    // With no write above 65536 bytes, 8196000 bytes need at least 125 writes, the integer
    // quotient here.
    EXPECT_GE(g_nWrites, kLines * 2049 / (64 * 1024));
    EXPECT_EQ(std::filesystem::file_size(dir.Path() + "/big.lst"), kLines * 2049);
}

int g_nWritesLeft = 0;

// Lets g_nWritesLeft writes through, then fails that call and every later one with ENOSPC.
ssize_t DiskFullLater(int fd, const void* buf, size_t count) {
    if (g_nWritesLeft-- <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, buf, count);
}

TEST(SaveResultFile, FullDiskKeepsTheOldFileAndReportsWhy) {
    CTempDir dir;
    const std::string path = dir.Write("r.lst", "old listing\r\n");
    CLineStore store;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(store.Append(std::string(500, 'y')));
    CSysCallsOverride seam;
    SysCalls().Write = DiskFullLater;
    // The first three writes go through and the fourth fails, part of the way through the 502000
    // bytes.
    g_nWritesLeft = 3;
    SResultFileSave outcome;
    EXPECT_FALSE(SaveResultFile(store, path, outcome));
    EXPECT_EQ(outcome.strReason, std::strerror(ENOSPC));
    EXPECT_EQ(outcome.inPlace, EInPlaceReason::None);
    EXPECT_EQ(ReadFile(path), "old listing\r\n");
    // Only r.lst is left, so nothing written beside it remains.
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(SaveResultFile, CancelledSaveKeepsTheOldFile) {
    CTempDir dir;
    const std::string path = dir.Write("r.lst", "old listing\r\n");
    CLineStore store;
    ASSERT_TRUE(store.Append("line"));
    // Set before the call, so the save is cancelled before it can finish.
    volatile std::sig_atomic_t bCancel = 1;
    SResultFileSave outcome;
    EXPECT_FALSE(SaveResultFile(store, path, outcome, &bCancel));
    EXPECT_EQ(ReadFile(path), "old listing\r\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(SaveResultFile, TellsWhenTheFileWasRewrittenInPlace) {
    CTempDir dir;
    const std::string path = dir.Write("r.lst", "old listing\r\n");
    // A second name for the same file. A save that replaced the file would leave this name holding
    // the old text.
    std::filesystem::create_hard_link(path, dir.Path() + "/same.lst");
    CLineStore store;
    ASSERT_TRUE(store.Append("new"));
    SResultFileSave outcome;
    ASSERT_TRUE(SaveResultFile(store, path, outcome)) << outcome.strReason;
    EXPECT_EQ(outcome.inPlace, EInPlaceReason::HardLinks);
    EXPECT_EQ(ReadFile(dir.Path() + "/same.lst"), "new\r\n");
}

} // namespace
