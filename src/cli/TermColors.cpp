/*
 * Reads colour settings in the colon-separated key=value form grep uses, and wraps text for one
 * colour role in SGR escape sequences.
 */
#include "cli/TermColors.h"

namespace {

// An empty value passes, so "fn=" leaves paths uncoloured.
bool IsSgrParameters(std::string_view value) {
    for (char c : value) {
        if ((c < '0' || c > '9') && c != ';')
            return false;
    }
    return true;
}

} // namespace

CTermColors::CTermColors(const char* grepColors) : m_arrSgr{"01;31", "35", "32", "36"} {
    if (grepColors == nullptr)
        return;
    std::string_view rest = grepColors;
    // Items are split at colons, so "ms=01;32:ne" sets the match colour and turns line erasing
    // off. Items without '=' (other than "ne"), unknown keys and values with other characters are
    // skipped.
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view item = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (item == "ne") {
            m_bEraseLine = false;
            continue;
        }
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        // Only colour parameters go to the terminal, never other sequences.
        if (!IsSgrParameters(value))
            continue;
        if (key == "ms" || key == "mt")
            m_arrSgr[static_cast<int>(EColorRole::Match)] = value;
        else if (key == "fn")
            m_arrSgr[static_cast<int>(EColorRole::Path)] = value;
        else if (key == "ln")
            m_arrSgr[static_cast<int>(EColorRole::LineNumber)] = value;
        else if (key == "se")
            m_arrSgr[static_cast<int>(EColorRole::Separator)] = value;
    }
}

void CTermColors::Append(EColorRole role, std::string_view text, std::string& out) const {
    const std::string& sgr = m_arrSgr[static_cast<int>(role)];
    // Empty text gets no escapes at all.
    if (sgr.empty() || text.empty()) {
        out += text;
        return;
    }
    // ESC[K after each sequence clears to the end of the line, unless "ne" was given.
    const char* erase = m_bEraseLine ? "\x1b[K" : "";
    out += "\x1b[";
    out += sgr;
    out += 'm';
    out += erase;
    out += text;
    out += "\x1b[m";
    out += erase;
}
