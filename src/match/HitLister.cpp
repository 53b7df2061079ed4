#include "match/HitLister.h"

#include "match/ByteHelpers.h"
#include "match/LineFeeds.h"

#include <cstring>

CHitLister::CHitLister(IMatchSink& sink, const SMatchInput& input) : m_sink(sink), m_input(input) {
    m_strLine.reserve(kMaxListedLine + 16);
}

std::size_t CHitLister::ListSpan(const char* lineStart, const char* lineEnd, unsigned nLine) {
    const char* spanEnd = lineEnd;
    // A span that runs to the end of the buffer and ends with its last line
    // feed has no further line: nothing is listed after that line feed.
    if (spanEnd == m_input.pEnd && spanEnd > lineStart && spanEnd[-1] == '\n')
        --spanEnd;
    if (spanEnd > lineStart && spanEnd[-1] == '\r')
        --spanEnd;
    std::size_t stored = 0;
    const char* piece = lineStart;
    while (true) {
        const char* lf = static_cast<const char*>(
            std::memchr(piece, '\n', static_cast<std::size_t>(spanEnd - piece)));
        const char* pieceEnd = lf != nullptr ? lf : spanEnd;
        std::size_t length = static_cast<std::size_t>(pieceEnd - piece);
        if (lf != nullptr && length > 0 && pieceEnd[-1] == '\r')
            --length;
        StoreLine(piece, length, nLine + static_cast<unsigned>(stored));
        ++stored;
        if (lf == nullptr)
            break;
        piece = lf + 1;
    }
    return stored;
}

void CHitLister::StoreLine(const char* text, std::size_t length, unsigned nLine) {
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
    ExpandTabs(std::string_view(text, length), m_input.nExpandTab, m_strLine, kMaxListedLine);
    m_sink.AddMatchedLine(m_strLine);
}

const char* CHitLister::HitLineEnd(const char* p, std::size_t nLineFeeds,
                                   bool bEndsWithLineFeed) const {
    std::size_t nth = bEndsWithLineFeed ? nLineFeeds : nLineFeeds + 1;
    return FindNthLineFeed(p, m_input.pEnd, nth);
}

void CHitLister::ReportProgress(const char* p) {
    unsigned long long passed = static_cast<unsigned long long>(p - m_input.pStart);
    int percent = m_input.nLength > 0 ? static_cast<int>(passed * 100 / m_input.nLength) : 0;
    m_sink.ShowProgress(m_input.strFileName, percent);
}

void CHitLister::FinishFile(std::size_t nHitLines) {
    if (nHitLines > 0)
        m_sink.AddLine(" ");
    else
        m_sink.AddFailure("No match Found!");
}
