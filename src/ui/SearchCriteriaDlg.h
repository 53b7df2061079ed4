// "Multi-Line Lorvane": the Lorvane, the matching options and how the files
// are chosen. Begin checks the Lorvane, copies the options into the document
// and remembers the Lorvane among the recent ones (and "Perl-compatible" as
// it was left).
#pragma once

#include <QDialog>
#include <string>

class CLorvaneDoc;
struct SSearchCriteria;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CSearchCriteriaDlg : public QDialog {
    Q_OBJECT
  public:
    // `strSettingsFile` receives the recent Find Strings.
    CSearchCriteriaDlg(CLorvaneDoc& doc, std::string strSettingsFile, QWidget* parent = nullptr);

    // Dialog data, exchanged with the controls by ReadControls / WriteControls.
    QString m_strFind;
    bool m_bDlgWholeWord = false;
    bool m_bDlgMatchCase = false;
    QString m_strFileCount = QStringLiteral("0 files on the Search File list!");
    bool m_bViaFileDialog = false;
    bool m_bByDirectory = false;
    bool m_bDlgWildCards = false;
    bool m_bDlgRegExp = false;
    bool m_bDlgPcre = false; // "Perl-compatible", as it was last left
    bool m_bDlgUnixFile = false;

    // Writes the recent Find Strings with the document's Lorvane in front.
    void SaveRecentFindStrings();

    // Shows the Lorvane, the options and the way of choosing files of
    // `criteria` (a search being repeated), as if the user had typed and
    // clicked them: the special characters offered and the options that may
    // be combined follow, and Begin is enabled as the mode allows (the
    // document's Search File list counts). Does not pump events.
    void StartWith(const SSearchCriteria& criteria);

    // Clicks and double-clicks of the controls (also used by tests).
    void OnViaFileDialog();
    void OnByDirectory();
    void OnRegExp();
    // "Perl-compatible" was clicked: "Unix File Type" has no meaning with it.
    void OnPcre();
    void OnWildCards();
    // Runs the Select Files dialog (which pumps events), then enables Begin
    // when the Search File list holds a file, shows the count, and stores
    // and writes the file type chosen as "LastFilterIndex".
    void OnSelectFiles();
    void OnSpecialCharacter(QListWidgetItem* item);
    void OnBegin();

  public slots:
    // Only Cancel closes the dialog without Begin: Escape does nothing.
    void reject() override {}

  protected:
    // Enter presses the push button that has the focus (Begin, Help, Cancel,
    // Select Files) and does nothing elsewhere; Escape does nothing. So the
    // keys close the dialog only through a focused Begin or Cancel.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ReadControls();
    void WriteControls();
    void FocusFind();
    void RemoveFirst(const QString& entry);

    CLorvaneDoc& m_doc;
    std::string m_strSettingsFile;
    QComboBox* m_pFind;
    QCheckBox* m_pWholeWord;
    QCheckBox* m_pMatchCase;
    QCheckBox* m_pWildCards;
    QCheckBox* m_pRegExp;
    QCheckBox* m_pPcre;
    QCheckBox* m_pUnixFile;
    QCheckBox* m_pViaFileDialog;
    QCheckBox* m_pByDirectory;
    QPushButton* m_pSelectFiles;
    QPushButton* m_pBegin;
    QLabel* m_pFileCount;
    QListWidget* m_pSpecial;
};
