// UTF-8 as the outputs that must tell text from bytes see it.
#pragma once

#include <string>
#include <string_view>

// True when `text` is well-formed UTF-8: no stray continuation byte, no
// truncated sequence, no overlong form, no surrogate, nothing above
// U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// when it does not begin with one (an empty text included).
std::size_t Utf8SequenceLength(std::string_view text);

// The code point of the valid UTF-8 sequence of `length` bytes (1 to 4) at
// `p`, as Utf8SequenceLength measured it.
char32_t DecodeUtf8(const char* p, std::size_t length);

// Writes the UTF-8 of code point `c` (at most U+10FFFF) at `out`, which has
// room for 4 bytes; returns the end.
char* EncodeUtf8(char32_t c, char* out);

// Appends the UTF-8 of code point `c` to `out`.
void AppendUtf8(std::string& out, char32_t c);

// `bytes` in standard Base64 with padding.
std::string Base64(std::string_view bytes);
