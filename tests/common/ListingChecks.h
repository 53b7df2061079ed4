// What makes a listing well formed, checked line by line: the header, then
// file sections (a file line, its hit lines, a blank line), then the
// numbered failure lines under their heading, or one of the lines that end
// a run early. No line holds a line end, and no file or failure line holds
// a control byte, so no name can forge a line.
#pragma once

#include "search/ListingText.h"

#include <cctype>
#include <string>
#include <vector>

inline bool IsHitLine(const std::string& line) {
    std::size_t n = 0;
    while (n < line.size() && std::isdigit(static_cast<unsigned char>(line[n])))
        ++n;
    return n >= 5 && line.compare(n, 2, "  ") == 0;
}

inline bool HasControlByte(const std::string& text) {
    for (unsigned char c : text) {
        if ((c < 32 && c != '\t') || c == 127)
            return true;
    }
    return false;
}

// "" when `lines` (a whole listing of `nHeaderLines` header lines) is well
// formed; otherwise what is wrong and where. `paths` gets the real names
// of the files with sections and of those with failure lines, in order.
inline std::string ListingProblem(const std::vector<std::string>& lines, std::size_t nHeaderLines,
                                  std::vector<std::string>* pPaths = nullptr) {
    const std::string kFile = "     File --- ";
    const std::string kHeading = "Didn't find a match or had a problem with the following files:";
    const auto where = [&](std::size_t i, const char* what) {
        return std::string(what) + " at line " + std::to_string(i) + ": \"" +
               (i < lines.size() ? lines[i] : std::string("(end)")) + "\"";
    };
    if (lines.size() < nHeaderLines || lines.at(nHeaderLines - 1) != " ")
        return "no header";
    for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos)
            return "a line end inside \"" + line + "\"";
    }
    std::size_t i = nHeaderLines;
    while (i < lines.size() && lines[i].starts_with(kFile)) {
        if (HasControlByte(lines[i]))
            return where(i, "control byte in a file line");
        if (pPaths != nullptr)
            pPaths->push_back(UnescapeName(lines[i].substr(kFile.size())));
        if (++i >= lines.size() || !IsHitLine(lines[i]))
            return where(i, "file line without a hit line");
        while (i < lines.size() && IsHitLine(lines[i]))
            ++i;
        if (i >= lines.size() || lines[i] != " ")
            return where(i, "section without its blank line");
        ++i;
    }
    if (i == lines.size())
        return "";
    for (const char* end : {"No Files on List!!", "**** Lorvane Aborted! ****",
                            "     *** Find Operation Aborted by customer! ***"}) {
        if (lines[i] == end && i + 1 == lines.size())
            return "";
    }
    if (lines[i] != " " || i + 1 >= lines.size() || lines[i + 1] != kHeading)
        return where(i, "no failure heading");
    i += 2;
    for (int n = 1; i < lines.size() && lines[i] != " "; ++i, ++n) {
        const std::string number = "     " + std::to_string(n) + ") --- ";
        const std::size_t reason = lines[i].rfind(" ... ");
        if (!lines[i].starts_with(number) || reason == std::string::npos)
            return where(i, "failure line out of order");
        if (HasControlByte(lines[i]))
            return where(i, "control byte in a failure line");
        if (pPaths != nullptr)
            pPaths->push_back(UnescapeName(lines[i].substr(number.size(), reason - number.size())));
    }
    if (i + 1 != lines.size())
        return where(i, "lines after the failures");
    return "";
}
