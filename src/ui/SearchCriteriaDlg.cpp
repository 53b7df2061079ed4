/*
 * Shows and edits the criteria of one search of a CLorvaneDoc. Each option is held twice, in a
 * control and in a public field. Every click handler first pulls the controls into the fields with
 * ReadControls, then changes fields and enabled states, then pushes the fields back with
 * WriteControls. The selection mode comes from the preferences at construction, and StartWith
 * replays a repeated search through the same handlers. OnBegin is the only path that writes the
 * document's criteria, its preferences and the settings file.
 */
#include "ui/SearchCriteriaDlg.h"

#include "match/LorvaneCheck.h"
#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/LorvaneDoc.h"
#include "ui/HelpWindow.h"
#include "ui/LocalText.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"
#include "ui/SelectFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Always in the special character list. A double-click appends the text before " - ", so this row
// adds the four characters \r\n as typed text, not control bytes.
const char* const kEscapeEntries[] = {"\\r\\n - CrNL", "\\r - Cr",       "\\n - NL",
                                      "\\t - H-Tab",   "\\v - V-Tab",    "\\f - FormFeed",
                                      "\\a - Bell",    "\\b - BackSpace"};
// OnRegExp adds these rows and OnWildCards removes them, one matching row per entry.
const char* const kRegExpEntries[] = {
    "^ - LineStart/Compliment", ". - Any Char (WildCard)", "$ - Line End",
    "+ - 1 or more occurances", "? - 0 or 1 occurance",    "* - 0 or more occurances"};
// The wild card rows: OnWildCards adds them and OnRegExp removes them.
const char* const kWildCardEntries[] = {"? - any character", "* - 1 or more characters"};

} // namespace

// With CustomizeWindowHint and only WindowTitleHint the title bar has no close button, so the
// window offers no way out besides Begin and Cancel.
CSearchCriteriaDlg::CSearchCriteriaDlg(CLorvaneDoc& doc, std::string strSettingsFile,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(doc),
      m_strSettingsFile(std::move(strSettingsFile)) {
    setObjectName(QStringLiteral("IDD_SEARCH_CRITERIA"));
    setWindowTitle(QStringLiteral("Multi-Line Lorvane"));

    m_pFind = Named(new QComboBox(this), "IDC_FIND_STRING");
    m_pFind->setEditable(true);
    m_pFind->setInsertPolicy(QComboBox::NoInsert);
    // The Lorvane is taken exactly as typed: no completion from the recent ones.
    m_pFind->setCompleter(nullptr);
    m_pFind->setMinimumContentsLength(40);
    m_pWholeWord =
        Named(new QCheckBox(QStringLiteral("Match &Whole Word Only"), this), "IDC_WHOLE_WORD");
    m_pMatchCase = Named(new QCheckBox(QStringLiteral("&Match Case"), this), "IDC_MATCH_CASE");
    m_pWildCards =
        Named(new QCheckBox(QStringLiteral("* and &? are Wild Cards"), this), "IDC_WILD_CARDS");
    m_pRegExp = Named(new QCheckBox(QStringLiteral("&Regular Expression"), this), "IDC_REG_EXP");
    m_pPcre = Named(new QCheckBox(QStringLiteral("&Perl-compatible"), this), "IDC_PCRE");
    m_pUnixFile = Named(new QCheckBox(QStringLiteral("Unix File Type"), this), "IDC_UNIX_FILE");
    m_pViaFileDialog =
        Named(new QCheckBox(QStringLiteral("Via File Dialog"), this), "IDC_VIA_FILE_DIALOG");
    m_pByDirectory =
        Named(new QCheckBox(QStringLiteral("By Directory and Filter"), this), "IDC_BY_DIRECTORY");
    m_pSelectFiles =
        Named(new QPushButton(QStringLiteral("&Select Files"), this), "IDC_SELECT_FILES");
    m_pBegin = Named(new QPushButton(QStringLiteral("&Begin"), this), "IDC_BEGIN");
    auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "IDC_CRITERIA_HELP");
    auto* cancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "IDC_CRITERIA_CANCEL");
    m_pFileCount =
        Named(new QLabel(QStringLiteral("0 files on Search File list!"), this), "IDC_FILE_COUNT");
    m_pSpecial = Named(new QListWidget(this), "IDC_SPECIAL_CHARS");
    // No button is the default button, and none becomes one when it takes
    // the focus: Enter on a focused button is handled in keyPressEvent.
    for (QPushButton* button : {m_pSelectFiles, m_pBegin, help, cancel})
        button->setAutoDefault(false);

    auto* findLabel = new QLabel(QStringLiteral("&Lorvane"), this);
    findLabel->setBuddy(m_pFind);
    auto* criteria = new QGroupBox(QStringLiteral("Search Criteria"), this);
    auto* criteriaLayout = new QVBoxLayout(criteria);
    criteriaLayout->addWidget(m_pWholeWord);
    criteriaLayout->addWidget(m_pMatchCase);
    auto* line = new QFrame(criteria);
    line->setFrameShape(QFrame::HLine);
    criteriaLayout->addWidget(line);
    criteriaLayout->addWidget(m_pWildCards);
    auto* regExpRow = new QHBoxLayout;
    regExpRow->addWidget(m_pRegExp);
    regExpRow->addWidget(m_pPcre);
    regExpRow->addStretch();
    criteriaLayout->addLayout(regExpRow);
    criteriaLayout->addWidget(m_pUnixFile);
    auto* selection = new QGroupBox(this);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(m_pViaFileDialog);
    selectionLayout->addWidget(m_pByDirectory);
    selectionLayout->addWidget(m_pSelectFiles);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pBegin);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* specialLabel = new QLabel(QStringLiteral("Special Characters"), this);
    specialLabel->setBuddy(m_pSpecial);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0, 1, 3);
    grid->addWidget(m_pFind, 1, 0, 1, 3);
    grid->addWidget(criteria, 2, 0);
    grid->addWidget(selection, 2, 1);
    grid->addLayout(buttons, 2, 2);
    grid->addWidget(m_pFileCount, 3, 0, 1, 3);
    grid->addWidget(specialLabel, 4, 0, 1, 3);
    grid->addWidget(m_pSpecial, 5, 0, 1, 3);

    connect(m_pViaFileDialog, &QCheckBox::clicked, this, &CSearchCriteriaDlg::OnViaFileDialog);
    connect(m_pByDirectory, &QCheckBox::clicked, this, &CSearchCriteriaDlg::OnByDirectory);
    connect(m_pRegExp, &QCheckBox::clicked, this, &CSearchCriteriaDlg::OnRegExp);
    connect(m_pPcre, &QCheckBox::clicked, this, &CSearchCriteriaDlg::OnPcre);
    connect(m_pWildCards, &QCheckBox::clicked, this, &CSearchCriteriaDlg::OnWildCards);
    connect(m_pSpecial, &QListWidget::itemDoubleClicked, this,
            &CSearchCriteriaDlg::OnSpecialCharacter);
    connect(m_pBegin, &QPushButton::clicked, this, &CSearchCriteriaDlg::OnBegin);
    connect(m_pSelectFiles, &QPushButton::clicked, this, &CSearchCriteriaDlg::OnSelectFiles);
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(help, &QPushButton::clicked, this, [] { CHelpWindow::ShowTopic(IDH_SEARCH_CRITERIA); });

    // Initialisation: the selection mode comes from the document.
    m_bViaFileDialog = m_doc.m_prefs.m_bSelectFiles;
    // The two mode boxes start as exact opposites. Begin starts enabled only in directory mode,
    // because the constructor does not look at the Search File list; StartWith and OnViaFileDialog
    // do.
    m_bByDirectory = !m_doc.m_prefs.m_bSelectFiles;
    m_pBegin->setEnabled(m_bByDirectory);
    m_pSelectFiles->setEnabled(m_bViaFileDialog);
    // Unix File Type stays disabled until Regular Expression is clicked (OnRegExp decides it);
    // Wild Cards never enables it.
    m_pUnixFile->setEnabled(false);
    // "Perl-compatible" keeps its last choice; it counts only with Regular
    // Expression.
    m_bDlgPcre = m_doc.m_prefs.m_bPcre;
    m_pPcre->setEnabled(false);
    // m_strFind is still empty here, so the edit field starts blank and the file count shows its
    // default text.
    WriteControls();
    for (const std::string& recent : m_doc.m_prefs.m_arrFindStrings)
        m_pFind->addItem(FromLocal(recent));
    // Adding the first item to the empty combo makes it current and puts it in the edit field;
    // this sets the field back to the empty m_strFind.
    m_pFind->setEditText(m_strFind);
    for (const char* entry : kEscapeEntries)
        m_pSpecial->addItem(QString::fromLatin1(entry));
    m_pFileCount->setText(m_strFileCount);
    FocusFind();
}

// Perl-compatible is not taken from `criteria`: m_bDlgPcre keeps the value the constructor read
// from the preferences.
void CSearchCriteriaDlg::StartWith(const SSearchCriteria& criteria) {
    m_strFind = FromLocal(criteria.m_strFindString);
    m_bDlgWholeWord = criteria.m_bWholeWord;
    m_bDlgMatchCase = criteria.m_bMatchCase;
    m_bDlgWildCards = criteria.m_bWildCards;
    m_bDlgRegExp = criteria.m_bRegExp;
    m_bDlgUnixFile = criteria.m_bUnixFile;
    // The count comes from the document's Search File list, not from `criteria`; an empty list
    // keeps the default text.
    if (const auto nFiles = m_doc.m_criteria.m_arrSearchFiles.size(); nFiles > 0)
        m_strFileCount = QStringLiteral("%1 files on the Search File list!").arg(nFiles);
    // Written before the handlers below, because each of them starts with ReadControls and would
    // otherwise read the old control states back over these fields.
    WriteControls();
    // The boxes' own clicks set what goes with them.
    if (m_bDlgRegExp)
        OnRegExp();
    else if (m_bDlgWildCards)
        OnWildCards();
    // When both were set, Regular Expression wins and OnRegExp clears Wild Cards and Whole Word.
    // The mode handler then sets Begin: in file-dialog mode Begin stays disabled while the
    // document has no Search File list.
    if (criteria.m_bSelectFiles)
        OnViaFileDialog();
    else
        OnByDirectory();
}

// Pulls every control into its field, so text typed or boxes ticked since the last WriteControls
// survive the handler's changes.
void CSearchCriteriaDlg::ReadControls() {
    m_strFind = m_pFind->currentText();
    m_bDlgWholeWord = m_pWholeWord->isChecked();
    m_bDlgMatchCase = m_pMatchCase->isChecked();
    m_bViaFileDialog = m_pViaFileDialog->isChecked();
    m_bByDirectory = m_pByDirectory->isChecked();
    m_bDlgWildCards = m_pWildCards->isChecked();
    m_bDlgRegExp = m_pRegExp->isChecked();
    m_bDlgPcre = m_pPcre->isChecked();
    m_bDlgUnixFile = m_pUnixFile->isChecked();
}

void CSearchCriteriaDlg::WriteControls() {
    m_pFind->setEditText(m_strFind);
    m_pWholeWord->setChecked(m_bDlgWholeWord);
    m_pMatchCase->setChecked(m_bDlgMatchCase);
    m_pViaFileDialog->setChecked(m_bViaFileDialog);
    m_pByDirectory->setChecked(m_bByDirectory);
    m_pWildCards->setChecked(m_bDlgWildCards);
    m_pRegExp->setChecked(m_bDlgRegExp);
    m_pPcre->setChecked(m_bDlgPcre);
    m_pUnixFile->setChecked(m_bDlgUnixFile);
    m_pFileCount->setText(m_strFileCount);
}

void CSearchCriteriaDlg::FocusFind() {
    m_pFind->setFocus();
}

// The two mode boxes act as a radio pair: a click on either, even one that unticks it, leaves that
// box ticked and the other unticked.
void CSearchCriteriaDlg::OnViaFileDialog() {
    ReadControls();
    m_bViaFileDialog = true;
    m_bByDirectory = false;
    WriteControls();
    m_pSelectFiles->setEnabled(true);
    // A file-dialog search needs files, so Begin is enabled only while the document's Search File
    // list holds at least one.
    m_pBegin->setEnabled(!m_doc.m_criteria.m_arrSearchFiles.empty());
}

void CSearchCriteriaDlg::OnByDirectory() {
    ReadControls();
    m_bViaFileDialog = false;
    m_bByDirectory = true;
    WriteControls();
    m_pSelectFiles->setEnabled(false);
    m_pBegin->setEnabled(true);
}

void CSearchCriteriaDlg::OnSelectFiles() {
    CSelectFilesDlg dialog(m_doc, this);
    dialog.setWindowTitle(QStringLiteral("Select Files to Search"));
    if (!m_doc.m_prefs.m_strLastPath.empty())
        dialog.SetInitialDirectory(FromLocal(m_doc.m_prefs.m_strLastPath));
    // The index is 1-based, as it is stored under LastFilterIndex; SetFileTypes falls back to the
    // first type when it is out of range.
    dialog.SetFileTypes(m_doc.m_prefs.m_arrFilters, m_doc.m_prefs.m_nLastFilterIndex);
    // The dialog's result does not matter: it has replaced the document's
    // Search File list either way.
    RunDialog(dialog);
    const auto nFiles = static_cast<int>(m_doc.m_criteria.m_arrSearchFiles.size());
    if (nFiles > 0)
        m_pBegin->setEnabled(true);
    m_strFileCount = QStringLiteral("%1 files on the Search File list!").arg(nFiles);
    m_pFileCount->setText(m_strFileCount);
    // FileTypeIndex is 1-based, so choosing the second file type saves "2".
    m_doc.m_prefs.m_nLastFilterIndex = dialog.FileTypeIndex();
    WritePrivateProfileStringA("Preferences", "LastFilterIndex",
                               std::to_string(m_doc.m_prefs.m_nLastFilterIndex), m_strSettingsFile);
    // Keys go back to this dialog even where no window manager hands the
    // activation back when the Select Files dialog closes.
    activateWindow();
    FocusFind();
}

// Deletes only the first row whose whole text equals `entry`; a missing entry changes nothing.
void CSearchCriteriaDlg::RemoveFirst(const QString& entry) {
    for (int row = 0; row < m_pSpecial->count(); ++row) {
        if (m_pSpecial->item(row)->text() == entry) {
            delete m_pSpecial->takeItem(row);
            return;
        }
    }
}

// Runs both when the box is ticked and when it is unticked. Wild Cards and Whole Word are cleared,
// and Whole Word is disabled. Unix File Type is enabled unless Regular Expression and
// Perl-compatible are both ticked, and it is enabled again on an untick.
void CSearchCriteriaDlg::OnRegExp() {
    ReadControls();
    m_bDlgWildCards = false;
    m_bDlgWholeWord = false;
    m_pUnixFile->setEnabled(!(m_bDlgRegExp && m_bDlgPcre));
    m_pPcre->setEnabled(m_bDlgRegExp);
    m_pWholeWord->setEnabled(false);
    for (const char* entry : kWildCardEntries)
        RemoveFirst(QString::fromLatin1(entry));
    for (const char* entry : kRegExpEntries)
        m_pSpecial->addItem(QString::fromLatin1(entry));
    WriteControls();
}

// Only the enabled state of Unix File Type follows; its tick is kept and OnBegin still copies it.
void CSearchCriteriaDlg::OnPcre() {
    ReadControls();
    m_pUnixFile->setEnabled(!(m_bDlgRegExp && m_bDlgPcre));
}

// Mirrors OnRegExp: Regular Expression and Whole Word are cleared, and Unix File Type,
// Perl-compatible and Whole Word are disabled, also when Wild Cards is unticked.
void CSearchCriteriaDlg::OnWildCards() {
    ReadControls();
    m_bDlgRegExp = false;
    m_bDlgWholeWord = false;
    m_pUnixFile->setEnabled(false);
    m_pPcre->setEnabled(false);
    m_pWholeWord->setEnabled(false);
    for (const char* entry : kRegExpEntries)
        RemoveFirst(QString::fromLatin1(entry));
    for (const char* entry : kWildCardEntries)
        m_pSpecial->addItem(QString::fromLatin1(entry));
    WriteControls();
}

// Appends the part of the row before its first " - " to the end of the Lorvane, not at the cursor:
// "^ - LineStart/Compliment" adds "^". Only the first 99 characters of a row count, and a row
// without " - " is appended whole.
void CSearchCriteriaDlg::OnSpecialCharacter(QListWidgetItem* item) {
    if (item == nullptr)
        return;
    ReadControls();
    const QString entry = item->text().left(99);
    const qsizetype dash = entry.indexOf(QStringLiteral(" - "));
    m_strFind += dash < 0 ? entry : entry.left(dash);
    WriteControls();
}

// The Lorvane is stored in the document as locale bytes before it is checked. A rejected Lorvane
// therefore stays in m_strFindString while the other criteria keep their old values, and the
// dialog stays open with the focus in the Lorvane box.
void CSearchCriteriaDlg::OnBegin() {
    ReadControls();
    const QByteArray find = m_strFind.toLocal8Bit();
    m_doc.m_criteria.m_strFindString.assign(find.constData(),
                                            static_cast<std::size_t>(find.size()));
    if (const std::string message = CheckLorvane(m_doc.m_criteria.m_strFindString, m_bDlgWildCards,
                                                 m_bDlgRegExp, m_bDlgPcre);
        !message.empty()) {
        ShowMessageBox(this, QString::fromStdString(message));
        FocusFind();
        return;
    }
    // The document searches Perl-compatible only when Regular Expression is also ticked; the
    // preference keeps the box as it was left, so unticking Regular Expression does not lose the
    // choice.
    const bool bPcre = m_bDlgRegExp && m_bDlgPcre;
    // The byte language is searched as asked; the user learns what its sets
    // and dots meet in non-ASCII text, and where to go for characters.
    if (m_bDlgRegExp && !bPcre && ByteSetMeetsNonAscii(m_doc.m_criteria.m_strFindString))
        ShowMessageBox(this, QString::fromUtf8(kByteRegExpNote), EMessageIcon::Information);
    m_doc.m_criteria.m_bRegExp = m_bDlgRegExp;
    m_doc.m_criteria.m_bPcre = bPcre;
    m_doc.m_prefs.m_bPcre = m_bDlgPcre;
    WritePrivateProfileStringA("Preferences", "PerlCompatible", m_bDlgPcre ? "1" : "0",
                               m_strSettingsFile);
    m_doc.m_criteria.m_bWildCards = m_bDlgWildCards;
    // The mode chosen is the one the document offers from now on.
    m_doc.m_criteria.m_bSelectFiles = m_bViaFileDialog;
    m_doc.m_prefs.m_bSelectFiles = m_bViaFileDialog;
    m_doc.m_criteria.m_bWholeWord = m_bDlgWholeWord;
    m_doc.m_criteria.m_bMatchCase = m_bDlgMatchCase;
    m_doc.m_criteria.m_bUnixFile = m_bDlgUnixFile;
    SaveRecentFindStrings();
    done(QDialog::Accepted);
}

// Moves the Lorvane to the front. An entry that is already present is taken out and put first, so
// the count stays the same. A new entry is put first, and when the list already held
// m_nMaxSaveStrings or more entries, the one that was last is dropped: with a maximum of 10 and 10
// entries, the list grows to 11 and index 10 goes. Each entry is then written as SearchStr1,
// SearchStr2 and so on, in double quotes.
void CSearchCriteriaDlg::SaveRecentFindStrings() {
    const std::string& s = m_doc.m_criteria.m_strFindString;
    CStringArray& recent = m_doc.m_prefs.m_arrFindStrings;
    const auto n = static_cast<int>(recent.size());
    auto it = std::find(recent.begin(), recent.end(), s);
    if (it != recent.end()) {
        recent.erase(it);
        recent.insert(recent.begin(), s);
    } else {
        recent.insert(recent.begin(), s);
        if (m_doc.m_prefs.m_nMaxSaveStrings <= n)
            recent.erase(recent.begin() + n);
    }
    for (std::size_t i = 0; i < recent.size(); ++i)
        WritePrivateProfileStringA("Recent Search Strings", "SearchStr" + std::to_string(i + 1),
                                   "\"" + recent[i] + "\"", m_strSettingsFile);
}

// Enter clicks the focused push button only when it is enabled and belongs to this dialog; the key
// is accepted either way, so it goes no further. Escape is swallowed here, and any other key gets
// the default handling.
void CSearchCriteriaDlg::keyPressEvent(QKeyEvent* event) {
    const bool bEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (bEnter || event->key() == Qt::Key_Escape) {
        // A focused push button takes Enter (the key reaches the dialog
        // because no button here is an auto-default one); the dialog has no
        // default action of its own for Enter or Escape.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (bEnter && button != nullptr && button->isEnabled() && button->window() == this)
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
