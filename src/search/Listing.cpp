/*
 * Wraps the line store so that the line count and the widest length change only when the store has
 * accepted a line.
 */
#include "search/Listing.h"

bool CListing::Counted(bool bStored, std::size_t nLength, bool bWidens) {
    if (!bStored)
        return false;
    // A refused line changes neither the count nor the width, so LineCount stays equal to the
    // store's Count.
    ++m_nLineCount;
    if (bWidens)
        WidenTo(static_cast<int>(nLength));
    return true;
}

bool CListing::Append(std::string_view text, bool bWidens) {
    return Counted(m_lines.Append(text), text.size(), bWidens);
}

bool CListing::AppendKept(std::string_view text) {
    return Counted(m_lines.AppendKept(text), text.size(), true);
}

void CListing::WidenTo(int nLength) {
    if (nLength > m_nMaxLineLength)
        m_nMaxLineLength = nLength;
}

void CListing::Clear() {
    m_lines.Clear();
    m_nLineCount = 0;
    m_nMaxLineLength = 0;
    m_arrFailures.clear();
}
