// Faults of the system while a result file is read or saved: reads cut
// short and interrupted, pieces of any size, a read error part of the way
// through, and a full disk or an I/O error at every write of a save.
#include "display/ResultFile.h"
#include "display/ResultFileReader.h"

#include "FileChecks.h"
#include "RecordingHost.h"
#include "SysCallFaults.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace std::string_literals;

namespace {

// What one read of a result file left behind: the outcome, the stored lines, the messages shown,
// the reason given when the file could not be read, and whether the wait cursor was still on.
struct SRead {
    EReadOutcome eOutcome;
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    std::string reason;
    bool bWaitCursor;
};

// Each call reads into a fresh document and host, so no line or message from an earlier read can
// carry over into the comparison.
SRead ReadBack(const std::string& path) {
    CLorvaneDoc doc;
    CRecordingHost host;
    SRead read;
    read.eOutcome = ReadResultFile(doc, path, host, read.reason);
    for (std::size_t i = 0; i < doc.m_listing.Lines().Count(); ++i)
        read.lines.emplace_back(doc.m_listing.Line(i));
    read.messages = host.m_arrMessages;
    read.bWaitCursor = host.m_bWaitCursor;
    return read;
}

// A listing with a long first line, CR LF and LF lines, an empty line, a
// NUL byte and a last line without its line end.
std::string Listing() {
    std::string text =
        std::string(40, ' ') + "** Lorvane for Linux **" + std::string(300, '=') + "\r\n";
    for (int i = 0; i < 700; ++i)
        text += "00" + std::to_string(1000 + i) + "  text of line " + std::to_string(i) +
                (i % 3 == 0 ? "\n" : "\r\n");
    // A NUL byte ends its line's text past the first 64 KiB (before them it
    // makes the file no listing).
    for (int i = 0; i < 70; ++i)
        text += std::string(1000, 'f') + "\r\n";
    // The s suffix keeps the NUL inside the string. The 70 lines of 1002 bytes above put it well
    // past the first 65536 bytes.
    text += "\r\nwith a NUL\0 after it\r\n"s;
    return text + "last line without an end";
}

class ResultFileFaultTest : public ::testing::Test {
  protected:
    void TearDown() override { SetResultReadPieceBytes(0); }
    CTempDir m_dir;
};

TEST_F(ResultFileFaultTest, PiecesOfAnySizeAndChoppyReadsReadTheSameLines) {
    const std::string path = m_dir.Write("r.lst", Listing());
    const SRead whole = ReadBack(path);
    ASSERT_EQ(whole.eOutcome, EReadOutcome::Read);
    // 773 lines: the header, 700 numbered lines, 70 lines of f, "with a NUL" and the last line.
    // The empty line between them is skipped.
    ASSERT_EQ(whole.lines.size(), 773u);
    ASSERT_EQ(whole.lines[771], "with a NUL");
    // 40 blanks, the 23-character title and 300 signs give 363. Pieces of 363, 364 and 365 bytes,
    // below, end just before, inside and just after the header's CR LF.
    ASSERT_EQ(whole.lines[0].size(), 363u);
    for (std::size_t nPiece : {1u, 2u, 3u, 100u, 363u, 364u, 365u, 8192u}) {
        for (std::size_t nMaxRead : {0u, 1u, 5u}) {
            SetResultReadPieceBytes(nPiece);
            CSysCallsOverride seam;
            // A read limit of 0 leaves the system calls alone, so only the pieces are tested.
            // Otherwise the empty name makes every descriptor faulty, so every other read of the
            // file is interrupted and the rest are cut to nMaxRead bytes.
            if (nMaxRead > 0) {
                faults::SingleOut("");
                faults::InterruptAndShortenReads(nMaxRead);
            }
            const SRead read = ReadBack(path);
            EXPECT_EQ(read.eOutcome, EReadOutcome::Read) << nPiece << "/" << nMaxRead;
            EXPECT_EQ(read.lines, whole.lines)
                << "pieces of " << nPiece << ", reads of " << nMaxRead;
        }
    }
}

TEST_F(ResultFileFaultTest, RefusalsAreTheSameWhateverThePieces) {
    struct SCase {
        std::string content;
        std::string message;
    } cases[] = {
        {std::string(kMaxResultLineBytes + 900, 'x') + "\nabc\n",
         ":\n contains lines longer than " + std::to_string(kMaxResultLineBytes) +
             " characters\nwhich is this application's max!\n"},
        {std::string(kMaxResultLineBytes, 'x') + "\nabc\n",
         ":\ncontains lines longer than " + std::to_string(kMaxResultLineBytes) +
             " characters\nwhich is this application's max!\n"},
        {"abc\n" + std::string(kMaxResultLineBytes + 900, 'x') + "\n",
         ":\ncontains lines longer than " + std::to_string(kMaxResultLineBytes) +
             " characters\nwhich is this application's max!\n"},
        {std::string(5000, 'x') + std::string(1, '\0') + "\n", ":\nis NOT a text file!\n"},
        {std::string(5000, 'x'), ":\nis NOT a text file!\n"},
    };
    for (const SCase& c : cases) {
        const std::string path = m_dir.Write("r.lst", c.content);
        // Piece size 0, the value TearDown sets back, is checked beside the small and large sizes.
        for (std::size_t nPiece : {1u, 7u, 4096u, 0u}) {
            SetResultReadPieceBytes(nPiece);
            const SRead read = ReadBack(path);
            EXPECT_EQ(read.eOutcome, EReadOutcome::Refused) << nPiece;
            EXPECT_TRUE(read.lines.empty());
            EXPECT_EQ(read.messages, std::vector<std::string>{"File " + path + c.message})
                << nPiece;
        }
    }
}

TEST_F(ResultFileFaultTest, ReadErrorPartOfTheWayLeavesNothingAndSaysWhy) {
    const std::string path = m_dir.Write("r.lst", Listing());
    // The read error comes at once, after one byte, or after four or eight pieces of 1000 bytes.
    // Only r.lst fails, and any lines stored before the error must be gone.
    for (long long nBefore : {0LL, 1LL, 4000LL, 8000LL}) {
        SetResultReadPieceBytes(1000);
        CSysCallsOverride seam;
        faults::SingleOut("r.lst");
        faults::FailReadAfter(nBefore, EIO);
        const SRead read = ReadBack(path);
        EXPECT_EQ(read.eOutcome, EReadOutcome::CannotOpen) << nBefore;
        EXPECT_EQ(read.reason, std::strerror(EIO));
        EXPECT_TRUE(read.lines.empty());
        // The failure is reported through the reason alone, with no message shown.
        EXPECT_TRUE(read.messages.empty());
        EXPECT_FALSE(read.bWaitCursor);
    }
}

TEST_F(ResultFileFaultTest, FullDiskOrIoErrorAtEveryWriteOfASaveKeepsTheOldFile) {
    CLineStore store;
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(store.Append("00" + std::to_string(1000 + i) + "  " + std::string(200, 'y')));
    const std::string path = m_dir.Write("r.lst", "old listing\r\n");
    // Taken before the probe exists. The probe is unlinked again, so any file a failed save leaves
    // behind shows as a difference.
    const std::set<std::string> before = Entries(m_dir.Path());
    int nWrites = 0;
    {
        const std::string probe = m_dir.Write("probe.lst", "");
        CSysCallsOverride seam;
        // A save that succeeds tells how many writes there are to fail in turn.
        faults::CountWrites();
        SResultFileSave outcome;
        ASSERT_TRUE(SaveResultFile(store, probe, outcome));
        nWrites = faults::g_nWrites;
        ASSERT_EQ(::unlink(probe.c_str()), 0);
    }
    ASSERT_GT(nWrites, 2);
    for (int nErrno : {ENOSPC, EIO}) {
        // Write k and every write after it fail, for each k a full save makes, so every point of
        // the save is hit.
        for (int k = 0; k < nWrites; ++k) {
            CSysCallsOverride seam;
            faults::FailWriteFrom(k, nErrno);
            SResultFileSave outcome;
            EXPECT_FALSE(SaveResultFile(store, path, outcome)) << k;
            EXPECT_EQ(outcome.strReason, std::strerror(nErrno)) << k;
            EXPECT_EQ(ReadFile(path), "old listing\r\n") << k;
            EXPECT_EQ(Entries(m_dir.Path()), before) << k;
        }
    }
}

} // namespace
