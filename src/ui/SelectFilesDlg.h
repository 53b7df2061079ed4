// "Select Files to Search": the user builds the Search File list by hand,
// adding files from any number of folders. When the dialog ends, the
// document's Search File list holds exactly what its Search File list box
// shows (see OnOK and OnCancel).
#pragma once

#include "search/LorvaneDoc.h"
#include "ui/SelectFilesFolder.h"

#include <QDialog>
#include <string>
#include <unordered_set>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CSelectFilesDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog edits `doc`'s Search File list. Shows no messages of its own
    // except when a folder cannot be listed and when a typed file name is not
    // in the file list.
    explicit CSelectFilesDlg(CLorvaneDoc& doc, QWidget* parent = nullptr);
    ~CSelectFilesDlg() override;

    // Settings the opener gives before running the dialog. The folder is
    // listed when the dialog is first shown (a dialog driven without being
    // shown lists nothing).
    // The folder shown first (ignored when empty or not a folder that can be
    // listed); the process's current folder otherwise, or "/" when that
    // cannot be listed either. Never shows a message.
    void SetInitialDirectory(const QString& strDirectory);
    // The file types: each entry "description|pattern;pattern"; `nIndex` is
    // the 1-based entry chosen first (out of range: the first). An empty list
    // offers "All Files|*.*".
    void SetFileTypes(const CStringArray& arrFilters, int nIndex);

    // The 1-based file type chosen when the dialog ended.
    int FileTypeIndex() const;
    // The folder shown, as its exact bytes (absolute).
    const std::string& Directory() const { return m_strDirectory; }

    // Shows `strFolder` (absolute, or relative to the folder shown; a leading
    // "~" is the home folder). A folder that cannot be listed is reported in
    // a message box (which pumps events) and the dialog stays where it was;
    // returns whether the folder changed. A new folder starts with nothing
    // selected in the file list and "A&dd" disabled.
    bool ChangeDirectory(const std::string& strFolder);

    // The buttons (also used by tests). None pumps events.
    void OnFileListAll();
    void OnFileListClear();
    void AddSelectedFiles();
    void OnSearchListAll();
    void OnSearchListClear();
    void OnRemove();
    // OK: text in "&File Name:" is applied first (a folder is entered, a
    // pattern lists files by it, a name selects that file) and the dialog
    // stays open. Otherwise files still selected in the file list are added,
    // the document gets the Search File list when it or the selection held
    // anything, and the dialog closes with OK when the list holds an entry.
    // A typed name that cannot be used is reported in a message box (which
    // pumps events).
    void OnOK();
    // Cancel, Escape and the close box: the document gets exactly the Search
    // File list; the dialog ends with OK when it holds entries, else with
    // Cancel.
    void OnCancel();

  public slots:
    void reject() override { OnCancel(); }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildLayout();
    void ListFiles();
    void ShowFolder(std::string strFolder, SFolderContents contents);
    void SetFileListNoneSelected();
    void SetFileListSomeSelected();
    void OnFileListSelectionChanged();
    void UpdateSearchListButtons();
    void ShowFilesAdded();
    void AppendSearchEntry(const std::string& strPath);
    void EnterFolderItem();
    void GoToTypedDirectory();
    bool ApplyTypedName(const QString& strTyped);
    std::vector<std::string> SearchListEntries() const;
    const std::vector<std::string>& CurrentPatterns() const;

    CLorvaneDoc& m_doc;
    bool m_bInitialized = false;
    bool m_bShown = false;
    QString m_strFilesAdded;
    std::string m_strDirectory;
    std::vector<SFileType> m_arrFileTypes;
    int m_nFileType = 0; // 0-based
    // Patterns typed into "&File Name:"; they list the files until another
    // file type is chosen.
    std::vector<std::string> m_arrTypedPatterns;
    std::unordered_multiset<std::string> m_setEntries; // the Search File list's paths

    QLineEdit* m_pFileName;
    QListWidget* m_pFileList;
    QPushButton* m_pFileAll;
    QPushButton* m_pFileClear;
    QPushButton* m_pAdd;
    QLineEdit* m_pDirPath;
    QListWidget* m_pDirList;
    QComboBox* m_pFileType;
    QListWidget* m_pSearchList;
    QPushButton* m_pRemove;
    QPushButton* m_pSearchClear;
    QPushButton* m_pSearchAll;
    QLabel* m_pFilesAdded;
};
