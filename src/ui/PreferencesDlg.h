// "Preferences": tab spaces, Find Strings to remember, the thickness of the
// band around the list, the editor command, the default way of choosing
// files and whether a listing names the files without a match. Save checks the values, copies them
// into the document and writes them to the settings file; Cancel stores nothing.
#pragma once

#include "search/LorvaneDoc.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPreferencesDlg : public QDialog {
    Q_OBJECT
  public:
    // Shows `doc`'s values; Save writes section "Preferences" (and deletes
    // surplus "Recent Search Strings") of `strSettingsFile`. Refusals show
    // their messages through ShowMessageBox.
    CPreferencesDlg(CLorvaneDoc& doc, std::string strSettingsFile, QWidget* parent = nullptr);
    ~CPreferencesDlg() override;

    // Dialog data, exchanged with the controls in this order.
    bool m_bByStartDir = false;
    bool m_bByFileDialog = true;
    unsigned m_nTabSpaces = 4;
    int m_nFindStrings = 1;
    QString m_strEditor;
    unsigned m_nFrameThickness = 3;
    bool m_bListMisses = true; // "List files without a match"

    // The editor command templates the Editor field's drop-down offers.
    static QStringList EditorTemplates();

    // The Editor field's text for the program at `path`: the path itself, in
    // double quotes when it holds a blank, so an editor command splits it
    // into one word. Empty when no command can name it as one word (a double
    // quote, "%f" or "%l" in the path). Never fails; does not pump events.
    static QString EditorCommandFor(const QString& path);

    // Clicks of the check boxes and buttons (also used by tests). The check
    // boxes act as a pair of radio buttons and touch no other field. Browse
    // and Save show message boxes and dialogs through MessageBox.h, so they
    // pump events.
    void OnByFileDialog();
    void OnByStartDir();
    // Lets the user pick the editor program; a chosen executable file
    // replaces the whole editor command, anything else is refused with a
    // message and the command is kept.
    void OnBrowseEditor();
    // Checks the fields, writes every key at once and, only when the write
    // succeeded, updates the document and closes the dialog. A refused field
    // or a failed write leaves the dialog open with the fields as typed
    // (the thickness field excepted, which is corrected to 1 or 20).
    void OnSave();

  public slots:
    // Escape and the close box do nothing: only Save and Cancel close it.
    void reject() override {}

  protected:
    // Ignored: the dialog offers no close box, and a close asked for by the
    // window system (Alt+F4) leaves it open.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Puts the fields to the left, the buttons Save, Help and Cancel to the
    // right.
    void LayOut(QPushButton* browse, QPushButton* save, QPushButton* help, QPushButton* cancel);
    // How far reading the fields got.
    enum class EExchange {
        Complete,      // every field read
        TabOutOfRange, // the tab value was taken; the fields after it were not read
        Refused,       // a field could not be read; nothing after it was read
    };
    EExchange ReadControls();
    void WriteControls();
    void WriteCheckBoxes();
    void FocusField(QLineEdit* field);
    bool WriteSettings(const std::string& strEditor);

    CLorvaneDoc& m_doc;
    std::string m_strSettingsFile;
    QLineEdit* m_pTabSpaces;
    QLineEdit* m_pFindStrings;
    QLineEdit* m_pFrameThickness;
    QComboBox* m_pEditor;
    QCheckBox* m_pByFileDialog;
    QCheckBox* m_pByStartDir;
    QCheckBox* m_pListMisses;
};
