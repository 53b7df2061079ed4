// ASCII-only case folding, the one kind of folding the program knows: the
// letters "A".."Z" and "a".."z" change case, every other byte (128 to 255
// included) stays as it is.
#pragma once

#include <string>
#include <string_view>

constexpr bool IsAsciiUpper(unsigned char b) {
    return b >= 'A' && b <= 'Z';
}
constexpr bool IsAsciiLower(unsigned char b) {
    return b >= 'a' && b <= 'z';
}

// The character lower-cased (an upper-case ASCII letter) or unchanged; any
// character type (a compiled pattern's wider items too).
template <class TChar> constexpr TChar AsciiLower(TChar c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<TChar>(c + 32) : c;
}

// The character upper-cased (a lower-case ASCII letter) or unchanged.
template <class TChar> constexpr TChar AsciiUpper(TChar c) {
    return (c >= 'a' && c <= 'z') ? static_cast<TChar>(c - 32) : c;
}

// The byte with an ASCII letter's case swapped; every other byte unchanged.
constexpr unsigned char FlipCase(unsigned char b) {
    if (IsAsciiUpper(b))
        return static_cast<unsigned char>(b + 32);
    if (IsAsciiLower(b))
        return static_cast<unsigned char>(b - 32);
    return b;
}

// `text` with every ASCII letter lower-cased (or upper-cased).
inline std::string AsciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}
inline std::string AsciiUppered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

// Compares `a` and `b` byte by byte as unsigned bytes after lower-casing
// ASCII letters: -1, 0 or 1.
inline int CompareAsciiFolded(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Whether `a` and `b` are equal after lower-casing ASCII letters.
inline bool EqualsAsciiFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareAsciiFolded(a, b) == 0;
}
