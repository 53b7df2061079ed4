/*
 * Passes a read's status texts, wait cursor and event pumping to a CRunPacer that holds status
 * texts from construction to destruction, when it flushes them and updates the cursor.
 */
#include "ui/ReadHost.h"

#include "ui/DisplayText.h"
#include "ui/MessageBox.h"

CReadHost::CReadHost(QWidget* window, CRunPacer::PaneWriter writer)
    : m_pWindow(window), m_pacer(std::move(writer)) {
    m_pacer.BeginPacing();
}

CReadHost::~CReadHost() {
    m_pacer.EndPacing();
    m_pacer.ApplyWaitCursor();
}

void CReadHost::SetStatusText(int nPane, std::string_view text) {
    m_pacer.SetStatusText(nPane, text);
}

bool CReadHost::PumpMessages() {
    // Events are let through at most once per pacing interval.
    if (m_pacer.PumpDue())
        m_pacer.LetEventsThrough();
    return false;
}

void CReadHost::SetWaitCursor(bool bOn) {
    m_pacer.SetWaitCursor(bOn);
    if (!bOn)
        m_pacer.ApplyWaitCursor();
}

void CReadHost::ShowMessage(std::string_view text, EMessageIcon icon) {
    m_pacer.FlushStatus();
    ShowMessageBox(m_pWindow, DisplayText(text), icon);
}

void CReadHost::Beep() {
    SoundBeep();
}
