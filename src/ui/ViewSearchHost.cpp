#include "ui/ViewSearchHost.h"

#include "platform/ProfileFile.h"
#include "ui/LocalText.h"
#include "ui/LorvaneDocument.h"
#include "ui/MessageBox.h"
#include "ui/StartDirFilterDlg.h"

CViewSearchHost::CViewSearchHost(QWidget& view, CLorvaneDocument& document,
                                 std::string strSettingsFile, int nFrameSize,
                                 CRunPacer::PaneWriter writer, SRows rows)
    : m_view(view), m_document(document), m_strSettingsFile(std::move(strSettingsFile)),
      m_nFrameSize(nFrameSize), m_pacer(std::move(writer)), m_rows(std::move(rows)) {}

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
    ShowMessageBox(&m_view, FromLocal(text), icon);
}

void CViewSearchHost::AppendListLine(int nIndex) {
    m_rows.appended(nIndex);
}

void CViewSearchHost::Beep() {
    SoundBeep();
}

bool CViewSearchHost::ShowStartDirDialog(SStartDirChoice& choice) {
    CStartDirFilterDlg dialog(choice, SettingsFile(), &m_view);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    choice.strStartDir = ToLocal(dialog.m_strStartDir);
    choice.strFilter = ToLocal(dialog.m_strFilter);
    choice.bSubDirs = dialog.m_bSubDirs;
    return true;
}

std::string CViewSearchHost::SettingsFile() const {
    return m_strSettingsFile;
}

void CViewSearchHost::WriteSetting(std::string_view section, std::string_view key,
                                   std::string_view value) {
    WritePrivateProfileStringA(section, key, value, SettingsFile());
}
