/*
 * Turns names and the Lorvane into display text, with control bytes and layout-changing UTF-8
 * characters escaped, and turns shown names back. Escape serves both EscapeName and EscapeLorvane,
 * which differ only in whether backslashes are doubled. HasControls applies the same tests without
 * building any text.
 */
#include "search/ListingText.h"

#include "platform/Utf8.h"

namespace {

bool IsControl(unsigned char byte) {
    return (byte < 32 && byte != '\t') || byte == 127;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789abcdef";
    switch (byte) {
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    default:
        // For example, byte 0x1b gives "\x1b": the high digit comes from byte >> 4 and the low
        // digit from byte & 15.
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
        break;
    }
}

bool IsEscapedCharacter(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9f) || cp == 0x061c || cp == 0x200e || cp == 0x200f ||
           (cp >= 0x2028 && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

// The code point of a character that EscapeName shows as "\uHHHH" when one
// begins at `text[i]`, with its length in bytes; 0 when none does. Every such
// character takes two or three bytes in UTF-8.
char32_t ControlCharacterAt(std::string_view text, std::size_t i, std::size_t& nBytes) {
    // Bytes past the end read as 0, which is no continuation byte, so a character cut off at the
    // end of the text is never decoded.
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const auto continues = [&](std::size_t k) { return (byte(k) & 0xc0) == 0x80; };
    char32_t cp = 0;
    if (byte(0) >= 0xc2 && byte(0) <= 0xdf && continues(1)) {
        cp = ((byte(0) & 0x1fu) << 6) | (byte(1) & 0x3fu);
        nBytes = 2;
    } else if ((byte(0) & 0xf0) == 0xe0 && continues(1) && continues(2)) {
        cp = ((byte(0) & 0x0fu) << 12) | ((byte(1) & 0x3fu) << 6) | (byte(2) & 0x3fu);
        nBytes = 3;
        if (cp < 0x800)
            cp = 0; // an overlong form stands for itself, so it maps back
    }
    return IsEscapedCharacter(cp) ? cp : 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLowerHex(std::string_view digits) {
    for (char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

char32_t HexNumber(std::string_view digits) {
    char32_t value = 0;
    for (char c : digits)
        value = value * 16 + static_cast<char32_t>(HexValue(c));
    return value;
}

std::string Escape(std::string_view text, bool bDoubleBackslash) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        std::size_t nBytes = 0;
        // Control bytes are tested first, so neither the backslash test nor the UTF-8 decode sees
        // them. The 0xc2 test skips decoding for ASCII and continuation bytes.
        if (IsControl(byte)) {
            AppendEscaped(out, byte);
        } else if (c == '\\' && bDoubleBackslash) {
            out += "\\\\";
        } else if (const char32_t cp = byte >= 0xc2 ? ControlCharacterAt(text, i, nBytes) : 0) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(cp >> shift) & 15];
            // Skips the character's remaining bytes; the loop's increment covers the first.
            i += nBytes - 1;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string EscapeName(std::string_view name) {
    return Escape(name, true);
}

std::string EscapeLorvane(std::string_view lorvane) {
    return Escape(lorvane, false);
}

bool HasControls(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        std::size_t nBytes = 0;
        // The tests are Escape's minus the backslash, so this is true when escaping changes more
        // than the backslashes.
        if (IsControl(byte) || (byte >= 0xc2 && ControlCharacterAt(name, i, nBytes) != 0))
            return true;
    }
    return false;
}

std::string UnescapeName(std::string_view shown) {
    std::string out;
    out.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        // A backslash at the very end has nothing after it to escape and is copied as itself.
        if (c != '\\' || i + 1 == shown.size()) {
            out += c;
            continue;
        }
        const char next = shown[i + 1];
        if (next == '\\' || next == 'n' || next == 'r') {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < shown.size() && HexValue(shown[i + 2]) >= 0 &&
                   HexValue(shown[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(shown[i + 2]) * 16 + HexValue(shown[i + 3]));
            i += 3;
        } else if (next == 'u' && i + 5 < shown.size() && IsLowerHex(shown.substr(i + 2, 4)) &&
                   IsEscapedCharacter(HexNumber(shown.substr(i + 2, 4)))) {
            AppendUtf8(out, HexNumber(shown.substr(i + 2, 4)));
            i += 5;
        } else {
            out += c;
        }
    }
    return out;
}
