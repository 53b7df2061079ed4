#include "ui/RunPacer.h"

#include "ui/DisplayText.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

int g_nIntervalMs = 40;

} // namespace

void CRunPacer::SetIntervalMs(int nMs) {
    g_nIntervalMs = nMs;
}

CRunPacer::CRunPacer(PaneWriter writer) : m_writer(std::move(writer)) {}

CRunPacer::~CRunPacer() {
    m_nWaitRequests = 0;
    ApplyWaitCursor();
}

void CRunPacer::BeginPacing() {
    if (m_nPacing++ == 0)
        m_sincePump.invalidate();
}

void CRunPacer::EndPacing() {
    if (m_nPacing > 0 && --m_nPacing == 0)
        FlushStatus();
}

void CRunPacer::SetStatusText(int nPane, std::string_view text) {
    if (nPane < 0 || nPane > 2)
        return;
    m_arrPanes[nPane].assign(text);
    m_arrDirty[nPane] = true;
    if (m_nPacing == 0)
        FlushStatus();
}

void CRunPacer::FlushStatus() {
    for (int pane = 0; pane < 3; ++pane) {
        if (m_arrDirty[pane]) {
            m_arrDirty[pane] = false;
            m_writer(pane, DisplayText(m_arrPanes[pane]));
        }
    }
}

bool CRunPacer::PumpDue() {
    if (m_sincePump.isValid() && m_sincePump.elapsed() < g_nIntervalMs)
        return false;
    m_sincePump.start();
    return true;
}

void CRunPacer::SetWaitCursor(bool bOn) {
    if (bOn) {
        ++m_nWaitRequests;
        ApplyWaitCursor();
    } else if (m_nWaitRequests > 0) {
        --m_nWaitRequests;
    }
}

void CRunPacer::ApplyWaitCursor() {
    // A box the operation did not wait for is shown over it: the program is
    // not hung, and the box takes clicks.
    const bool bWanted = m_nWaitRequests > 0 && !IsBoxOpenWithoutWaiting();
    if (bWanted == m_bWaitShown)
        return;
    m_bWaitShown = bWanted;
    if (bWanted)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CRunPacer::LetEventsThrough() {
    FlushStatus();
    ApplyWaitCursor();
    // A box that one of these events asks for must not hold the operation.
    const CEventPumpScope pump;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
