// lorvane-find as a function, so tests can run it in-process.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The exit status of a run whose standard output was closed by its reader
// (128 + SIGPIPE). The program itself then ends through SIGPIPE, as other
// programs in a pipe do.
inline constexpr int kExitBrokenPipe = 141;

// Runs one search from `args` (without the program name) with `strCurrentDir`
// as the current directory, writing the listing to `out` and messages to
// `err`. Returns the exit status: 0 a line was listed, 1 none was, 2 refused
// command line or Lorvane or unwritable output, 130 interrupted,
// kExitBrokenPipe when `out` has no reader any more (no message), and
// 128 + the signal when a second Ctrl+C or SIGTERM stopped the writing of the
// listing (CConsoleSignals::TerminatingSignal; an output file is then left as it
// was).
int RunFindCommand(const std::vector<std::string>& args, const std::string& strCurrentDir,
                   std::FILE* out, std::FILE* err);
