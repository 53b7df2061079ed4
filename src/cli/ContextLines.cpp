/*
 * Emits grep-style context lines around the hits of one file at a time, holding views into that
 * file's text. BeforeHit first flushes the earlier hit's pending "after" lines, then writes a
 * separator if one is due, then the hit's "before" lines. AfterHit records where the hit ended and
 * sets the "after" count. EndFile flushes what remains and drops the text. m_nLastShown links
 * these calls so that no line is shown twice.
 */
#include "cli/ContextLines.h"

#include <algorithm>

CContextLines::CContextLines(int nBefore, int nAfter, bool bGroups)
    : m_nBefore(nBefore), m_nAfter(nAfter), m_bGroups(bGroups) {}

SFileLine CContextLines::LineAt(std::string_view text, std::size_t nOffset, unsigned nLine) {
    SFileLine line;
    line.nLine = nLine;
    line.nOffset = nOffset;
    const std::size_t lf = text.find('\n', nOffset);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    line.strWithEnd = text.substr(nOffset, end - nOffset);
    line.strText = line.strWithEnd;
    // Only a final LF is dropped, and a CR only when it comes right before that LF.
    if (line.strText.ends_with('\n')) {
        line.strText.remove_suffix(1);
        if (line.strText.ends_with('\r'))
            line.strText.remove_suffix(1);
    }
    return line;
}

std::string_view CContextLines::HitLinesWithEnd(const SHit& hit) {
    // Both views point into the same text, so the pointer difference is the offset of the hit's
    // first line.
    const std::size_t start = static_cast<std::size_t>(hit.strLines.data() - hit.strText.data());
    const std::size_t lf = hit.strText.find('\n', start + hit.strLines.size());
    const std::size_t end = lf == std::string_view::npos ? hit.strText.size() : lf + 1;
    return hit.strText.substr(start, end - start);
}

void CContextLines::Show(const SFileLine& line, IContextSink& sink) {
    sink.ContextLine(m_strPath, line);
    m_nLastShown = line.nLine;
}

void CContextLines::ShowAfterLines(unsigned nBeforeLine, IContextSink& sink) {
    while (m_nAfterLeft > 0 && m_nAfterOffset < m_text.size() && m_nLastShown + 1 < nBeforeLine) {
        const SFileLine line = LineAt(m_text, m_nAfterOffset, m_nLastShown + 1);
        Show(line, sink);
        m_nAfterOffset += line.strWithEnd.size();
        --m_nAfterLeft;
    }
}

void CContextLines::BeforeHit(const std::string& strPath, const SHit& hit, IContextSink& sink) {
    const bool bNewFile = strPath != m_strPath || hit.strText.data() != m_text.data();
    if (bNewFile) {
        m_strPath = strPath;
        m_text = hit.strText;
        m_nLastShown = 0;
        m_nAfterLeft = 0;
    } else {
        ShowAfterLines(hit.nLine, sink);
    }
    const unsigned nWanted = hit.nLine > static_cast<unsigned>(m_nBefore)
                                 ? hit.nLine - static_cast<unsigned>(m_nBefore)
                                 : 1;
    const unsigned nFirst = std::max(nWanted, m_nLastShown + 1);
    // A separator is written only when the file changed or a gap is left, and never before the
    // first group.
    if (m_bGroups && m_bShownAny && (bNewFile || nFirst > m_nLastShown + 1))
        sink.GroupSeparator();
    m_bShownAny = true;
    // The starts of the lines before the hit, counted back from its first.
    std::size_t start = static_cast<std::size_t>(hit.strLines.data() - hit.strText.data());
    const unsigned nCount = hit.nLine - nFirst;
    for (unsigned i = 0; i < nCount; ++i) {
        // start - 1 is the line feed that ends the line before.
        const std::size_t lf = start >= 2 ? m_text.rfind('\n', start - 2) : std::string_view::npos;
        start = lf == std::string_view::npos ? 0 : lf + 1;
    }
    for (unsigned nLine = nFirst; nLine < hit.nLine; ++nLine) {
        const SFileLine line = LineAt(m_text, start, nLine);
        Show(line, sink);
        start += line.strWithEnd.size();
    }
}

void CContextLines::AfterHit(const SHit& hit) {
    const std::string_view withEnd = HitLinesWithEnd(hit);
    // Counting the hit's own lines as shown keeps them out of any context.
    m_nLastShown = hit.nLine + static_cast<unsigned>(HitLineCount(hit)) - 1;
    m_nAfterOffset = static_cast<std::size_t>(withEnd.data() + withEnd.size() - m_text.data());
    m_nAfterLeft = m_nAfter;
}

void CContextLines::EndFile(const std::string& strPath, IContextSink& sink) {
    if (strPath != m_strPath)
        return;
    // ~0u sets no line bound, so the "after" lines stop only when the count or the text runs out.
    ShowAfterLines(~0u, sink);
    m_nAfterLeft = 0;
    // The text goes away with the file: a later file is always a new one.
    m_strPath.clear();
    m_text = {};
}
