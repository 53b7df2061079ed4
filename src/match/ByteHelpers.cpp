/*
 * Copies text into a string, each tab becoming a fixed count of spaces, stopping at a NUL or a
 * byte limit.
 */
#include "match/ByteHelpers.h"

#include <cstring>

void ExpandTabs(std::string_view text, int nExpandTab, std::string& out, std::size_t nMaxLength) {
    const char* p = text.data();
    const char* end = p + text.size();
    // Nothing after the first NUL is copied.
    if (const void* nul = std::memchr(p, '\0', text.size()))
        end = static_cast<const char*>(nul);
    const std::size_t nSpaces = nExpandTab > 0 ? static_cast<std::size_t>(nExpandTab) : 0;
    while (p < end && out.size() < nMaxLength) {
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', end - p));
        const char* runEnd = tab != nullptr ? tab : end;
        std::size_t room = nMaxLength - out.size();
        std::size_t run = static_cast<std::size_t>(runEnd - p);
        out.append(p, run < room ? run : room);
        if (tab == nullptr || out.size() >= nMaxLength)
            break;
        room = nMaxLength - out.size();
        // Spaces are cut to the room left: nExpandTab 4 with room 2 appends 2, and a negative
        // nExpandTab appends none.
        out.append(nSpaces < room ? nSpaces : room, ' ');
        p = tab + 1;
    }
}
