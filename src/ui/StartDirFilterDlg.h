// "Select Files to Search by Starting Directory and File Filter": where a
// directory search starts, its filter, what it leaves out (exclusions, what
// Git ignores, hidden folders) and whether it goes into sub-directories. Start is the default
// button: Enter presses the push button that has the focus, and Start when the focus is anywhere
// else; Escape cancels.
#pragma once

#include "search/Preferences.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

// What the dialog starts with: the last path and filter, the filter entries
// whose pattern lists it offers, whether sub-directories are searched, the
// last exclusions and the recent ones (newest first) it offers, and the two
// check boxes' last states.
struct SStartDirChoice {
    std::string strStartDir;
    std::string strFilter;
    std::vector<std::string> arrFilters;
    bool bSubDirs = true;
    std::string strExclude;
    std::vector<std::string> arrExcludeHistory;
    bool bGitIgnore = false;
    bool bHidden = false;
};

// What the dialog starts with for a document whose preferences are `prefs`.
SStartDirChoice StartDirChoiceOf(const SPreferences& prefs);

class CStartDirFilterDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog starts with the run's last path and last filter ("*.*" when
    // none) from `choice` and offers the pattern lists of its filter entries;
    // the exclusions, their history and the check boxes start as `choice`
    // has them. Start writes "LastFilter", "LastExclude", "SkipGitIgnored",
    // "SearchHidden" and the recent exclusions to `strSettingsFile` (a failed
    // write is not reported: the search goes on); the chosen values are the
    // members below.
    CStartDirFilterDlg(const SStartDirChoice& choice, std::string strSettingsFile,
                       QWidget* parent = nullptr);

    QString m_strStartDir;
    bool m_bSubDirs = true;
    QString m_strFilter;
    QString m_strExclude; // may be empty: nothing is excluded by name
    bool m_bGitIgnore = false;
    bool m_bHidden = false;
    // The recent exclusions after Start: the ones used moved to the front,
    // no duplicates, at most kMaxExcludeHistory; an empty list is not added.
    std::vector<std::string> m_arrExcludeHistory;

    // Start: checks the fields in order (the first failing check shows its
    // message and keeps the dialog open), then stores and closes with OK.
    void OnStart();
    // Browse: picks the start directory in a directory chooser that starts in
    // the typed one; a cancelled chooser changes nothing.
    void OnBrowse();

  private:
    void ReadControls();
    void WriteControls();
    void WriteSettings();

    std::string m_strSettingsFile;
    QLineEdit* m_pStartDir;
    QComboBox* m_pFilter;
    QComboBox* m_pExclude;
    QCheckBox* m_pSubDirs;
    QCheckBox* m_pGitIgnore;
    QCheckBox* m_pHidden;
};
