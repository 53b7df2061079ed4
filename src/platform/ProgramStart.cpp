#include "platform/ProgramStart.h"

#include "platform/SysCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ProgramStartHook& Hook() {
    static ProgramStartHook hook;
    return hook;
}

// In the started process: sends `nError` up the pipe and ends. Only calls
// that are safe in a copy of a threaded process.
[[noreturn]] void ReportAndExit(int fd, int nError) {
    const char* p = reinterpret_cast<const char*>(&nError);
    std::size_t nLeft = sizeof nError;
    while (nLeft > 0) {
        const ssize_t n = ::write(fd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        nLeft -= static_cast<std::size_t>(n);
    }
    ::_exit(127);
}

} // namespace

void SetProgramStartHook(ProgramStartHook hook) {
    Hook() = std::move(hook);
}

int StartDetachedProgram(const std::vector<std::string>& argv) {
    if (Hook())
        return Hook()(argv);
    if (argv.empty())
        return EINVAL;
    // Everything the child needs is made before fork: after it only calls
    // that are safe in a copy of a threaded process are made.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The editor's process reports a failed exec through this pipe; a
    // successful one closes it unwritten (close-on-exec).
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) < 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int nError = errno;
        SysCalls().Close(fds[0]);
        SysCalls().Close(fds[1]);
        return nError;
    }
    if (child == 0) {
        // The middle process ends at once; the editor, its child, is then
        // adopted by the system and never becomes our zombie.
        ::close(fds[0]);
        ::setsid();
        const pid_t editor = ::fork();
        if (editor == 0) {
            ::execvp(args[0], args.data());
            ReportAndExit(fds[1], errno);
        }
        if (editor < 0)
            ReportAndExit(fds[1], errno);
        ::_exit(0);
    }
    SysCalls().Close(fds[1]);
    int status = 0;
    RetryOnInterrupt([&] { return ::waitpid(child, &status, 0); });
    // End of file: every writer is gone without a word, so the exec worked.
    int nError = 0;
    const ssize_t n =
        RetryOnInterrupt([&] { return SysCalls().Read(fds[0], &nError, sizeof nError); });
    SysCalls().Close(fds[0]);
    if (n == static_cast<ssize_t>(sizeof nError))
        return nError != 0 ? nError : ECHILD;
    return 0;
}
