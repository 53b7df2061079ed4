// Starting another program (the user's editor) without waiting for it and
// without a shell: the words go to it as its arguments, byte for byte.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Starts `argv[0]` (looked up in PATH when it holds no "/") with `argv` as
// its arguments, in a session of its own, so it outlives this program and
// leaves no zombie behind. Returns false when no process could be made; a
// program that is missing fails in the started process, unseen. Does not
// pump events.
bool StartDetachedProgram(const std::vector<std::string>& argv);

// With a hook set, StartDetachedProgram calls it instead (tests record the
// arguments).
using ProgramStartHook = std::function<bool(const std::vector<std::string>& argv)>;
void SetProgramStartHook(ProgramStartHook hook);
