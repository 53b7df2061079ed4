// "Preferences": tab spaces, Find Strings to remember, the thickness of the
// band around the list, the editor command and the default way of choosing
// files. Save checks the values, copies them into the document and writes
// them to the settings file; Cancel stores nothing.
#pragma once

#include "search/LorvaneDoc.h"

#include <QDialog>
#include <string>

class CPreferencesDlg : public QDialog {
    Q_OBJECT
  public:
    // Shows `doc`'s values; Save writes section "Preferences" (and deletes
    // surplus "Recent Search Strings") of `strSettingsFile`. Refusals show
    // their messages through ShowMessageBox.
    CPreferencesDlg(CLorvaneDoc& doc, std::string strSettingsFile, QWidget* parent = nullptr);
    ~CPreferencesDlg() override;

  public slots:
    // Escape and the close box do nothing: only Save and Cancel close it.
    void reject() override {}
};
