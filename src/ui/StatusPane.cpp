#include "ui/StatusPane.h"

#include <QFontMetrics>

CStatusPane::CStatusPane(QWidget* parent) : QLabel(parent) {}

void CStatusPane::SetUsualTexts(const QStringList& texts) {
    m_arrUsualTexts = texts;
    updateGeometry();
}

QSize CStatusPane::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    // What the label adds around its text: frame, margin and indent.
    const QFontMetrics metrics = fontMetrics();
    const int nAround = hint.width() - metrics.horizontalAdvance(text());
    for (const QString& usual : m_arrUsualTexts)
        hint.setWidth(std::max(hint.width(), metrics.horizontalAdvance(usual) + nAround));
    return hint;
}

QSize CStatusPane::minimumSizeHint() const {
    return QLabel::sizeHint();
}
