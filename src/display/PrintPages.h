// Printing a listing, the pure part: how many pages its store lines take and
// which store lines each page holds. A page holds a fixed number of
// consecutive store lines (the document's m_nPrintPageLines, 60); the whole
// store is printed, whatever Display Frame a window shows.
#pragma once

class CLorvaneDoc;

struct SPrintPage {
    int nFirst; // 0-based store index of the page's first line
    int nEnd;   // one past its last line (nFirst == nEnd: the page is empty)
};

struct SPageRange {
    int nFrom; // first page to print (1-based)
    int nTo;   // last page to print; below nFrom when there is none
};

// nLines / nPageLines pages, plus one when the division leaves a remainder;
// 0 for no line (and for a page size below 1, which holds nothing).
int PrintPageCount(int nLines, int nPageLines);

// The store lines of page `nPage` (1-based): from (nPage - 1) * nPageLines up
// to, not including, the smaller of nPage * nPageLines and nLines. A page
// outside 1 .. PrintPageCount gives an empty range.
SPrintPage PrintPageLines(int nPage, int nLines, int nPageLines);

// The pages a print job asks for, within 1 .. nPages: nFrom and nTo both 0
// (or below) mean every page, a missing end means up to the last page, and a
// range that lies outside the listing gives no page (nTo < nFrom).
SPageRange ClampPageRange(int nFrom, int nTo, int nPages);

// Works out `doc.m_nPrintPages` from the lines of its store at
// `doc.m_nPrintPageLines` a page and returns it (0 for an empty store).
int PreparePrintPages(CLorvaneDoc& doc);
