// Ctrl+C, SIGTERM and a reader that goes away while lorvane-find writes its
// listing. Signals are raised from inside the write (through the system-call
// seam), so no test depends on timing.
#include "FindRun.h"

#include "cli/ConsoleHost.h"
#include "cli/ConsoleSignals.h"
#include "platform/SysCalls.h"

#include "TempDir.h"

#include "FileChecks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file whose listing is far larger than one piece of writing (and than a
// pipe's buffer): 30000 hit lines.
std::string WriteManyHits(const CTempDir& dir) {
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += "abc line " + std::to_string(i) + " of a listing that takes many writes\n";
    return dir.Write("input/many.txt", text);
}

// The signals raised at the first write calls, one per call (0: none).
std::vector<int> g_arrSignalsAtWrite;
std::size_t g_nWriteCalls = 0;

// Raises the next signal as the write starts; the write that the signal
// interrupts then fails with EINTR, as write(2) does when a handler ran
// before any byte went out, and the one after it is cut short.
ssize_t SignalledWrite(int fd, const void* buf, size_t count) {
    const std::size_t call = g_nWriteCalls++;
    if (call < g_arrSignalsAtWrite.size() && g_arrSignalsAtWrite[call] != 0) {
        std::raise(g_arrSignalsAtWrite[call]);
        errno = EINTR;
        return -1;
    }
    if (call == g_arrSignalsAtWrite.size() && count > 1)
        count /= 2;
    return ::write(fd, buf, count);
}

class SignalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CConsoleSignals::InstallInterruptHandler();
        CConsoleSignals::ClearInterrupt();
        m_strInput = WriteManyHits(m_dir);
        m_strIni = "--ini=" + m_dir.Path() + "/none.ini";
    }
    void TearDown() override {
        CConsoleSignals::ClearInterrupt();
        for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
            std::signal(nSignal, SIG_DFL);
    }

    // Runs with `signals` raised at the first writes of the listing.
    // With `bNamedTemporary` the file system has no unnamed temporary files,
    // so the listing goes to a named one first.
    SFindRun RunSignalled(const std::vector<std::string>& args, std::vector<int> signals,
                          bool bNamedTemporary = false) {
        CSysCallsOverride seam;
        g_arrSignalsAtWrite = std::move(signals);
        g_nWriteCalls = 0;
        SysCalls().Write = SignalledWrite;
        if (bNamedTemporary)
            SysCalls().Open = [](const char* path, int flags, mode_t mode) {
                if ((flags & O_TMPFILE) == O_TMPFILE) {
                    errno = EOPNOTSUPP;
                    return -1;
                }
                return ::open(path, flags, mode);
            };
        return RunFind(args, m_dir.Path());
    }

    CTempDir m_dir;
    std::string m_strInput;
    std::string m_strIni;
};

TEST_F(SignalsTest, CtrlCWhileTheListingGoesToStdoutWritesAllOfItAndExitsWith130) {
    const SFindRun whole = RunFind({m_strIni, "abc", m_strInput}, m_dir.Path());
    ASSERT_EQ(whole.nExit, 0);
    ASSERT_GT(whole.out.size(), 1u << 20);

    const SFindRun run = RunSignalled({m_strIni, "abc", m_strInput}, {SIGINT});
    EXPECT_EQ(run.nExit, 130);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.size(), whole.out.size());
    EXPECT_TRUE(run.out == whole.out);
    EXPECT_GT(g_nWriteCalls, 10u);
}

TEST_F(SignalsTest, CtrlCWhileTheOutputFileIsWrittenWritesAllOfItAndExitsWith130) {
    const std::string whole = WithCrLf(RunFind({m_strIni, "abc", m_strInput}, m_dir.Path()).out);
    const std::string target = m_dir.Write("out/listing.lst", "old\r\n");

    const SFindRun run = RunSignalled({m_strIni, "-o", target, "abc", m_strInput}, {SIGINT});
    EXPECT_EQ(run.nExit, 130);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadFile(target) == whole);
    EXPECT_EQ(Entries(m_dir.Path() + "/out"), std::set<std::string>{"listing.lst"});
}

// SIGTERM, or a second Ctrl+C, while the output file is written: the write
// stops, the temporary file goes, the old file stays, and the program ends
// by that signal (the status 128 + the signal here, in-process).
TEST_F(SignalsTest, EndingSignalWhileTheOutputFileIsWrittenKeepsTheOldFile) {
    struct {
        const char* name;
        std::vector<int> signals;
        int nExit;
    } cases[] = {
        {"SIGTERM", {SIGTERM}, 128 + SIGTERM},
        {"second Ctrl+C", {SIGINT, SIGINT}, 128 + SIGINT},
        {"SIGTERM after Ctrl+C", {SIGINT, 0, SIGTERM}, 128 + SIGTERM},
        {"SIGHUP", {SIGHUP}, 128 + SIGHUP},
        {"SIGQUIT", {0, SIGQUIT}, 128 + SIGQUIT},
        {"SIGPIPE", {SIGPIPE}, 128 + SIGPIPE},
    };
    for (const auto& c : cases)
        for (bool bNamed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bNamed ? ", named temporary file" : ""));
            CConsoleSignals::ClearInterrupt();
            const std::string target = m_dir.Write("out/listing.lst", "old\r\n");
            const SFindRun run =
                RunSignalled({m_strIni, "-o", target, "abc", m_strInput}, c.signals, bNamed);
            EXPECT_EQ(run.nExit, c.nExit);
            EXPECT_EQ(CConsoleSignals::TerminatingSignal(), c.signals.back());
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(ReadFile(target), "old\r\n");
            EXPECT_EQ(Entries(m_dir.Path() + "/out"), std::set<std::string>{"listing.lst"});
        }
}

TEST_F(SignalsTest, SigtermWhileTheListingGoesToStdoutStopsTheWriting) {
    const SFindRun run = RunSignalled({m_strIni, "abc", m_strInput}, {0, SIGTERM});
    EXPECT_EQ(run.nExit, 128 + SIGTERM);
    EXPECT_EQ(run.err, "");
    EXPECT_LT(run.out.size(), 1u << 20);
}

// ------------------------------------------------------------ closed pipe

// Runs lorvane-find in-process with SIGPIPE ignored and a pipe as its
// output whose reader has gone.
SFindRun RunIntoClosedPipeInProcess(const std::vector<std::string>& args,
                                    const std::string& strCurrentDir) {
    SFindRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    ::close(fds[0]);
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::FILE* out = ::fdopen(fds[1], "w");
    std::FILE* err = std::tmpfile();
    run.nExit = RunFindCommand(args, strCurrentDir, out, err);
    std::fclose(out);
    std::signal(SIGPIPE, previous);
    run.err = ReadWholeStream(err);
    std::fclose(err);
    return run;
}

TEST(ClosedPipe, InProcessRunReportsTheBrokenPipeWithoutAMessage) {
    CTempDir dir;
    const std::string input = WriteManyHits(dir);
    const SFindRun run =
        RunIntoClosedPipeInProcess({"--ini=" + dir.Path() + "/none.ini", "abc", input}, dir.Path());
    EXPECT_EQ(run.nExit, kExitBrokenPipe);
    EXPECT_EQ(run.err, "");
}

// ------------------------------------------------------------ a pipe as output

int g_nPipeReadEnd = -1;
int g_nOpens = 0;
std::string g_strSeenAtThirdFile;

// Counts the files the run opens; at the third, takes what the pipe holds.
void CountOpen(const char* path) {
    if (std::string(path).ends_with(".txt") && ++g_nOpens == 3 && g_nPipeReadEnd >= 0) {
        char buf[1 << 16];
        const ssize_t got = ::read(g_nPipeReadEnd, buf, sizeof buf);
        g_strSeenAtThirdFile.assign(buf, got > 0 ? static_cast<std::size_t>(got) : 0);
    }
}

void WatchOpens() {
    SysCalls().Open = [](const char* path, int flags, mode_t mode) {
        CountOpen(path);
        return ::open(path, flags, mode);
    };
    SysCalls().OpenAt = [](int dirFd, const char* name, int flags, mode_t mode) {
        CountOpen(name);
        return ::openat(dirFd, name, flags, mode);
    };
}

// A reader of the output sees the first file's hits while the run is still
// at the third file, not only once it has ended, in every format.
TEST(PipeOutput, LinesReachTheReaderWhileTheRunGoesOn) {
    CTempDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(
            dir.Write("f" + std::to_string(i) + ".txt", "abc " + std::to_string(i) + "\n"));
    const struct {
        const char* format;
        std::string first; // the first file's hit as the format writes it
        std::string last;
    } cases[] = {
        {"--format=listing", "     File --- " + files[0] + "\n00001  abc 0\n", "00001  abc 3\n \n"},
        {"--format=grep", files[0] + ":1:abc 0\n", files[3] + ":1:abc 3\n"},
        {"--format=vimgrep", files[0] + ":1:1:abc 0\n", files[3] + ":1:1:abc 3\n"},
        {"--format=json", "{\"type\":\"match\",\"data\":{\"path\":{\"text\":\"" + files[0] + "\"}",
         "\"type\":\"summary\"}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<std::string> args = {
            "--ini=" + dir.Path() + "/none.ini", "-q", "-j", "1", c.format, "abc"};
        args.insert(args.end(), files.begin(), files.end());
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
        g_nPipeReadEnd = fds[0];
        g_nOpens = 0;
        g_strSeenAtThirdFile.clear();
        std::FILE* out = ::fdopen(fds[1], "w");
        std::FILE* err = std::tmpfile();
        int nExit = -1;
        {
            CSysCallsOverride seam;
            WatchOpens();
            nExit = RunFindCommand(args, dir.Path(), out, err);
        }
        std::fclose(out);
        char rest[1 << 16];
        const ssize_t got = ::read(fds[0], rest, sizeof rest);
        ::close(fds[0]);
        g_nPipeReadEnd = -1;
        EXPECT_EQ(nExit, 0);
        EXPECT_EQ(ReadWholeStream(err), "");
        std::fclose(err);
        EXPECT_NE(g_strSeenAtThirdFile.find(c.first), std::string::npos) << g_strSeenAtThirdFile;
        const std::string whole = g_strSeenAtThirdFile + std::string(rest, got > 0 ? got : 0);
        EXPECT_NE(whole.find(c.last), std::string::npos) << whole;
    }
}

// With SIGPIPE ignored, a reader that has gone away ends the run early: the
// files after the first write are not searched.
TEST(PipeOutput, ClosedPipeEndsTheRunEarly) {
    CTempDir dir;
    std::vector<std::string> args = {"--ini=" + dir.Path() + "/none.ini", "-q", "-j", "1", "abc"};
    for (int i = 0; i < 50; ++i)
        args.push_back(dir.Write("f" + std::to_string(i) + ".txt", "abc\n"));
    g_nOpens = 0;
    SFindRun run;
    {
        CSysCallsOverride seam;
        WatchOpens();
        run = RunIntoClosedPipeInProcess(args, dir.Path());
    }
    EXPECT_EQ(run.nExit, kExitBrokenPipe);
    EXPECT_EQ(run.err, "");
    EXPECT_LT(g_nOpens, 5);
}

struct SPipeOutcome {
    int nStatus = 0;
    std::string err;
};

// Runs the program with its standard output a pipe whose reader takes a few
// bytes and closes it, as `lorvane-find ... | head -1` does.
SPipeOutcome RunIntoClosedPipe(const std::vector<std::string>& args, const std::string& errFile,
                               bool bIgnoreSigpipe) {
    SPipeOutcome outcome;
    int fds[2];
    if (::pipe(fds) != 0)
        return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    std::string program = LORVANE_FIND_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // An ignored signal stays ignored in the program started: some callers
    // start programs so.
    auto previous = std::signal(SIGPIPE, bIgnoreSigpipe ? SIG_IGN : SIG_DFL);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    std::signal(SIGPIPE, previous);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc == 0) {
        char first[100];
        [[maybe_unused]] ssize_t got = ::read(fds[0], first, sizeof first);
        ::close(fds[0]);
        ::waitpid(pid, &outcome.nStatus, 0);
    } else {
        ::close(fds[0]);
    }
    outcome.err = ReadFile(errFile);
    return outcome;
}

TEST(ClosedPipe, ProgramEndsAsAProgramKilledBySigpipeWithAtMostOneLineOnStderr) {
    CTempDir dir;
    const std::string input = WriteManyHits(dir);
    for (bool bIgnore : {false, true}) {
        SCOPED_TRACE(bIgnore ? "SIGPIPE ignored by the caller" : "SIGPIPE as usual");
        SPipeOutcome outcome =
            RunIntoClosedPipe({"-q", "--ini=" + dir.Path() + "/none.ini", "abc", input},
                              dir.Path() + "/err.txt", bIgnore);
        const bool bKilledBySigpipe =
            WIFSIGNALED(outcome.nStatus) && WTERMSIG(outcome.nStatus) == SIGPIPE;
        const bool bExit141 = WIFEXITED(outcome.nStatus) && WEXITSTATUS(outcome.nStatus) == 141;
        EXPECT_TRUE(bKilledBySigpipe || bExit141) << "status " << outcome.nStatus;
        const auto lines = std::count(outcome.err.begin(), outcome.err.end(), '\n');
        EXPECT_LE(lines, 1) << outcome.err;
    }
}

} // namespace
