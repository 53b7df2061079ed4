// "Select Files to Search": the user builds the Search File list by hand,
// adding files from any number of folders. When the dialog ends, the
// document's Search File list holds exactly what its Search File list box
// shows (see OnOK and OnCancel).
#pragma once

#include "search/LorvaneDoc.h"

#include <QDialog>

class CSelectFilesDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog edits `doc`'s Search File list. Shows no messages of its own
    // except when a folder cannot be listed.
    explicit CSelectFilesDlg(CLorvaneDoc& doc, QWidget* parent = nullptr);
    ~CSelectFilesDlg() override;

    // Settings the opener gives before running the dialog.
    // The folder shown first (ignored when empty or not a folder).
    void SetInitialDirectory(const QString& strDirectory);
    // The file types: each entry "description|pattern;pattern"; `nIndex` is
    // the 1-based entry chosen first (out of range: the first). An empty list
    // offers "All Files|*.*".
    void SetFileTypes(const CStringArray& arrFilters, int nIndex);

    // The 1-based file type chosen when the dialog ended.
    int FileTypeIndex() const;
};
