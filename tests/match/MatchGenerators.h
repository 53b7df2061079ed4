// Generated texts and the helpers the matcher tests share to compare a fast
// matcher's transcript with its reference's.
#pragma once

#include "match/ScanDriver.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

inline bool Chance(std::mt19937& rng, int nPercent) {
    return std::uniform_int_distribution<int>(0, 99)(rng) < nPercent;
}

inline std::size_t Pick(std::mt19937& rng, std::size_t nCount) {
    return std::uniform_int_distribution<std::size_t>(0, nCount - 1)(rng);
}

inline std::string RandomBytes(std::mt19937& rng, const std::string& alphabet, std::size_t length) {
    std::string text(length, '\0');
    for (char& c : text)
        c = alphabet[Pick(rng, alphabet.size())];
    return text;
}

// A small alphabet of letters, blanks and line ends, sometimes with a NUL,
// a few more line feeds (empty lines) or punctuation.
inline std::string RandomAlphabet(std::mt19937& rng) {
    std::string alphabet = "abc_1\n\r\t xyzAB";
    if (Chance(rng, 40))
        alphabet += "\n\n";
    if (Chance(rng, 30))
        alphabet += "aaab";
    if (Chance(rng, 20))
        alphabet += std::string(1, '\0');
    if (Chance(rng, 20))
        alphabet += ".-*?";
    return alphabet;
}

// Text for the worst cases of a matcher: long runs of one byte and repeats
// of a short period (a letter sometimes in the other case), now and then one
// other byte, in lines of at most `nMaxLine` bytes.
inline std::string RepetitiveText(std::mt19937& rng, std::size_t length, std::size_t nMaxLine) {
    static const char* const kPeriods[] = {"a", "a", "ab", "aab", "aAb", "abc", " a", "ab\r", "AB"};
    static const char kOthers[] = "bBcxa\n\r\t *?";
    std::string text;
    while (text.size() < length) {
        const std::string period = kPeriods[Pick(rng, std::size(kPeriods))];
        const std::size_t nRepeats = 1 + Pick(rng, Chance(rng, 30) ? 2000 : 20);
        for (std::size_t i = 0; i < nRepeats && text.size() < length; ++i)
            text += period;
        if (Chance(rng, 50))
            text += kOthers[Pick(rng, sizeof kOthers - 1)];
    }
    text.resize(length);
    std::size_t nLine = 0;
    for (char& c : text) {
        if (++nLine > nMaxLine)
            c = '\n';
        if (c == '\n')
            nLine = 0;
    }
    return text;
}

// `bytes` with every byte outside printable ASCII (and the backslash) as \xNN.
inline std::string Describe(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Text without "x", "y", "z" or "q", in short lines.
inline std::string Filler(std::size_t length) {
    static const char kPattern[] = "ab a\r\nbab\n\tba\nb\n\nAB_1 c\r\n";
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = kPattern[i % (sizeof kPattern - 1)];
    return text;
}

inline std::string Line(unsigned nLine, const std::string& text) {
    char number[16];
    std::snprintf(number, sizeof number, "%05u  ", nLine);
    return number + text;
}

// `content` with `insert` put in so that the insert's first "x" lies
// `offset` - 3 bytes from the end of the scan's first block (kScanBlockBytes,
// where a scan that found no candidate before starts its second block).
// `*pLine` gets the number of the line that "x" lies in.
inline std::string TextAroundTheBlockEdge(std::string content, const std::string& insert,
                                          std::size_t offset, unsigned* pLine) {
    const std::size_t kBlock = kScanBlockBytes;
    content.replace(kBlock + offset - 3 - insert.find('x'), insert.size(), insert);
    const std::size_t at = kBlock + offset - 3;
    *pLine = static_cast<unsigned>(
        std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    return content;
}

inline const std::string kNoMatch = "FAILURE No match Found!";
