/*
 * Splits the store's lines into fixed-size print pages and picks the pages a print job covers.
 * PreparePrintPages records the page count in the document.
 */
#include "display/PrintPages.h"

#include "search/LorvaneDoc.h"

#include <algorithm>
#include <climits>

int PrintPageCount(int nLines, int nPageLines) {
    if (nLines <= 0 || nPageLines <= 0)
        return 0;
    return nLines / nPageLines + (nLines % nPageLines != 0 ? 1 : 0);
}

SPrintPage PrintPageLines(int nPage, int nLines, int nPageLines) {
    const int nPages = PrintPageCount(nLines, nPageLines);
    if (nPage < 1 || nPage > nPages)
        return {0, 0};
    const int nFirst = (nPage - 1) * nPageLines;
    // Page 3 of 130 lines at 60 a page gives nFirst 120 and end 120 + min(10, 60) = 130.
    return {nFirst, std::min(nLines - nFirst, nPageLines) + nFirst};
}

SPageRange ClampPageRange(int nFrom, int nTo, int nPages) {
    if (nFrom <= 0 && nTo <= 0)
        return {1, nPages};
    const int nFirst = std::max(nFrom, 1);
    const int nLast = nTo <= 0 ? nPages : std::min(nTo, nPages);
    return {nFirst, nLast};
}

int PreparePrintPages(CLorvaneDoc& doc) {
    const std::size_t nCount = doc.m_listing.Lines().Count();
    // The count is capped at INT_MAX because the page arithmetic uses int.
    const int nLines = static_cast<int>(std::min<std::size_t>(nCount, INT_MAX));
    doc.m_nPrintPages = PrintPageCount(nLines, doc.m_nPrintPageLines);
    return doc.m_nPrintPages;
}
