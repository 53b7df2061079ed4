#include "search/ListingWriter.h"

#include "match/ByteHelpers.h"
#include "search/ListingLine.h"
#include "search/ListingText.h"

#include <utility>

CListingWriter::CListingWriter(CListing& listing, CRunState& state, ISearchHost& host,
                               int nExpandTab)
    : m_listing(listing), m_state(state), m_host(host), m_nExpandTab(nExpandTab) {
    m_strLine.reserve(kMaxListedLine + 16);
}

int CListingWriter::WriteHeader(const SSearchCriteria& criteria) {
    const std::string indent(20, ' ');
    auto selected = [](bool b) { return b ? "Selected" : "NOT Selected"; };
    int nLines = 5;
    m_listing.WidenTo(90);
    WriteLine(std::string(40, ' ') + "** Lorvane for Linux **");
    // The Lorvane line shows at most 259 characters, indent included; a
    // control byte in the Lorvane is shown escaped, never as itself.
    WriteLine((indent + "Lorvane -> " + EscapeLorvane(criteria.m_strFindString)).substr(0, 259));
    WriteLine(indent + "Whole Word Option -> " + selected(criteria.m_bWholeWord));
    WriteLine(indent + "Match Case Option -> " + selected(criteria.m_bMatchCase));
    if (criteria.m_bWildCards) {
        WriteLine(indent + "* and ? are Wild Cards -> Selected");
        ++nLines;
    }
    if (criteria.m_bRegExp) {
        WriteLine(indent + (criteria.IsPcreSearch()
                                ? "Perl-Compatible Regular Expression -> Selected"
                                : "Regular Expression -> Selected"));
        ++nLines;
    }
    WriteLine(" ");
    return nLines;
}

void CListingWriter::BeginFile(const std::string& strPath) {
    m_strPendingFile = strPath;
    m_bFilePending = true;
    m_bFileCounted = false;
}

void CListingWriter::OutOfMemory() {
    m_state.Stop(ERunEnd::OutOfMemory);
    m_host.ShowMessage("Memory Limit Reached!", EMessageIcon::Exclamation);
}

bool CListingWriter::StoreOneLine(std::string_view text, bool bAddToList, bool bKept) {
    // A line referred to must end where its text ends: a longer one, or
    // one holding a NUL byte, is copied (and so cut) as any other.
    if (bKept && (text.size() > kMaxListingLineBytes - 2 || text.find('\0') != text.npos))
        bKept = false;
    text = text.substr(0, kMaxListingLineBytes - 2);
    CListing& listing = m_listing;
    if (!(bKept ? listing.AppendKept(text) : listing.Append(text, bAddToList))) {
        OutOfMemory();
        return false;
    }
    if (bAddToList && listing.LineCount() <= m_host.DisplayFrameSize())
        m_host.AppendListLine(listing.LineCount() - 1);
    return true;
}

bool CListingWriter::Add(std::string_view text, bool bKept) {
    if (m_bFilePending) {
        m_bFilePending = false;
        // The file line goes in without the line-limit test.
        if (!StoreOneLine(std::string(kFileLinePrefix) + EscapeName(m_strPendingFile), true))
            return false;
    }
    if (m_listing.LineCount() < kLineLimit)
        return StoreOneLine(text, true, bKept);
    if (m_bLineLimitNote) {
        if (StoreOneLine(kLineLimitNote, false)) {
            m_bLineLimitNote = false;
            m_state.Stop(ERunEnd::LineLimit);
        }
    }
    return false;
}

void CListingWriter::WriteLine(std::string_view text) {
    Add(text);
}

void CListingWriter::WriteHit(const SHit& hit) {
    bool bFirstStored = false;
    bool bFirst = true;
    ForEachHitLine(hit, [&](unsigned nLine, std::string_view text) {
        if (!std::exchange(bFirst, false) && !bFirstStored)
            return;
        // "%05u  ": the number zero-padded to five digits, then two spaces.
        char number[16];
        char* digit = number + sizeof number;
        *--digit = ' ';
        *--digit = ' ';
        int nDigits = 0;
        do {
            *--digit = static_cast<char>('0' + nLine % 10);
            nLine /= 10;
            ++nDigits;
        } while (nLine != 0);
        while (nDigits++ < 5)
            *--digit = '0';
        m_strLine.assign(digit, static_cast<std::size_t>(number + sizeof number - digit));
        ExpandTabs(text, m_nExpandTab, m_strLine, kMaxListedLine);
        if (!Add(m_strLine))
            return;
        bFirstStored = true;
        ++m_counts.nMatchedLines;
        if (!m_bFileCounted) {
            m_bFileCounted = true;
            ++m_counts.nFilesWithHits;
        }
    });
    if (bFirstStored && m_pOutput != nullptr)
        m_pOutput->Hit(m_strPendingFile, hit);
}

void CListingWriter::FileSearched(std::size_t nBytes) {
    if (m_pOutput != nullptr)
        m_pOutput->EndFile(m_strPendingFile, nBytes);
}

void CListingWriter::EndFile(bool bAnyHit) {
    if (bAnyHit)
        WriteLine(" ");
    else
        AddFailure(m_strPendingFile, kNoMatchReason);
}

void CListingWriter::AddFailure(const std::string& strPath, std::string_view reason) {
    // Every way a file ends without a match (the pre-test, a matcher, an
    // empty Find String) comes here with this one reason.
    if (!m_bListMisses && reason == kNoMatchReason)
        return;
    ++m_counts.nFailures;
    if (m_pOutput != nullptr)
        m_pOutput->Failure(strPath, reason);
    // Built at its exact size: a run may keep hundreds of thousands.
    const std::string number = std::to_string(m_counts.nFailures);
    const std::string shown = EscapeName(strPath);
    std::string line;
    line.reserve(5 + number.size() + kFailureMark.size() + shown.size() + kReasonMark.size() +
                 reason.size());
    line += "     ";
    line += number;
    line += kFailureMark;
    line += shown;
    line += kReasonMark;
    line += reason;
    m_listing.KeepFailure(std::move(line));
}

void CListingWriter::WriteFailureBlock() {
    if (m_counts.nFailures == 0)
        return;
    DropPendingFile();
    WriteLine(" ");
    WriteLine(kFailureBlockTitle);
    // The listing refers to the failure lines the document keeps: a run of
    // many failing files holds each of their paths once less.
    for (const std::string& failure : m_listing.Failures())
        Add(failure, true);
    WriteLine(" ");
}
