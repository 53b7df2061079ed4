#include "ui/StatusBarPanes.h"

#include "ui/StatusPane.h"

#include <QEvent>
#include <QStatusBar>
#include <algorithm>

CStatusBarPanes::CStatusBarPanes(QStatusBar& bar) : QObject(&bar) {
    const QStringList usual[3] = {
        {},
        {QStringLiteral("File 100 %processed"), QStringLiteral("99999 Directory's Examined"),
         QStringLiteral("32000/128000 Lines")},
        {QStringLiteral("99999 out of 99999 searched"), QStringLiteral("Display Frame 4 of 4"),
         QStringLiteral("128000 Lines")},
    };
    for (int pane = 0; pane < 3; ++pane) {
        m_arrPanes[pane] = new CStatusPane(bar.window());
        m_arrPanes[pane]->setObjectName(QStringLiteral("StatusPane%1").arg(pane));
        m_arrPanes[pane]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_arrPanes[pane]->SetUsualTexts(usual[pane]);
        if (pane == 0) {
            m_arrPanes[pane]->setMinimumWidth(1);
            bar.addWidget(m_arrPanes[pane], 1);
        } else {
            m_arrPanes[pane]->setFixedWidth(m_arrPanes[pane]->UsualWidth());
            bar.addPermanentWidget(m_arrPanes[pane]);
        }
    }
    // Pane 0 stretches: its size changes whenever the room of the three does.
    m_arrPanes[0]->installEventFilter(this);
    // Menu prompts show in pane 0 and give way to "Ready" after them.
    connect(&bar, &QStatusBar::messageChanged, this,
            [this](const QString& message) { m_arrPanes[0]->setVisible(message.isEmpty()); });
    SetText(0, QStringLiteral("Ready"));
}

QLabel* CStatusBarPanes::Pane(int nPane) const {
    return m_arrPanes[nPane];
}

void CStatusBarPanes::SetText(int nPane, const QString& text) {
    if (nPane < 0 || nPane >= 3 || m_arrPanes[nPane]->text() == text)
        return;
    m_arrPanes[nPane]->setText(text);
    Fit();
}

void CStatusBarPanes::Fit() {
    // Only a laid-out pane 0 tells the room of the three panes.
    if (m_arrPanes[0]->isHidden())
        return;
    const int nRoom = m_arrPanes[0]->width() + m_arrPanes[1]->width() + m_arrPanes[2]->width();
    const int nUsual[2] = {m_arrPanes[1]->UsualWidth(), m_arrPanes[2]->UsualWidth()};
    const int nSlack[2] = {nUsual[0] - m_arrPanes[1]->NeededWidth(),
                           nUsual[1] - m_arrPanes[2]->NeededWidth()};
    // Panes 1 and 2 are as wide as their longest usual texts. Short of room
    // for pane 0's text, they give up what their texts of the moment do not
    // need, in proportion; pane 0 takes the room that is left.
    const int nShort = m_arrPanes[0]->NeededWidth() + nUsual[0] + nUsual[1] - nRoom;
    const int nGive = std::clamp(nShort, 0, nSlack[0] + nSlack[1]);
    const int nGive1 = nGive > 0 ? nGive * nSlack[0] / (nSlack[0] + nSlack[1]) : 0;
    const int nWidth[2] = {nUsual[0] - nGive1, nUsual[1] - (nGive - nGive1)};
    for (int i = 0; i < 2; ++i) {
        if (m_arrPanes[i + 1]->width() != nWidth[i] ||
            m_arrPanes[i + 1]->minimumWidth() != nWidth[i])
            m_arrPanes[i + 1]->setFixedWidth(nWidth[i]);
    }
}

bool CStatusBarPanes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_arrPanes[0] &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Fit();
    return QObject::eventFilter(watched, event);
}
