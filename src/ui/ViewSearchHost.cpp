#include "ui/ViewSearchHost.h"

#include "ui/DisplayText.h"
#include "ui/LorvaneDocument.h"
#include "ui/MessageBox.h"

CViewSearchHost::CViewSearchHost(QWidget& view, CLorvaneDocument& document, int nFrameSize,
                                 CRunPacer::PaneWriter writer, SRows rows)
    : m_view(view), m_document(document), m_nFrameSize(nFrameSize), m_pacer(std::move(writer)),
      m_rows(std::move(rows)) {}

void CViewSearchHost::SetStatusText(int nPane, std::string_view text) {
    m_pacer.SetStatusText(nPane, text);
}

bool CViewSearchHost::PumpMessages() {
    // The run asks for a pump after every file; letting events through (and
    // repainting) that often would cost more than the search itself.
    if (!m_pacer.PumpDue())
        return m_document.IsStopAsked();
    m_rows.flush();
    m_pacer.LetEventsThrough();
    return m_document.IsStopAsked();
}

void CViewSearchHost::SetWaitCursor(bool bOn) {
    m_pacer.SetWaitCursor(bOn);
}

void CViewSearchHost::ShowMessage(std::string_view text, EMessageIcon icon) {
    ShowMessageBox(&m_view, DisplayText(text), icon);
}

void CViewSearchHost::AppendListLine(int nIndex) {
    m_rows.appended(nIndex);
}

void CViewSearchHost::Beep() {
    SoundBeep();
}
