/*
 * Runs the dialog that asks for a starting directory, a file filter, an exclusion and three
 * switches, and saves part of what was chosen. The constructor copies a SStartDirChoice (built
 * from preferences by StartDirChoiceOf) into members, then pushes them to the controls.
 * ReadControls and WriteControls copy between members and controls in both directions, so each
 * handler reads the controls before it rewrites them. OnStart checks the directory and filter,
 * keeps the expanded directory, moves the exclusion to the front of its history and writes the
 * settings file before accepting.
 */
#include "ui/StartDirFilterDlg.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/Preferences.h"
#include "ui/HelpWindow.h"
#include "ui/LocalText.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

// A leading "~" stands for the home directory.
QString ExpandHome(const QString& path) {
    // "~" and "~/src" become the home path and the home path plus "/src"; "~user" and "a/~" stay
    // as they are.
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// `history` with `used` in front, without duplicates, at most
// kMaxExcludeHistory long; an empty `used` leaves it without duplicates only.
std::vector<std::string> MoveToFront(const std::vector<std::string>& history,
                                     const std::string& used) {
    // For history {"a", "b", "a"} and used "b", the result is {"b", "a"}. The used entry goes
    // first, later copies of any entry are skipped, and empty entries are dropped.
    std::vector<std::string> result;
    if (!used.empty())
        result.push_back(used);
    for (const std::string& entry : history) {
        // Checked before each entry is looked at, so the loop stops as soon as the result is full.
        if (static_cast<int>(result.size()) >= kMaxExcludeHistory)
            break;
        if (!entry.empty() && std::find(result.begin(), result.end(), entry) == result.end())
            result.push_back(entry);
    }
    return result;
}

} // namespace

// Copies the remembered path, filter, filter list, exclusion, exclusion history and the Git-ignore
// and hidden switches.
SStartDirChoice StartDirChoiceOf(const SPreferences& prefs) {
    SStartDirChoice choice;
    choice.strStartDir = prefs.m_strLastPath;
    choice.strFilter = prefs.m_strLastFilter;
    choice.arrFilters = prefs.m_arrFilters;
    choice.strExclude = prefs.m_strLastExclude;
    choice.arrExcludeHistory = prefs.m_arrExcludeHistory;
    choice.bGitIgnore = prefs.m_bGitIgnore;
    choice.bHidden = prefs.m_bHidden;
    return choice;
}

CStartDirFilterDlg::CStartDirFilterDlg(const SStartDirChoice& choice, std::string strSettingsFile,
                                       QWidget* parent)
    : QDialog(parent), m_strSettingsFile(std::move(strSettingsFile)) {
    setObjectName(QStringLiteral("IDD_START_DIR_FILTER"));
    setWindowTitle(QStringLiteral("Select Files to Search by Starting Directory and File Filter"));
    m_pStartDir = new QLineEdit(this);
    m_pStartDir->setObjectName(QStringLiteral("IDC_START_DIR"));
    m_pFilter = new QComboBox(this);
    m_pFilter->setObjectName(QStringLiteral("IDC_FILTER"));
    m_pFilter->setEditable(true);
    m_pFilter->setInsertPolicy(QComboBox::NoInsert);
    // The filter is taken exactly as typed: no completion from the list.
    m_pFilter->setCompleter(nullptr);
    m_pExclude = new QComboBox(this);
    m_pExclude->setObjectName(QStringLiteral("IDC_EXCLUDE"));
    m_pExclude->setEditable(true);
    m_pExclude->setInsertPolicy(QComboBox::NoInsert);
    m_pExclude->setCompleter(nullptr);
    m_pSubDirs = new QCheckBox(QStringLiteral("&Search Subdirectories"), this);
    m_pSubDirs->setObjectName(QStringLiteral("IDC_SUB_DIRS"));
    // "h" is Help's letter: the hidden folders box takes "i".
    m_pGitIgnore = new QCheckBox(QStringLiteral("Skip files &Git ignores"), this);
    m_pGitIgnore->setObjectName(QStringLiteral("IDC_GIT_IGNORE"));
    m_pHidden = new QCheckBox(QStringLiteral("Search h&idden folders"), this);
    m_pHidden->setObjectName(QStringLiteral("IDC_HIDDEN"));
    auto* start = new QPushButton(QStringLiteral("S&tart"), this);
    start->setObjectName(QStringLiteral("IDC_START"));
    start->setDefault(true);
    // "...", not "?": the button browses for the folder, it is no help.
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setToolTip(QStringLiteral("Select Start Directory"));
    browse->setObjectName(QStringLiteral("IDC_BROWSE"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("IDC_START_DIR_HELP"));
    // Enter presses the focused button; with the focus elsewhere it presses
    // Start, the default button.
    for (QPushButton* button : {start, browse, cancel, help})
        button->setAutoDefault(true);

    auto* dirLabel = new QLabel(QStringLiteral("Starting &Directory:"), this);
    dirLabel->setBuddy(m_pStartDir);
    auto* browseLabel = new QLabel(QStringLiteral("&Browse"), this);
    browseLabel->setBuddy(browse);
    auto* filterLabel = new QLabel(QStringLiteral("&File Filter:"), this);
    filterLabel->setBuddy(m_pFilter);
    auto* excludeLabel = new QLabel(QStringLiteral("E&xclude:"), this);
    excludeLabel->setBuddy(m_pExclude);
    auto* grid = new QGridLayout(this);
    grid->addWidget(dirLabel, 0, 0);
    grid->addWidget(m_pStartDir, 0, 1);
    grid->addWidget(browseLabel, 0, 2);
    grid->addWidget(browse, 0, 3);
    grid->addWidget(filterLabel, 1, 0);
    grid->addWidget(m_pFilter, 1, 1, 1, 3);
    grid->addWidget(excludeLabel, 2, 0);
    grid->addWidget(m_pExclude, 2, 1, 1, 3);
    grid->addWidget(m_pSubDirs, 3, 1, 1, 3);
    grid->addWidget(m_pGitIgnore, 4, 1, 1, 3);
    grid->addWidget(m_pHidden, 5, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    grid->addLayout(buttons, 6, 0, 1, 4);
    m_pStartDir->setMinimumWidth(320);

    connect(start, &QPushButton::clicked, this, &CStartDirFilterDlg::OnStart);
    connect(browse, &QPushButton::clicked, this, &CStartDirFilterDlg::OnBrowse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { CHelpWindow::ShowTopic(IDH_START_DIRECTORY); });

    m_strStartDir = FromLocal(choice.strStartDir);
    m_strFilter = choice.strFilter.empty() ? QStringLiteral("*.*") : FromLocal(choice.strFilter);
    // The filter list shows only the pattern part of each "description|patterns" entry, so "C
    // Files|*.c;*.h" gives "*.c;*.h". Entries without "|" are left out, and with NoInsert a typed
    // filter is never added to the list.
    for (const std::string& entry : choice.arrFilters) {
        const std::size_t bar = entry.find('|');
        if (bar != std::string::npos)
            m_pFilter->addItem(FromLocal(entry.substr(bar + 1)));
    }
    m_strExclude = FromLocal(choice.strExclude);
    m_arrExcludeHistory = choice.arrExcludeHistory;
    // The exclusion list shows the history in its stored order.
    for (const std::string& entry : m_arrExcludeHistory)
        m_pExclude->addItem(FromLocal(entry));
    m_bSubDirs = choice.bSubDirs;
    m_bGitIgnore = choice.bGitIgnore;
    m_bHidden = choice.bHidden;
    // The edit texts are set after the items are added, so each combo box shows the remembered
    // text and not its first list item.
    WriteControls();
    m_pStartDir->setFocus();
}

void CStartDirFilterDlg::ReadControls() {
    m_strStartDir = m_pStartDir->text();
    m_strFilter = m_pFilter->currentText();
    m_bSubDirs = m_pSubDirs->isChecked();
    m_strExclude = m_pExclude->currentText();
    m_bGitIgnore = m_pGitIgnore->isChecked();
    m_bHidden = m_pHidden->isChecked();
}

void CStartDirFilterDlg::WriteControls() {
    m_pStartDir->setText(m_strStartDir);
    m_pFilter->setEditText(m_strFilter);
    m_pSubDirs->setChecked(m_bSubDirs);
    m_pExclude->setEditText(m_strExclude);
    m_pGitIgnore->setChecked(m_bGitIgnore);
    m_pHidden->setChecked(m_bHidden);
}

void CStartDirFilterDlg::OnBrowse() {
    // Reads the controls first because WriteControls below rewrites every control from the
    // members; without this read, edits in the other fields would be lost.
    ReadControls();
    const QString typed = ExpandHome(m_strStartDir);
    QFileDialog picker(this, QStringLiteral("Select Start Directory"),
                       typed.isEmpty() ? FromLocal(CurrentDirectory()) : typed);
    picker.setObjectName(QStringLiteral("StartDirPicker"));
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    picker.setOption(QFileDialog::DontUseNativeDialog);
    // If the picker is cancelled or returns no selection, the members and controls stay as they
    // were.
    if (RunDialog(picker) != QDialog::Accepted || picker.selectedFiles().isEmpty())
        return;
    m_strStartDir = picker.selectedFiles().first();
    WriteControls();
    // Focus moves on to the filter, the next field to fill.
    m_pFilter->setFocus();
}

void CStartDirFilterDlg::OnStart() {
    ReadControls();
    // Checks run in this order: empty directory, then a directory that is not absolute after "~"
    // expansion ("~/src" passes, "src" fails), then an empty filter. The first failure shows a
    // message, focuses its field and keeps the dialog open.
    if (m_strStartDir.isEmpty()) {
        ShowMessageBox(this, QStringLiteral("Start directory may NOT be empty!"));
        m_pStartDir->setFocus();
        return;
    }
    const QString startDir = ExpandHome(m_strStartDir);
    if (!startDir.startsWith(QLatin1Char('/'))) {
        ShowMessageBox(this,
                       QStringLiteral("Start directory must begin with a slash (e.g., /home)!"));
        m_pStartDir->setFocus();
        return;
    }
    if (m_strFilter.isEmpty()) {
        ShowMessageBox(this, QStringLiteral("Must define a file filter!"));
        m_pFilter->setFocus();
        return;
    }
    // The expanded form is kept, so "~/src" becomes the full path in the member.
    m_strStartDir = startDir;
    // The exclusion just used goes to the front of the history; an empty one leaves the history
    // only deduplicated and trimmed.
    m_arrExcludeHistory = MoveToFront(m_arrExcludeHistory, ToLocal(m_strExclude));
    WriteSettings();
    accept();
}

void CStartDirFilterDlg::WriteSettings() {
    // All edits go to the "Preferences" and "Recent Exclusions" sections in one
    // WritePrivateProfileStrings call, with the switches written as "1" or "0".
    std::vector<SProfileEdit> edits{
        {"Preferences", "LastFilter", ToLocal(m_strFilter)},
        {"Preferences", "LastExclude", ToLocal(m_strExclude)},
        {"Preferences", "SkipGitIgnored", m_bGitIgnore ? "1" : "0"},
        {"Preferences", "SearchHidden", m_bHidden ? "1" : "0"},
    };
    // Keys past the list's end are deleted: the history is read up to its
    // first missing key.
    for (int i = 0; i < kMaxExcludeHistory; ++i) {
        // With two history entries, Exclude1 and Exclude2 get them, and every later key up to
        // kMaxExcludeHistory is sent with an empty value, which deletes it.
        std::optional<std::string> value;
        if (i < static_cast<int>(m_arrExcludeHistory.size()))
            value = m_arrExcludeHistory[static_cast<std::size_t>(i)];
        // Keys are numbered from 1, so entry 0 is written as Exclude1.
        edits.push_back({"Recent Exclusions", "Exclude" + std::to_string(i + 1), value});
    }
    WritePrivateProfileStrings(m_strSettingsFile, edits);
}
