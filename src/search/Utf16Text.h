// Files in UTF-16 with a byte-order mark: text, searched as the UTF-8 they
// convert to (the C library's iconv does the converting). A line ends at
// U+000A as in any text, so the converted text has the file's own line
// numbers. Units that do not convert (an unpaired surrogate, an odd last
// byte) become U+FFFD and the conversion goes on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class EUtf16Mark { None, LittleEndian, BigEndian };

// The byte-order mark `bytes` begin with, if any (FF FE or FE FF).
EUtf16Mark Utf16MarkOf(std::string_view bytes);

// The most bytes the UTF-8 of `nBytes` bytes of UTF-16 can take.
inline std::size_t MaxUtf8OfUtf16(std::size_t nBytes) {
    return (nBytes / 2 + 1) * 3;
}

// Converts `bytes` (the file, its mark included) to UTF-8 at `out`, which
// has room for MaxUtf8OfUtf16(bytes.size()) bytes; returns the number of
// bytes written. False from `bOk` only when the converter is missing.
std::size_t ConvertUtf16(std::string_view bytes, char* out, bool& bOk);

// The same into a string (for those who read a file outside a run).
std::string Utf16ToUtf8(std::string_view bytes);
