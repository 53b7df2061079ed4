/*
 * Shows the lines a preview read in a read-only, non-wrapping text edit, one block per line.
 * ShowLines joins the lines and keeps each line's match spans by block number, which
 * CMatchHighlighter reads by reference while Qt formats the blocks; it then tints the hit's blocks
 * and resizes the gutter. The gutter is a child widget over the left viewport margin whose
 * painting calls back into PaintGutter, numbering blocks from m_nFirstLine, where 0 means no
 * numbers and a zero-width gutter.
 */
#include "ui/PreviewText.h"

#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

// The numbers' column left of the text.
class CPreviewGutter : public QWidget {
  public:
    explicit CPreviewGutter(CPreviewText& text) : QWidget(&text), m_text(text) {
        setObjectName(QStringLiteral("PreviewGutter"));
    }

  protected:
    void paintEvent(QPaintEvent* event) override { m_text.PaintGutter(event); }

  private:
    CPreviewText& m_text;
};

// Draws each block's matches; the spans come from the reader, never from
// matching here.
class CMatchHighlighter : public QSyntaxHighlighter {
  public:
    // Holds a reference to the view's per-block spans, not a copy, so each highlightBlock sees the
    // spans as they are when Qt formats that block.
    CMatchHighlighter(QTextDocument* document, const QWidget& widget,
                      const std::vector<std::vector<std::pair<int, int>>>& matches)
        : QSyntaxHighlighter(document), m_widget(widget), m_matches(matches) {}

  protected:
    void highlightBlock(const QString&) override {
        const int nBlock = currentBlock().blockNumber();
        // Blocks past the stored spans, as in a shown message, get no format.
        if (nBlock < 0 || static_cast<std::size_t>(nBlock) >= m_matches.size())
            return;
        QTextCharFormat format;
        format.setBackground(m_widget.palette().color(QPalette::Highlight));
        format.setForeground(m_widget.palette().color(QPalette::HighlightedText));
        for (const auto& [nStart, nLength] : m_matches[static_cast<std::size_t>(nBlock)])
            setFormat(nStart, nLength, format);
    }

  private:
    const QWidget& m_widget;
    const std::vector<std::vector<std::pair<int, int>>>& m_matches;
};

// The hit's lines: a quarter of the highlight colour over the base, which
// reads on light and dark palettes alike.
QColor TintOf(const QPalette& palette) {
    // Each channel is (3 × base + highlight) / 4 in integer division; a white base with a
    // highlight of (0, 120, 215) gives (191, 221, 245).
    const QColor base = palette.color(QPalette::Base);
    const QColor mark = palette.color(QPalette::Highlight);
    return QColor((base.red() * 3 + mark.red()) / 4, (base.green() * 3 + mark.green()) / 4,
                  (base.blue() * 3 + mark.blue()) / 4);
}

} // namespace

CPreviewText::CPreviewText(QWidget* parent)
    : QPlainTextEdit(parent), m_pGutter(new CPreviewGutter(*this)),
      m_pHighlighter(new CMatchHighlighter(document(), *this, m_arrMatches)) {
    setObjectName(QStringLiteral("PreviewText"));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    // Only a click gives it the focus: selecting listing lines never moves
    // the keyboard away from the list.
    setFocusPolicy(Qt::ClickFocus);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A scroll moves the gutter's pixels by the same dy; any other repaint of the text repaints
    // only the gutter strip at the same height.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            m_pGutter->scroll(0, dy);
        else
            m_pGutter->update(0, rect.y(), m_pGutter->width(), rect.height());
    });
    UpdateGutter();
}

void CPreviewText::ShowLines(unsigned nFirstLine, std::vector<SPreviewLine> lines,
                             unsigned nMarkFirst, unsigned nMarkLast) {
    m_nFirstLine = nFirstLine;
    m_nMarkFirst = nMarkFirst;
    m_nMarkLast = nMarkLast;
    m_arrMatches.clear();
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += lines[i].strText;
        // Spans are taken in line order, so line i's spans belong to block i, as the highlighter
        // indexes them.
        m_arrMatches.push_back(std::move(lines[i].arrMatches));
    }
    // The spans must be stored before the text goes in, because setting the text makes the
    // highlighter format the new blocks.
    setPlainText(text);
    // The tint goes on after the text, because setPlainText replaces every block with an
    // unformatted one.
    ApplyTint();
    UpdateGutter();
}

void CPreviewText::ShowMessage(const QString& text) {
    m_nFirstLine = 0;
    m_nMarkFirst = m_nMarkLast = 0;
    m_arrMatches.clear();
    setPlainText(text);
    UpdateGutter();
}

void CPreviewText::ApplyTint() {
    if (m_nMarkFirst == 0 || m_nFirstLine == 0)
        return;
    QTextBlockFormat tinted;
    tinted.setBackground(TintOf(palette()));
    QTextCursor cursor(document());
    // Starts no earlier than the first shown line and stops at the first missing block; lines
    // shown from 10 with the hit on 13 to 14 tint blocks 3 and 4.
    for (unsigned nLine = std::max(m_nMarkFirst, m_nFirstLine); nLine <= m_nMarkLast; ++nLine) {
        const QTextBlock block = document()->findBlockByNumber(int(nLine - m_nFirstLine));
        if (!block.isValid())
            break;
        cursor.setPosition(block.position());
        cursor.setBlockFormat(tinted);
    }
}

bool CPreviewText::IsMarked(int nBlock) const {
    const QTextBlock block = document()->findBlockByNumber(nBlock);
    // Any block background counts as the tint, since ApplyTint is the only code here that sets
    // one.
    return block.isValid() && block.blockFormat().background().style() != Qt::NoBrush;
}

std::vector<std::pair<int, int>> CPreviewText::Highlights(int nBlock) const {
    std::vector<std::pair<int, int>> ranges;
    const QTextBlock block = document()->findBlockByNumber(nBlock);
    if (!block.isValid() || block.layout() == nullptr)
        return ranges;
    const QColor highlight = palette().color(QPalette::Highlight);
    // Reads back what the highlighter drew: the layout's format ranges whose background is the
    // palette's current Highlight colour.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (range.format.background().color() == highlight)
            ranges.emplace_back(range.start, range.length);
    }
    return ranges;
}

void CPreviewText::SetTextFont(const QFont& font) {
    setFont(font);
    m_pGutter->setFont(font);
    ApplyTabStops();
    UpdateGutter();
}

void CPreviewText::SetTabSpaces(int nSpaces) {
    m_nTabSpaces = std::max(1, nSpaces);
    ApplyTabStops();
}

void CPreviewText::ApplyTabStops() {
    // Measured with the current font, so it is redone whenever the font changes.
    setTabStopDistance(m_nTabSpaces * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

void CPreviewText::UpdateGutter() {
    int nWidth = 0;
    if (m_nFirstLine != 0) {
        const unsigned nLast = m_nFirstLine + unsigned(std::max(0, blockCount() - 1));
        nWidth = fontMetrics().horizontalAdvance(QString::number(nLast)) +
                 2 * fontMetrics().horizontalAdvance(QLatin1Char(' '));
    }
    setViewportMargins(nWidth, 0, 0, 0);
    const QRect area = contentsRect();
    m_pGutter->setGeometry(area.left(), area.top(), nWidth, area.height());
    m_pGutter->update();
}

void CPreviewText::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    UpdateGutter();
}

void CPreviewText::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Re-running the highlighter draws the spans in the new palette's colours, which
        // Highlights also compares against.
        m_pHighlighter->rehighlight();
        ApplyTint();
    } else if (event->type() == QEvent::FontChange) {
        ApplyTabStops();
        UpdateGutter();
    }
}

void CPreviewText::PaintGutter(QPaintEvent* event) {
    QPainter painter(m_pGutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (m_nFirstLine == 0)
        return;
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int nRight = m_pGutter->width() - fontMetrics().horizontalAdvance(QLatin1Char(' '));
    QTextBlock block = firstVisibleBlock();
    // Block tops are in viewport coordinates; blocks are walked until one starts below the damaged
    // area, and only those reaching its top are drawn.
    int nTop = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && nTop <= event->rect().bottom()) {
        const int nBottom = nTop + qRound(blockBoundingRect(block).height());
        if (nBottom >= event->rect().top())
            painter.drawText(0, nTop, nRight, fontMetrics().height(), Qt::AlignRight,
                             QString::number(m_nFirstLine + unsigned(block.blockNumber())));
        block = block.next();
        nTop = nBottom;
    }
}
