// Memory running out during a run: the listing the run has is still written,
// to standard output or to the output file, and the exit status says 2.
#include "AllocationLimit.h"
#include "FindRun.h"

#include "TempDir.h"

#include "FileChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OutOfMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Enough hits that the listing needs more than its first block.
        std::string text;
        for (int i = 0; i < 20000; ++i)
            text += "abc " + std::string(60, 'x') + "\n";
        m_strInput = m_dir.Write("many.txt", text);
        m_strIni = "--ini=" + m_dir.Path() + "/none.ini";
    }

    CTempDir m_dir;
    std::string m_strInput;
    std::string m_strIni;
};

TEST_F(OutOfMemoryTest, ListingIsWrittenAfterMemoryRanOut) {
    for (bool bOutputFile : {false, true}) {
        SCOPED_TRACE(bOutputFile ? "-o FILE" : "stdout");
        const std::string target = m_dir.Path() + "/out.lst";
        std::vector<std::string> args = {m_strIni, "-j", "1", "-q", "abc", m_strInput};
        if (bOutputFile)
            args.insert(args.begin(), {"-o", target});
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        SFindRun run;
        {
            // The listing's first block is the one large allocation granted.
            CAllocationLimit limit(1);
            run.nExit = RunFindCommand(args, m_dir.Path(), out, err);
        }
        EXPECT_GT(CAllocationLimit::Refused(), 0u);
        run.out = ReadWholeStream(out);
        run.err = ReadWholeStream(err);
        std::fclose(out);
        std::fclose(err);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_NE(run.err.find("Memory Limit Reached!"), std::string::npos) << run.err;
        const std::string listing = bOutputFile ? ReadFile(target) : run.out;
        EXPECT_EQ(listing.rfind(std::string(40, ' ') + "** Lorvane for Linux **", 0), 0u);
        EXPECT_NE(listing.find("00001  abc"), std::string::npos);
        EXPECT_GT(listing.size(), 64u * 1024u) << "the listing the run had is written whole";
        if (bOutputFile) {
            EXPECT_EQ(run.out, "");
        }
    }
}

} // namespace
