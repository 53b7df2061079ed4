/*
 * Stores a run's listing lines and numbered failures into the document, keeping the counts of
 * matched lines, files with hits and failures. SetPendingFile arms a file line that Add stores
 * just before the next line, so a file with nothing stored leaves no file line. StoreOneLine does
 * each append, widening the longest line and feeding the window's first frame. Running out of
 * memory or reaching the line limit sets m_bStop, which the run reads through IsStopped.
 */
#include "search/RunListing.h"

#include "search/ListingText.h"

CRunListing::CRunListing(CLorvaneDoc& doc, ISearchHost& host) : m_doc(doc), m_host(host) {}

void CRunListing::SetPendingFile(const std::string& strPath) {
    m_strPendingFile = strPath;
    m_bFilePending = true;
    m_bFileCounted = false;
}

void CRunListing::OutOfMemory() {
    m_bStop = true;
    m_bOutOfMemory = true;
    m_host.ShowMessage("Memory Limit Reached!", EMessageIcon::Exclamation);
}

void CRunListing::StopForOutOfMemory() {
    m_bStop = true;
    m_bOutOfMemory = true;
}

bool CRunListing::StoreOneLine(std::string_view text, bool bAddToList, bool bKept) {
    // A line referred to must end where its text ends: a longer one, or
    // one holding a NUL byte, is copied (and so cut) as any other.
    if (bKept && (text.size() > kMaxListingLineBytes - 2 || text.find('\0') != text.npos))
        bKept = false;
    text = text.substr(0, kMaxListingLineBytes - 2);
    if (!(bKept ? m_doc.m_pLines->AppendKept(text) : m_doc.m_pLines->Append(text))) {
        OutOfMemory();
        return false;
    }
    if (bAddToList && static_cast<int>(text.size()) > m_doc.m_nMaxLineLength)
        m_doc.m_nMaxLineLength = static_cast<int>(text.size());
    ++m_doc.m_nLineCount;
    if (bAddToList && m_doc.m_nLineCount <= m_host.DisplayFrameSize())
        m_host.AppendListLine(m_doc.m_nLineCount - 1);
    return true;
}

bool CRunListing::Add(std::string_view text, bool bKept) {
    if (m_bFilePending) {
        m_bFilePending = false;
        // The file line goes in without the line-limit test.
        if (!StoreOneLine("     File --- " + EscapeName(m_strPendingFile), true))
            return false;
    }
    // Past the limit Add returns false even after storing the note, so AddMatchedLine counts only
    // lines that were really stored.
    if (m_doc.m_nLineCount < kLineLimit)
        return StoreOneLine(text, true, bKept);
    if (m_bLineLimitNote) {
        if (StoreOneLine(kLineLimitNote, false)) {
            m_bLineLimitNote = false;
            m_bStop = true;
        }
    }
    return false;
}

void CRunListing::AddLine(std::string_view text) {
    Add(text);
}

void CRunListing::AddFailureLine(const std::string& failure) {
    Add(failure, true);
}

void CRunListing::AddMatchedLine(std::string_view text) {
    if (!Add(text))
        return;
    // A file is counted once among files with hits: SetPendingFile clears m_bFileCounted, and the
    // first matched line stored for that file sets it.
    ++m_nMatchedLines;
    if (!m_bFileCounted) {
        m_bFileCounted = true;
        ++m_nFilesWithHits;
    }
}

void CRunListing::AddFailure(const std::string& strPath, std::string_view reason) {
    ++m_nFailures;
    // Built at its exact size: a run may keep hundreds of thousands.
    const std::string number = std::to_string(m_nFailures);
    const std::string shown = EscapeName(strPath);
    std::string line;
    // 5 is the indent, 6 is ") --- " and 5 is " ... "; failure 12 with a one-byte shown name and
    // reason "x" reserves 5+2+6+1+5+1 = 20 bytes.
    line.reserve(5 + number.size() + 6 + shown.size() + 5 + reason.size());
    line += "     ";
    line += number;
    line += ") --- ";
    line += shown;
    line += " ... ";
    line += reason;
    m_doc.m_arrFailures.push_back(std::move(line));
}
