#include "ui/ListingPrinter.h"

#include "display/PrintPages.h"
#include "platform/SafeFileWriter.h"
#include "search/LineStore.h"
#include "ui/DisplayText.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr qreal kLeftTwips = 10;
constexpr qreal kTwipsPerInch = 1440;

// The line as it is printed: a tab or a carriage return takes one blank
// cell, as in the list (left in, the painter would expand a tab to its own
// tab stops).
QString PrintedText(std::string_view line) {
    QString text = DisplayText(line);
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Characters kept past the place where a line of one-cell characters is
// cut: what the layout around the cut may depend on.
constexpr qsizetype kContextChars = 16;

// The length of the shortest beginning of `text` whose width passes `room`,
// or -1 when the whole text fits; the search begins at `nGuess`. Prefix
// widths grow with their length, so the answer is the one length at which
// the width first passes `room`.
qsizetype FirstPastRoom(const QFontMetricsF& metrics, const QString& text, qreal room,
                        qsizetype nGuess) {
    qsizetype lo = 0;  // fits
    qreal wLo = 0;     // its width
    qsizetype hi = -1; // passes; -1 while no length is known to pass
    qreal wHi = 0;
    const auto test = [&](qsizetype n) {
        const qreal w = metrics.horizontalAdvance(text, static_cast<int>(n));
        if (w > room) {
            hi = n;
            wHi = w;
        } else {
            lo = n;
            wLo = w;
        }
    };
    test(std::clamp<qsizetype>(nGuess, 1, text.size()));
    if (hi < 0) {
        if (lo == text.size())
            return -1;
        test(text.size());
        if (hi < 0)
            return -1;
    }
    // Widths grow about evenly with the length: the next length tried is
    // where the widths on either side put the edge (on a line of one-cell
    // characters the guess was right, and this tries its neighbour below),
    // and halving takes over for a step when that did not halve the range.
    bool bHalve = false;
    while (hi - lo > 1) {
        const qsizetype nBefore = hi - lo;
        qsizetype mid = lo + nBefore / 2;
        if (!bHalve && wHi > wLo) {
            const qreal share = (room - wLo) / (wHi - wLo);
            mid = std::clamp<qsizetype>(lo + static_cast<qsizetype>(share * nBefore) + 1, lo + 1,
                                        hi - 1);
        }
        test(mid);
        bHalve = !bHalve && (hi - lo) * 2 > nBefore;
    }
    return hi;
}

// The beginning of `text` that reaches `room`: every character that starts
// inside it (the last one is cut by the clip), nothing of what lies beyond,
// so the printed page holds no text that cannot be seen. Only the part that
// can reach the edge is laid out, however long the line: with `cell` the
// width of one character cell, the line is first cut to as many characters
// as fit at one cell each, and some more; only when that part does not
// reach the edge with room to spare (characters that take no room) is it
// taken further.
QString CutAtWidth(const QFontMetricsF& metrics, qreal cell, const QString& text, qreal room) {
    if (room <= 0 || text.isEmpty())
        return QString();
    const qsizetype nCells = cell > 0 ? static_cast<qsizetype>(room / cell) + 1 : text.size();
    for (qsizetype nKept = nCells + kContextChars;; nKept *= 2) {
        if (nKept >= text.size())
            nKept = text.size();
        // Never half a surrogate pair.
        else if (text[nKept - 1].isHighSurrogate())
            ++nKept;
        const QString part = text.left(nKept);
        qsizetype hi = FirstPastRoom(metrics, part, room, nCells);
        if (hi < 0 && nKept == text.size())
            return text;
        // The characters after the cut stay in the part laid out.
        if (hi < 0 || (hi > nKept - kContextChars && nKept < text.size()))
            continue;
        // Never half a surrogate pair.
        if (hi < text.size() && text[hi - 1].isHighSurrogate())
            ++hi;
        return text.left(hi);
    }
}

} // namespace

CListingPrinter::CListingPrinter(const CLineStore& store, int nPageLines)
    : m_store(store), m_nPageLines(nPageLines) {}

int CListingPrinter::PageCount() const {
    const int nLines = static_cast<int>(std::min<std::size_t>(m_store.Count(), INT_MAX));
    return PrintPageCount(nLines, m_nPageLines);
}

QFont CListingPrinter::PrintFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void CListingPrinter::OnPrint(QPainter& painter, int nPage) const {
    const int nLines = static_cast<int>(std::min<std::size_t>(m_store.Count(), INT_MAX));
    const SPrintPage page = PrintPageLines(nPage, nLines, m_nPageLines);
    QPaintDevice* device = painter.device();
    painter.save();
    painter.setFont(PrintFont());
    const QFontMetricsF metrics(painter.font(), device);
    const qreal step = metrics.height() + metrics.leading();
    const qreal x = kLeftTwips * device->logicalDpiX() / kTwipsPerInch;
    const qreal width = device->width();
    const qreal cell = metrics.horizontalAdvance(QLatin1Char('0'));
    painter.setClipRect(QRectF(0, 0, width, device->height()));
    painter.setPen(Qt::black);
    qreal y = 0;
    for (int i = page.nFirst; i < page.nEnd; ++i) {
        const QString text = CutAtWidth(
            metrics, cell, PrintedText(m_store.Line(static_cast<std::size_t>(i))), width - x);
        if (!text.isEmpty())
            painter.drawText(QPointF(x, y + metrics.ascent()), text);
        y += step;
    }
    painter.restore();
}

bool CListingPrinter::PrintPages(QPagedPaintDevice& device, int nFrom, int nTo,
                                 bool bLastFirst) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int nCount = nTo - nFrom + 1;
    for (int k = 0; k < nCount; ++k) {
        if (k > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        OnPrint(painter, bLastFirst ? nTo - k : nFrom + k);
    }
    return painter.end();
}

bool CListingPrinter::JobRange(const QPrinter& printer, int& nFrom, int& nTo,
                               bool& bLastFirst) const {
    const bool bRange = printer.printRange() == QPrinter::PageRange;
    const SPageRange range =
        ClampPageRange(bRange ? printer.fromPage() : 0, bRange ? printer.toPage() : 0, PageCount());
    nFrom = range.nFrom;
    nTo = range.nTo;
    bLastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    return nFrom <= nTo;
}

bool CListingPrinter::DrawJob(QPrinter& printer) const {
    int nFrom = 0;
    int nTo = 0;
    bool bLastFirst = false;
    if (!JobRange(printer, nFrom, nTo, bLastFirst))
        return true;
    return PrintPages(printer, nFrom, nTo, bLastFirst);
}

bool CListingPrinter::Print(QPrinter& printer, QString& error) const {
    int nFrom = 0;
    int nTo = 0;
    bool bLastFirst = false;
    if (!JobRange(printer, nFrom, nTo, bLastFirst))
        return true;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return PrintPdf(printer, nFrom, nTo, bLastFirst, error);
    if (!PrintPages(printer, nFrom, nTo, bLastFirst)) {
        error = QStringLiteral("Could not print on %1.").arg(printer.printerName());
        return false;
    }
    return true;
}

bool CListingPrinter::PrintPdf(QPrinter& printer, int nFrom, int nTo, bool bLastFirst,
                               QString& error) const {
    const QString target = printer.outputFileName();
    if (target.isEmpty()) {
        error = QStringLiteral("There is no printer to print on.");
        return false;
    }
    // The document is made whole in memory first and written by the one safe
    // writer: no half PDF is ever left at the target.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool bDrawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator().isEmpty() ? QStringLiteral("Lorvane")
                                                      : printer.creator());
        bDrawn = PrintPages(writer, nFrom, nTo, bLastFirst);
    }
    std::string reason = "the pages could not be drawn";
    if (bDrawn &&
        WriteFileAtomically(
            QFile::encodeName(target).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason))
        return true;
    error = QStringLiteral("Could not write %1:\n%2").arg(target, QString::fromLocal8Bit(reason));
    return false;
}
