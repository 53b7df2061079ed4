// "File Filters": the user's named lists of file patterns. Everything is
// edited in the dialog's list; Done, the only way out, copies the list into
// the document and writes it to the settings file.
#pragma once

#include "search/LorvaneDoc.h"

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Most entries the settings file keeps ("Filter1" to "Filter100").
inline constexpr int kMaxFileFilters = 100;
// Longest description and pattern list of an entry, in characters as typed
// (a letter such as "é" or "中" is one). An entry must also fit a settings
// value in the form it is stored (the locale's 8-bit form, UTF-8 bytes).
inline constexpr int kMaxFilterDescription = 30;
inline constexpr int kMaxFilterPattern = 60;

class CFileFiltersDlg : public QDialog {
    Q_OBJECT
  public:
    // Edits `doc`'s filter list; Done writes section "File Filters" of
    // `strSettingsFile`. Checks show their messages through ShowMessageBox.
    CFileFiltersDlg(CLorvaneDoc& doc, std::string strSettingsFile, QWidget* parent = nullptr);
    ~CFileFiltersDlg() override;

    // Dialog data, exchanged with the description and filter edits by
    // ReadControls / WriteControls.
    QString m_strDescription;
    QString m_strPattern;

    // The buttons' actions (also used by tests). Add and Replace check the
    // edits first; a refused entry shows its message (stop icon), puts the
    // focus on the edit to correct and changes nothing: the edits keep the
    // texts as typed and the list stays as it was. None of them writes the
    // settings file. Each shows at most one message box, and so may pump
    // events.
    void OnAdd();
    void OnReplace();
    void OnRemove();
    void OnUp();
    void OnDown();
    // Writes every entry as "Filter1".."FilterN" and deletes the keys from
    // N + 1 to 100, all in one write. Only when that write succeeds is the
    // document's list replaced and the dialog closed (accepted); otherwise a
    // message names the settings file and the reason, and the dialog stays
    // open with its list as edited.
    void OnDone();
    // Loads `item`'s description and pattern list into the edits; the
    // selection stays, so Replace then replaces that line.
    void OnDoubleClickList(QTreeWidgetItem* item);
    // Enables Replace and Remove when a line is selected, Up unless it is the
    // first line, Down unless it is the last.
    void UpdateFilterButtons();

  public slots:
    // Escape and the close box do nothing: only Done closes the dialog.
    void reject() override {}

  protected:
    // The dialog has no close box, and a close request is refused.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Sets up the list's two columns and places the controls.
    void LayOut(QPushButton* help);
    void ReadControls();
    void WriteControls();
    // Shows `text` with the stop icon and puts the focus on `edit`.
    void Refuse(const QString& text, QLineEdit* edit);
    // Runs the checks of Add and Replace on the members; on success returns
    // true with the trimmed description and the rejoined pattern list, as
    // stored.
    bool CheckEntry(std::string& strDescription, std::string& strPattern);
    bool CheckEntryLengths();
    // The stored entry "description|patterns" must fit a settings value.
    bool CheckStoredLength(const std::string& strDescription, const std::string& strPattern);
    bool TrimAndCheckEntry(std::string& strDescription, std::string& strPattern);
    bool CheckDescription(const std::string& strDescription);
    bool NormalizeFilter(std::string& strPattern);
    // After an entry went into the list: empty edits and no selection.
    void ClearEntry();
    int SelectedRow() const;
    void SelectRow(int nRow);
    void MoveSelected(int nBy);

    CLorvaneDoc& m_doc;
    std::string m_strSettingsFile;
    QTreeWidget* m_pList;
    QLineEdit* m_pDescription;
    QLineEdit* m_pPattern;
    QPushButton* m_pUp;
    QPushButton* m_pDown;
    QPushButton* m_pAdd;
    QPushButton* m_pReplace;
    QPushButton* m_pRemove;
    QPushButton* m_pDone;
};
