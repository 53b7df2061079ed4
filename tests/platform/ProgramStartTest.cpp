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
    const std::string script = dir.Write(
        "editor.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" " +
                         record + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string path = dir.Path() + "/a b;$(touch " + dir.Path() + "/pwned)'\"`x`";
    ASSERT_TRUE(StartDetachedProgram({script, "+42", path}));
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "+42\n" + path + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pwned"));
}

TEST(StartDetachedProgram, AHookSeesTheWordsInstead) {
    std::vector<std::string> seen;
    SetProgramStartHook([&](const std::vector<std::string>& argv) {
        seen = argv;
        return true;
    });
    EXPECT_TRUE(StartDetachedProgram({"ed", "/x"}));
    SetProgramStartHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"ed", "/x"}));
    EXPECT_FALSE(StartDetachedProgram({}));
}

} // namespace
