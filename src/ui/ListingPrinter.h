// The printed pages of a listing: the page code that Print, Print Preview,
// the command line's print switches and the tests all draw with.
#pragma once

#include <QString>

class CLineStore;
class QFont;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

class CListingPrinter {
  public:
    // Prints the lines of `store`, `nPageLines` store lines to a page. The
    // store must outlive this object and stay as it is while it prints.
    CListingPrinter(const CLineStore& store, int nPageLines);

    // The pages the store takes (0 for an empty store).
    int PageCount() const;

    // "Courier New" 10 points, normal weight, upright, fixed pitch with a
    // monospace style hint: a system without that face uses its own mono font.
    static QFont PrintFont();

    // Draws page `nPage` (1-based) with `painter`, whose origin is the top-left
    // corner of the printable area and whose device is the printed sheet. The
    // page's store lines go one below the other from the top, 10 twips in from
    // the left edge, one step (the print font's height plus its leading)
    // apart. A line is drawn as it is stored: its bytes as DisplayText shows
    // them (UTF-8 when valid, else Windows-1252) on one line, a tab (or a lone carriage return) as
    // one blank character cell, as the list shows it, never expanded to tab stops; what does not
    // fit is cut off at the right edge of the printable area, never wrapped. The painter's state is
    // as it was afterwards.
    void OnPrint(QPainter& painter, int nPage) const;

    // Draws pages nFrom .. nTo (both inside 1 .. PageCount()) on `device`, one
    // sheet each, the last page first when `bLastFirst`. Returns false when
    // the device cannot be painted on or refuses a new sheet. Does not pump
    // events.
    bool PrintPages(QPagedPaintDevice& device, int nFrom, int nTo, bool bLastFirst = false) const;

    // Draws the pages `printer` asks for (every page, or its page range
    // within 1 .. PageCount()), in its page order, straight onto it: what a
    // preview window asks for. Returns false as PrintPages does; true, drawing
    // nothing, when the range holds no page. Does not pump events.
    bool DrawJob(QPrinter& printer) const;

    // Prints the pages `printer` asks for (every page, or its page range
    // within 1 .. PageCount()), in its page order. A printer whose output is
    // a PDF file gets the file written whole through a temporary file renamed
    // over the target, so a failed print leaves no partial PDF and an old file
    // as it was. Returns false with `error` set ("Could not write FILE:\n
    // REASON", "Could not print on PRINTER.", "There is no printer to print
    // on.") when the pages could not be printed. Nothing is printed, and true
    // returned, when the range holds no page. Does not pump events.
    bool Print(QPrinter& printer, QString& error) const;

  private:
    // The pages `printer` asks for: false when its range holds none.
    bool JobRange(const QPrinter& printer, int& nFrom, int& nTo, bool& bLastFirst) const;
    bool PrintPdf(QPrinter& printer, int nFrom, int nTo, bool bLastFirst, QString& error) const;

    const CLineStore& m_store;
    int m_nPageLines;
};
