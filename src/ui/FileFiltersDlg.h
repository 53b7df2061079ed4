// "File Filters": the user's named lists of file patterns. Everything is
// edited in the dialog's list; Done, the only way out, copies the list into
// the document and writes it to the settings file.
#pragma once

#include "search/LorvaneDoc.h"

#include <QDialog>
#include <string>

class CFileFiltersDlg : public QDialog {
    Q_OBJECT
  public:
    // Edits `doc`'s filter list; Done writes section "File Filters" of
    // `strSettingsFile`. Checks show their messages through ShowMessageBox.
    CFileFiltersDlg(CLorvaneDoc& doc, std::string strSettingsFile, QWidget* parent = nullptr);
    ~CFileFiltersDlg() override;

  public slots:
    // Escape and the close box do nothing: only Done closes the dialog.
    void reject() override {}
};
