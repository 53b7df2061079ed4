// Byte helpers shared by the three matchers.
#pragma once

#include "platform/Ascii.h"

#include <cstddef>
#include <string>
#include <string_view>

// True when text byte `b` agrees with Find String byte `f`: equal, or (without
// match case) equal after `f` is passed through FlipCase.
constexpr bool BytesAgree(unsigned char b, unsigned char f, bool bMatchCase) {
    return b == f || (!bMatchCase && b == FlipCase(f));
}

// Appends `text` to `out` up to its first NUL byte, every tab (byte 9) becoming
// `nExpandTab` spaces (not tab stops), stopping once `out` holds `nMaxLength`
// bytes.
void ExpandTabs(std::string_view text, int nExpandTab, std::string& out, std::size_t nMaxLength);
