/*
 * Tests StartDetachedProgram in three ways: a real start through a small shell script that records
 * its arguments, the error numbers returned for programs that cannot run, and a hook that takes
 * the place of the start. The first test polls for the record file because the start returns
 * before the program runs. The hook test passes nullptr at its end so that the hook does not reach
 * later tests.
 */
#include "platform/ProgramStart.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The started program writes its arguments, one a line, into a file; the
// test waits for the file (the start does not wait for the program).
TEST(StartDetachedProgram, PassesEachWordAsOneArgumentWithoutAShell) {
    CTempDir dir;
    const std::string record = dir.Path() + "/record";
    // The script prints each of "$@" on its own line into "$0.tmp" and then moves that file onto
    // the record, so the record only appears once it is complete.
    const std::string script = dir.Write(
        "editor.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" " +
                         record + "\n");
    // owner_all (0700) makes the script executable; without it the start would fail with EACCES,
    // like the plain file in the next test.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The path holds a space, a semicolon, a command substitution, both kinds of quote and
    // backticks. If a shell read it, the words would split or a file "pwned" would appear, and the
    // checks below look for both.
    const std::string path = dir.Path() + "/a b;$(touch " + dir.Path() + "/pwned)'\"`x`";
    ASSERT_EQ(StartDetachedProgram({script, "+42", path}), 0);
    // Waits at most 500 × 10 ms, which is 5 seconds, for the record to appear.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "+42\n" + path + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pwned"));
}

// A program that cannot be executed was reported as started: the failure
// happened in the started process, unseen.
TEST(StartDetachedProgram, SaysWhyAProgramCouldNotBeStarted) {
    CTempDir dir;
    const std::string plain = dir.Write("not-executable", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read);
    struct SCase {
        std::string strProgram;
        int nError;
    };
    // A missing absolute path and a name not found on the search path both give ENOENT; a file
    // without execute permission and a folder both give EACCES.
    for (const SCase& c :
         {SCase{dir.Path() + "/missing", ENOENT}, SCase{"lorvane-no-such-program-in-path", ENOENT},
          SCase{plain, EACCES}, SCase{dir.Path(), EACCES}})
        EXPECT_EQ(StartDetachedProgram({c.strProgram, "/x"}), c.nError) << c.strProgram;
    EXPECT_EQ(StartDetachedProgram({}), EINVAL);
}

TEST(StartDetachedProgram, AHookSeesTheWordsAndGivesTheOutcome) {
    std::vector<std::string> seen;
    int nOutcome = 0;
    SetProgramStartHook([&](const std::vector<std::string>& argv) {
        seen = argv;
        return nOutcome;
    });
    EXPECT_EQ(StartDetachedProgram({"ed", "/x"}), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"ed", "/x"}));
    nOutcome = ENOENT;
    // The hook reads nOutcome through the reference on every call, so changing it changes the next
    // result.
    EXPECT_EQ(StartDetachedProgram({"ed", "/y"}), ENOENT);
    SetProgramStartHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"ed", "/y"}));
}

} // namespace
