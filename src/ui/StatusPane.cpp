#include "ui/StatusPane.h"

#include <QFontMetrics>

CStatusPane::CStatusPane(QWidget* parent) : QLabel(parent) {}

void CStatusPane::SetUsualTexts(const QStringList& texts) {
    m_arrUsualTexts = texts;
}

int CStatusPane::WidthFor(const QString& text) const {
    // The frame and the label's own margin and indent (half an "x" on the
    // side the text starts when there is a frame and no indent is set).
    const QFontMetrics metrics = fontMetrics();
    const int nFrame = width() - contentsRect().width();
    const int nIndent =
        indent() >= 0 ? indent()
                      : (frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    // One pixel more for a text whose drawn width rounds up.
    return metrics.horizontalAdvance(text) + nFrame + 2 * margin() + nIndent + 1;
}

int CStatusPane::NeededWidth() const {
    return WidthFor(text());
}

int CStatusPane::UsualWidth() const {
    int nWidth = NeededWidth();
    for (const QString& usual : m_arrUsualTexts)
        nWidth = std::max(nWidth, WidthFor(usual));
    return nWidth;
}
