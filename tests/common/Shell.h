// Running a peer program (git, grep, rg) in a shell from a test.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

// Runs `command` in a shell and returns its standard output, or nothing
// when it fails.
inline std::optional<std::string> Output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

// `path` quoted for the shell (a path without single quotes).
inline std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Whether `program` can be run.
inline bool HasProgram(const std::string& program) {
    return Output("command -v " + program + " >/dev/null 2>&1").has_value();
}
