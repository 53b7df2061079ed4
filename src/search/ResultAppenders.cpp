// The two appenders of a run: listing lines and failure lines.
#include "search/SearchRun.h"

#include "search/ListingText.h"

// Sets the stop and out-of-memory flags before showing the message, and callers return false after
// it, so nothing more is stored once memory runs out.
void CSearchRun::OutOfMemory() {
    m_bStop = true;
    m_bOutOfMemory = true;
    m_host.ShowMessage("Memory Limit Reached!", EMessageIcon::Exclamation);
}

bool CSearchRun::StoreOneLine(std::string_view text, bool bAddToList) {
    if (!m_doc.m_pLines->Append(text)) {
        OutOfMemory();
        return false;
    }
    // Only listed lines widen the longest-line width. The limit note (bAddToList false) is counted
    // as a line but neither widens it nor enters the window's list.
    if (bAddToList && static_cast<int>(text.size()) > m_doc.m_nMaxLineLength)
        m_doc.m_nMaxLineLength = static_cast<int>(text.size());
    ++m_doc.m_nLineCount;
    // Only the first DisplayFrameSize lines go to the window's list; with a frame of 40, the 40th
    // line is appended as index 39 and the 41st is only stored.
    if (bAddToList && m_doc.m_nLineCount <= m_host.DisplayFrameSize())
        m_host.AppendListLine(m_doc.m_nLineCount - 1);
    return true;
}

void CSearchRun::AddLine(std::string_view text) {
    if (m_bFilePending) {
        m_bFilePending = false;
        // The file line goes in without the line-limit test.
        if (!StoreOneLine("     File --- " + EscapeName(m_szCurrentFile), true))
            return;
    }
    if (m_doc.m_nLineCount < kLineLimit) {
        StoreOneLine(text, true);
        return;
    }
    // The note flag is cleared, and the run stopped, only when the note was actually stored.
    if (m_bLineLimitNote) {
        if (StoreOneLine("**** Application line limit reached! ****", false)) {
            m_bLineLimitNote = false;
            m_bStop = true;
        }
    }
}

void CSearchRun::AddFailure(std::string_view reason) { AddFailureFor(m_szCurrentFile, reason); }

void CSearchRun::AddFailureFor(const std::string& strPath, std::string_view reason) {
    ++m_nFailures;
    // Failures are numbered from 1 in the order they come, so the third reads "     3) --- name
    // ... reason".
    std::string line = "     " + std::to_string(m_nFailures) + ") --- " + EscapeName(strPath) + " ... ";
    line += reason;
    m_doc.m_arrFailures.push_back(std::move(line));
}
