/*
 * Copies the lines of a CLineStore to a COutputStream in order. m_nNext marks the first line not
 * yet handed over, so each line goes out once, whether during the run or at its end.
 * WriteWhileRunning passes new lines only for a streamed output and lets the stream decide whether
 * its chunk goes out yet. WriteRest passes the remainder with bFinal set, then flushes. With
 * colours set, each file or hit line is rebuilt in m_strColored before it is written.
 */
#include "cli/ListingStream.h"

#include "cli/TermColors.h"
#include "search/ListingLine.h"

CListingStream::CListingStream(const CLineStore& store, std::FILE* out)
    : m_store(store), m_out(out) {}

void CListingStream::SetColors(const CTermColors* pColors, FindSpans findSpans) {
    m_pColors = pColors;
    m_findSpans = std::move(findSpans);
}

EOutputWrite CListingStream::WriteLine(std::string_view line, bool bFinal) {
    if (m_pColors != nullptr) {
        const SListingLine kind = RecogniseListingLine(line);
        // A file line is rebuilt from the fixed prefix and the coloured shown path.
        if (kind.eKind == EListingLineKind::File) {
            m_strColored.assign(kFileLinePrefix);
            m_pColors->Append(EColorRole::Path, kind.strShownPath, m_strColored);
            line = m_strColored;
        } else if (kind.eKind == EListingLineKind::Hit) {
            // "%05u  " then the line's text.
            const std::size_t digits = line.find(' ');
            // For "00042  foo", digits is 5, the number is "00042" and text is "foo"; the spans
            // are offsets into text.
            const std::string_view text = line.substr(digits + 2);
            m_strColored.clear();
            m_pColors->Append(EColorRole::LineNumber, line.substr(0, digits), m_strColored);
            m_strColored += "  ";
            m_arrSpans.clear();
            if (m_findSpans)
                m_findSpans(text, m_arrSpans);
            std::size_t done = 0;
            // The spans are taken in the order findSpans gives them, each one copied from where
            // the previous one ended.
            for (const SMatchSpan& span : m_arrSpans) {
                m_strColored += text.substr(done, span.nStart - done);
                m_pColors->Append(EColorRole::Match,
                                  text.substr(span.nStart, span.nEnd - span.nStart), m_strColored);
                done = span.nEnd;
            }
            m_strColored += text.substr(done);
            line = m_strColored;
        }
    }
    // The line feed is appended separately. On any outcome other than Written, Fill returns
    // without advancing m_nNext past this line.
    if (EOutputWrite e = m_out.Append(line, bFinal); e != EOutputWrite::Written)
        return e;
    return m_out.Append("\n", bFinal);
}

EOutputWrite CListingStream::Fill(bool bFinal) {
    for (; m_nNext < m_store.Count(); ++m_nNext) {
        if (EOutputWrite e = WriteLine(m_store.Line(m_nNext), bFinal); e != EOutputWrite::Written)
            return e;
    }
    return EOutputWrite::Written;
}

bool CListingStream::WriteWhileRunning() {
    // A regular file or a failed output gets nothing during the run; the result only reports
    // whether writing still stands.
    if (!m_out.IsStreaming() || m_out.State() != EOutputWrite::Written)
        return m_out.State() == EOutputWrite::Written;
    if (m_nNext < m_store.Count() && Fill(false) != EOutputWrite::Written)
        return false;
    return m_out.WriteWhileRunning();
}

EOutputWrite CListingStream::WriteRest() {
    if (m_out.State() != EOutputWrite::Written)
        return m_out.State();
    // bFinal lets a terminating signal stop the writing of the remaining lines.
    if (EOutputWrite e = Fill(true); e != EOutputWrite::Written)
        return e;
    return m_out.WriteRest();
}
