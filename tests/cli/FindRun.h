// Runs lorvane-find in the test's own process, with the listing and the
// messages caught in temporary files.
#pragma once

#include "cli/FindCommand.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

struct SFindRun {
    int nExit = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWholeStream(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    return text;
}

// Runs lorvane-find with `args` in the folder `strCurrentDir`.
inline SFindRun RunFind(const std::vector<std::string>& args, const std::string& strCurrentDir) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    SFindRun run;
    run.nExit = RunFindCommand(args, strCurrentDir, out, err);
    run.out = ReadWholeStream(out);
    run.err = ReadWholeStream(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

// The lines of `text`, without their line feeds.
inline std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// `text` with every line feed preceded by a carriage return, as a result
// file holds a listing.
inline std::string WithCrLf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}
