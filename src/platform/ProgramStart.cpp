#include "platform/ProgramStart.h"

#include "platform/SysCalls.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ProgramStartHook& Hook() {
    static ProgramStartHook hook;
    return hook;
}

} // namespace

void SetProgramStartHook(ProgramStartHook hook) {
    Hook() = std::move(hook);
}

bool StartDetachedProgram(const std::vector<std::string>& argv) {
    if (Hook())
        return Hook()(argv);
    if (argv.empty())
        return false;
    // Everything the child needs is made before fork: after it only calls
    // that are safe in a copy of a threaded process are made.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The middle process ends at once; the editor, its child, is then
        // adopted by the system and never becomes our zombie.
        ::setsid();
        if (::fork() == 0) {
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    RetryOnInterrupt([&] { return ::waitpid(child, &status, 0); });
    return true;
}
