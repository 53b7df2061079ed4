// Taking a fuzzer's bytes apart into the pieces a target feeds to the code
// under test, and reporting a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

class CFuzzInput {
  public:
    CFuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    // The next byte, or 0 once the input is used up.
    std::uint8_t Byte() {
        if (m_rest.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }
    // The bytes up to the next NUL (which is taken too), at most `nMax` of
    // them kept.
    std::string Piece(std::size_t nMax = std::string::npos) {
        const std::size_t nul = m_rest.find('\0');
        std::string_view piece = m_rest.substr(0, nul);
        m_rest.remove_prefix(nul == std::string_view::npos ? m_rest.size() : nul + 1);
        return std::string(piece.substr(0, nMax));
    }
    // Every byte not yet taken, at most `nMax` of them.
    std::string Rest(std::size_t nMax = std::string::npos) {
        std::string rest(m_rest.substr(0, nMax));
        m_rest = {};
        return rest;
    }
    bool Empty() const { return m_rest.empty(); }

  private:
    std::string_view m_rest;
};

// `bytes` with every byte outside printable ASCII (and the backslash) as \xNN.
inline std::string Shown(std::string_view bytes) {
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

inline std::string Shown(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "  \"" + Shown(line) + "\"\n";
    return out;
}

// A finding: says what broke and stops, so libFuzzer keeps the input.
[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::abort();
}
