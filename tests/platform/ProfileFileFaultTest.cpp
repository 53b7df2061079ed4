// Faults of the system while the settings file is read or written: reads
// cut short and interrupted, a read error, and a full disk or an I/O error
// at every write.
#include "platform/ProfileFile.h"

#include "FileChecks.h"
#include "SysCallFaults.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a settings file of several kilobytes holding 400 filter keys, so short reads and write
// faults land in many places; Filter400 sits at the very end.
std::string Settings() {
    std::string text = "[Preferences]\r\nEditor=vim +%l %f\r\nExpandTab=8\r\n\r\n[Filters]\r\n";
    for (int i = 1; i <= 400; ++i)
        text += "Filter" + std::to_string(i) + "=Files " + std::to_string(i) + "|*." +
                std::to_string(i) + "\r\n";
    return text;
}

TEST(ProfileFileFaults, ChoppyReadsReadTheSameValues) {
    CTempDir dir;
    const std::string path = dir.Write("lorvane.ini", Settings());
    // Each read is capped at 1, 3 or 4096 bytes and interrupted, so the reader has to keep reading
    // until end of file to find the same values.
    for (std::size_t nMaxRead : {1u, 3u, 4096u}) {
        CSysCallsOverride seam;
        faults::SingleOut("");
        faults::InterruptAndShortenReads(nMaxRead);
        EXPECT_EQ(GetPrivateProfileStringA("Preferences", "Editor", "", path), "vim +%l %f");
        const CProfileReader reader(path);
        EXPECT_EQ(reader.GetInt("Preferences", "ExpandTab", 4), 8);
        EXPECT_EQ(reader.GetString("Filters", "Filter400", ""), "Files 400|*.400");
    }
}

TEST(ProfileFileFaults, ReadErrorGivesDefaultsAndTheFileIsNotReplaced) {
    CTempDir dir;
    const std::string path = dir.Write("lorvane.ini", Settings());
    // The read fails with EIO at once or after 100 bytes; either way the getters give their
    // defaults and the batch write is refused with that reason.
    for (long long nBefore : {0LL, 100LL}) {
        CSysCallsOverride seam;
        faults::SingleOut("lorvane.ini");
        faults::FailReadAfter(nBefore, EIO);
        EXPECT_EQ(GetPrivateProfileStringA("Preferences", "Editor", "def", path), "def");
        EXPECT_EQ(CProfileReader(path).GetInt("Preferences", "ExpandTab", 4), 4);
        const SProfileEdit edit{"Preferences", "ExpandTab", "2"};
        std::string reason;
        EXPECT_FALSE(WritePrivateProfileStrings(path, std::span(&edit, 1), &reason));
        EXPECT_EQ(reason, "the file cannot be read");
    }
    EXPECT_EQ(ReadFile(path), Settings());
}

TEST(ProfileFileFaults, FullDiskOrIoErrorAtEveryWriteKeepsTheOldFileAndSaysWhy) {
    CTempDir dir;
    const std::string path = dir.Write("lorvane.ini", Settings());
    const std::set<std::string> before = Entries(dir.Path());
    const std::vector<SProfileEdit> edits = {{"Preferences", "Editor", "emacs +%l %f"},
                                             {"Filters", "Filter401", "More|*.more"},
                                             {"Settings", "New", "1"}};
    // A first run on a separate copy counts the write calls a successful batch makes; that count
    // bounds the fault loop, so each write call gets its turn to fail.
    int nWrites = 0;
    {
        const std::string probe = dir.Write("probe.ini", Settings());
        CSysCallsOverride seam;
        faults::CountWrites();
        ASSERT_TRUE(WritePrivateProfileStrings(probe, edits));
        nWrites = faults::g_nWrites;
        ASSERT_EQ(::unlink(probe.c_str()), 0);
    }
    ASSERT_GT(nWrites, 0);
    for (int nErrno : {ENOSPC, EIO}) {
        for (int k = 0; k < nWrites; ++k) {
            CSysCallsOverride seam;
            // Write call k and every later one fail, and the failure must be reported with the
            // system's text for the errno, while the old file keeps its bytes and no stray entry
            // appears in the folder.
            faults::FailWriteFrom(k, nErrno);
            std::string reason;
            EXPECT_FALSE(WritePrivateProfileStrings(path, edits, &reason)) << k;
            EXPECT_EQ(reason, std::strerror(nErrno)) << k;
            EXPECT_FALSE(
                WritePrivateProfileStringA("Preferences", "ExpandTab", std::string_view("3"), path))
                << k;
            EXPECT_EQ(ReadFile(path), Settings()) << k;
            EXPECT_EQ(Entries(dir.Path()), before) << k;
        }
    }
}

} // namespace
