#include "ReferenceFold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace {

// An invalid byte b is the unit kInvalidByte + b: no code point, so it
// equals only the same byte.
constexpr char32_t kInvalidByte = 0x110000;

// `text` as units: the code point of each valid sequence, else the byte.
std::u32string Units(std::string_view text) {
    std::u32string out;
    int32_t i = 0;
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    while (i < length) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            // ICU takes an invalid sequence's longest start as one; each of
            // its bytes is a unit of its own.
            out += kInvalidByte + bytes[start];
            i = start + 1;
        } else {
            out += static_cast<char32_t>(c);
        }
    }
    return out;
}

std::u32string Folded(std::u32string units) {
    for (char32_t& c : units) {
        if (c < kInvalidByte)
            c = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    }
    return units;
}

} // namespace

std::string ReferenceFold(std::string_view text) {
    std::string out;
    for (const char32_t c : Folded(Units(text))) {
        if (c >= kInvalidByte) {
            out += static_cast<char>(c - kInvalidByte);
            continue;
        }
        uint8_t bytes[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(bytes, n, c);
        out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
    return out;
}

std::set<unsigned> ReferenceFoldedLines(std::string_view text, std::string_view find) {
    std::set<unsigned> lines;
    const std::u32string needle = Folded(Units(find));
    unsigned nLine = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (Folded(Units(text.substr(start, end - start))).find(needle) != std::u32string::npos)
            lines.insert(nLine);
        if (end == text.size())
            break;
        start = end + 1;
        ++nLine;
    }
    return lines;
}
