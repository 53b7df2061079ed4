// lorvane-find given names that look like options or listing lines, and
// walking a folder of them: every file is searched and the listing stays
// well formed.
#include "FindRun.h"
#include "ListingChecks.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Splits the text at each line feed and drops the feed, so "a\nb\n" gives {"a", "b"} and pos ends
// at 4, the text's size; any text after the last feed is left out of the result and fails the
// expectation below.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (std::size_t lf; (lf = text.find('\n', pos)) != std::string::npos; pos = lf + 1)
        lines.push_back(text.substr(pos, lf - pos));
    EXPECT_EQ(pos, text.size()) << "a listing ends with a line feed";
    return lines;
}

TEST(HostileNames, FileArgumentsAndTheWalkListEveryOddlyNamedFileOnce) {
    CTempDir dir(CTempDir::FastFolder());
    // Some names look like options ("-rf.txt", "--help.txt", "-", "-d"), one holds a line feed,
    // one an invalid UTF-8 byte, and two begin like listing lines.
    const std::vector<std::string> names = {"-rf.txt",      "--help.txt",       "-",
                                            "-d",           "line\nfeed.txt",   "\xff bad utf8.txt",
                                            "00001  x.txt", " ...  ) --- y.txt"};
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back(dir.Write(name, "abc\n"));
    // Every name after "--" is a file argument, even one that begins with a dash.
    std::vector<std::string> args = {"-q", "--", "abc"};
    args.insert(args.end(), names.begin(), names.end());
    // The second command walks the folder "." instead of naming the files, and it must find the
    // same set of files.
    for (const auto& command : {args, std::vector<std::string>{"-q", "-s", "-d", ".", "abc"}}) {
        const SFindRun run = RunFind(command, dir.Path());
        EXPECT_EQ(run.nExit, 0) << run.err;
        std::vector<std::string> paths;
        EXPECT_EQ(ListingProblem(Lines(run.out), 5, &paths), "");
        // Both sides are sorted because the order of the listing is not what is checked.
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> expected = files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(paths, expected);
    }
}

} // namespace
