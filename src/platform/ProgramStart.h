// Starting another program (the user's editor) without waiting for it and
// without a shell: the words go to it as its arguments, byte for byte.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Starts `argv[0]` (looked up in PATH when it holds no "/") with `argv` as
// its arguments, in a session of its own, so it outlives this program and
// leaves no zombie behind. Returns 0 once the program runs, else the errno
// of the failure: no process could be made (EAGAIN, ENOMEM), or the program
// could not be executed (ENOENT for one that does not exist, EACCES for one
// that may not be run, ...); EINVAL for an empty `argv`. Waits only until
// the program has been executed (or has failed to be), never for it to end.
// Does not pump events.
int StartDetachedProgram(const std::vector<std::string>& argv);

// With a hook set, StartDetachedProgram calls it instead and returns what it
// returns (tests record the arguments and may report a failure).
using ProgramStartHook = std::function<int(const std::vector<std::string>& argv)>;
void SetProgramStartHook(ProgramStartHook hook);
