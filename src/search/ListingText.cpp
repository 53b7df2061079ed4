#include "search/ListingText.h"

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
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
        break;
    }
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

std::string Escape(std::string_view text, bool bDoubleBackslash) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte))
            AppendEscaped(out, byte);
        else if (c == '\\' && bDoubleBackslash)
            out += "\\\\";
        else
            out += c;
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

std::string UnescapeName(std::string_view shown) {
    std::string out;
    out.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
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
        } else {
            out += c;
        }
    }
    return out;
}
