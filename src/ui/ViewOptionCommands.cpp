// The view's Options commands: the Preferences and File Filters dialogs.
#include "ui/FileFiltersDlg.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MessageBox.h"
#include "ui/PreferencesDlg.h"

#include <QListView>

void CLorvaneView::OnPreferences() {
    CPreferencesDlg dialog(m_document.Doc(), SettingsFile(), this);
    const bool bSaved = RunDialog(dialog) == QDialog::Accepted;
    // A saved "Border" shows at once in every window of this document
    // (their owner applies it), without waiting for a size change.
    if (bSaved)
        emit PreferencesSaved();
    // Whatever button closed it, the whole view is repainted.
    update();
    m_pList->viewport()->update();
}

void CLorvaneView::OnFileFilters() {
    CFileFiltersDlg dialog(m_document.Doc(), SettingsFile(), this);
    RunDialog(dialog);
}
