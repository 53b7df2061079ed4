// "Select Files to Search by Starting Directory and File Filter": where a
// directory search starts, its filter and whether it goes into
// sub-directories. Start is the default button: Enter presses the push button
// that has the focus, and Start when the focus is anywhere else; Escape
// cancels.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

// What the dialog starts with: the last path and filter, and the filter
// entries whose pattern lists it offers.
struct SStartDirChoice {
    std::string strStartDir;
    std::string strFilter;
    std::vector<std::string> arrFilters;
};

class CStartDirFilterDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog starts with the run's last path and last filter ("*.*" when
    // none) from `choice` and offers the pattern lists of its filter entries.
    // Start writes "LastFilter" to `strSettingsFile`; the chosen values are
    // the members below.
    CStartDirFilterDlg(const SStartDirChoice& choice, std::string strSettingsFile,
                       QWidget* parent = nullptr);

    QString m_strStartDir;
    bool m_bSubDirs = true;
    QString m_strFilter;

    // Start: checks the fields in order (the first failing check shows its
    // message and keeps the dialog open), then stores and closes with OK.
    void OnStart();
    // Browse: picks the start directory in a directory chooser that starts in
    // the typed one; a cancelled chooser changes nothing.
    void OnBrowse();

  private:
    void ReadControls();
    void WriteControls();

    std::string m_strSettingsFile;
    QLineEdit* m_pStartDir;
    QComboBox* m_pFilter;
    QCheckBox* m_pSubDirs;
};
