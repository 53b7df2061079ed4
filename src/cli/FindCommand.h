// lorvane-find as a function, so tests can run it in-process.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs one search from `args` (without the program name) with `strCurrentDir`
// as the current directory, writing the listing to `out` and messages to
// `err`. Returns the exit status: 0 a line was listed, 1 none was, 2 refused
// command line or Lorvane or unwritable output, 130 interrupted.
int RunFindCommand(const std::vector<std::string>& args, const std::string& strCurrentDir,
                   std::FILE* out, std::FILE* err);
