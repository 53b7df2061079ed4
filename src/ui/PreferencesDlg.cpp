/*
 * Edits the document's preferences. The constructor copies them from the document into members and
 * the members into the fields. Save reads the fields back and checks each value, then writes every
 * setting to the settings file in one call; only when that write succeeds are the values stored in
 * the document and the dialog accepted. A refused value shows one message, focuses its field and
 * keeps the dialog open. The two file-selection boxes act as a pair once either is clicked, and
 * the browse button turns a chosen executable into an editor command.
 */
#include "ui/PreferencesDlg.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/ListingText.h"
#include "ui/HelpWindow.h"
#include "ui/LocalText.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Unsigned where the field's member is unsigned and int for the find-string count, so each range
// check in ReadControls and OnSave compares values of the same signedness.
constexpr unsigned kMinTabSpaces = 1;
constexpr unsigned kMaxTabSpaces = kMaxExpandTab;
constexpr unsigned kMaxFrameThickness = kMaxBorder;
constexpr int kMaxFindStrings = kMaxSaveStrings;

// A number field's value: decimal digits with optional blanks around them
// (and a leading "-" when `bSigned`) that lie within `nMin`..`nMax`; nothing
// for any other text.
std::optional<long long> ReadNumber(const QString& text, bool bSigned, long long nMin,
                                    long long nMax) {
    // Blanks around the number are dropped first, so " 12 " reads as 12; without `bSigned` a "-"
    // is not a sign and fails the digit test below.
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    const bool bNegative = bSigned && trimmed.startsWith(QLatin1Char('-'));
    if (bNegative)
        i = 1;
    // Empty text, or a lone "-", has no digit and is refused.
    if (i == trimmed.size())
        return std::nullopt;
    long long value = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The early stop below is the width of the range plus one, 2^32 both for INT_MIN..INT_MAX
        // and for 0..UINT_MAX, so `value` stays far inside long long; "4294967297" for an unsigned
        // field stops at its last digit.
        value = value * 10 + (c - u'0');
        // Past every limit already: no need to read on (and no overflow).
        if (value > nMax + 1 - nMin)
            return std::nullopt;
    }
    // The sign goes on before the range check, so "-2147483648" passes as INT_MIN, while
    // "4294967296" for an unsigned field gets past the loop and is refused here.
    if (bNegative)
        value = -value;
    if (value < nMin || value > nMax)
        return std::nullopt;
    return value;
}

// A read of the settings file takes one pair of enclosing double quotes off a
// value, so a command that begins and ends with one ("/opt/my editor/edit"
// "%f") is written in one more pair and reads back as it was.
bool NeedsEnclosingQuotes(std::string_view editor) {
    // Only the blanks TrimProfileBlanks takes off are ignored; the quotes must then be the first
    // and last characters, and a lone `"` (size 1) does not count.
    const std::string_view trimmed = TrimProfileBlanks(editor);
    return trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"';
}

std::string StoredEditor(const std::string& editor) {
    // "gvim +%l %f" is stored unchanged; a command quoted at both ends gets one more pair around
    // all of it, blanks at its ends included.
    return NeedsEnclosingQuotes(editor) ? "\"" + editor + "\"" : editor;
}

// What a later read of the stored "Editor" gives back, before it is cut.
std::size_t ReadBackLength(const std::string& editor) {
    // A quoted command reads back whole, blanks included, since only the added pair comes off; any
    // other command counts with its blanks trimmed, so "  gvim  " counts as 4 bytes.
    return NeedsEnclosingQuotes(editor) ? editor.size() : TrimProfileBlanks(editor).size();
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without its buttons;
// closeEvent below ignores every close event as well.
CPreferencesDlg::CPreferencesDlg(CLorvaneDoc& doc, std::string strSettingsFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(doc),
      m_strSettingsFile(std::move(strSettingsFile)) {
    setObjectName(QStringLiteral("IDD_PREFERENCES"));
    setWindowTitle(QStringLiteral("Preferences"));

    // Created in the order the Tab key visits them.
    m_pTabSpaces = Named(new QLineEdit(this), "IDC_TAB_SPACES");
    m_pFindStrings = Named(new QLineEdit(this), "IDC_FIND_STRINGS");
    m_pFrameThickness = Named(new QLineEdit(this), "IDC_FRAME_THICKNESS");
    m_pEditor = Named(new QComboBox(this), "IDC_EDITOR");
    // Editable so any command can be typed; NoInsert keeps a typed command out of the template
    // list.
    m_pEditor->setEditable(true);
    m_pEditor->setInsertPolicy(QComboBox::NoInsert);
    // The command is taken exactly as typed: no completion from the templates.
    m_pEditor->setCompleter(nullptr);
    m_pEditor->addItems(EditorTemplates());
    // Sized for 32 characters of a command (plus an icon) whatever the templates' lengths.
    m_pEditor->setMinimumContentsLength(32);
    m_pEditor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pEditor->setToolTip(QStringLiteral("%f stands for the file, %l for the line number"));
    // "...", not "?": the button browses for the program, it is no help.
    auto* browse = Named(new QPushButton(QStringLiteral("..."), this), "IDC_BROWSE_EDITOR");
    browse->setToolTip(QStringLiteral("Select File Editor"));
    m_pByFileDialog =
        Named(new QCheckBox(QStringLiteral("By File Dialog"), this), "IDC_BY_FILE_DIALOG");
    m_pByStartDir = Named(new QCheckBox(QStringLiteral("By Start Directory and Filter"), this),
                          "IDC_BY_START_DIR");
    m_pListMisses = Named(new QCheckBox(QStringLiteral("List files &without a match"), this),
                          "IDC_LIST_MISSES");
    m_pListMisses->setToolTip(QStringLiteral(
        "Off: a search lists its hits and the files it could not search, not every file "
        "searched in vain (\"No match Found!\")"));
    auto* save = Named(new QPushButton(QStringLiteral("&Save"), this), "IDC_PREF_SAVE");
    save->setDefault(true);
    auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "IDC_PREF_HELP");
    auto* cancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "IDC_PREF_CANCEL");
    // Enter presses the focused button; with the focus elsewhere it presses
    // Save, the default button.
    for (QPushButton* button : {browse, save, help, cancel})
        button->setAutoDefault(true);

    LayOut(browse, save, help, cancel);

    // clicked, not toggled: it fires on the user's click only, so WriteCheckBoxes setting the
    // boxes never calls back into these slots.
    connect(m_pByFileDialog, &QCheckBox::clicked, this, &CPreferencesDlg::OnByFileDialog);
    connect(m_pByStartDir, &QCheckBox::clicked, this, &CPreferencesDlg::OnByStartDir);
    connect(browse, &QPushButton::clicked, this, &CPreferencesDlg::OnBrowseEditor);
    connect(save, &QPushButton::clicked, this, &CPreferencesDlg::OnSave);
    connect(help, &QPushButton::clicked, this, [] { CHelpWindow::ShowTopic(IDH_PREFERENCES); });
    // Cancel leaves the document and the settings file as they were.
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // The values come from the document, not from the settings file.
    m_nFindStrings = m_doc.m_prefs.m_nMaxSaveStrings;
    m_nFrameThickness = static_cast<unsigned>(m_doc.m_prefs.m_nBorder);
    m_strEditor = FromLocal(m_doc.m_prefs.m_strEditor);
    m_nTabSpaces = static_cast<unsigned>(m_doc.m_prefs.m_nExpandTab);
    m_bListMisses = m_doc.m_prefs.m_bListMisses;
    // Selecting files not by dialog means by start directory; otherwise the two members keep their
    // initial values.
    if (!m_doc.m_prefs.m_bSelectFiles) {
        m_bByStartDir = true;
        m_bByFileDialog = false;
    }
    // The fields are filled before the focus moves, and the tab field's text is selected so typing
    // replaces it.
    WriteControls();
    m_pTabSpaces->selectAll();
    m_pTabSpaces->setFocus();
}

CPreferencesDlg::~CPreferencesDlg() = default;

void CPreferencesDlg::LayOut(QPushButton* browse, QPushButton* save, QPushButton* help,
                             QPushButton* cancel) {
    for (QLineEdit* number : {m_pTabSpaces, m_pFindStrings, m_pFrameThickness})
        number->setMaximumWidth(64);
    auto* numbers = new QGridLayout;
    auto addNumber = [&](int nRow, const char* text, QLineEdit* field) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(field);
        numbers->addWidget(label, nRow, 0);
        numbers->addWidget(field, nRow, 1);
    };
    addNumber(0, "Number Spaces to Expand &Tabs:", m_pTabSpaces);
    addNumber(1, "Find Strings to &Remember:", m_pFindStrings);
    addNumber(2, "&Display FrameThickness (pixels  1-20):", m_pFrameThickness);
    // Column 2 holds nothing and takes all the extra width, so labels and fields keep their own
    // widths on the left.
    numbers->setColumnStretch(2, 1);

    auto* editorLabel = new QLabel(QStringLiteral("Editor &Application:"), this);
    editorLabel->setBuddy(m_pEditor);
    auto* browseLabel = new QLabel(QStringLiteral("Browse"), this);
    browseLabel->setBuddy(browse);
    // Twice the width of "..." plus 24 pixels: with a 12-pixel "..." the button is at most 48 wide
    // beside the stretching combo box.
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 2 +
                            24);
    auto* editorRow = new QHBoxLayout;
    editorRow->addWidget(m_pEditor, 1);
    editorRow->addWidget(browseLabel);
    editorRow->addWidget(browse);

    auto* selection = new QGroupBox(QStringLiteral(" Default File Selection to: "), this);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(m_pByFileDialog);
    selectionLayout->addWidget(m_pByStartDir);

    auto* fields = new QVBoxLayout;
    fields->addLayout(numbers);
    fields->addSpacing(6);
    fields->addWidget(editorLabel);
    fields->addLayout(editorRow);
    fields->addSpacing(6);
    fields->addWidget(selection);
    fields->addSpacing(6);
    fields->addWidget(m_pListMisses);
    fields->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

// The last entry is the default editor, so it can be picked again after another command.
QStringList CPreferencesDlg::EditorTemplates() {
    return {QStringLiteral("gvim +%l %f"),         QStringLiteral("emacsclient -n +%l %f"),
            QStringLiteral("code --goto %f:%l"),   QStringLiteral("kate --line %l %f"),
            QStringLiteral("kwrite --line %l %f"), QStringLiteral("gedit +%l %f"),
            QStringLiteral("geany +%l %f"),        QString::fromLatin1(kDefaultEditor)};
}

// An empty result refuses the path, which OnBrowseEditor reports.
QString CPreferencesDlg::EditorCommandFor(const QString& path) {
    // A double quote only groups words, it never reaches the program; and a
    // "%f" or "%l" in the program's own name would be filled in.
    if (path.isEmpty() || path.contains(QLatin1Char('"')) || path.contains(QStringLiteral("%f")) ||
        path.contains(QStringLiteral("%l")))
        return {};
    // A blank or tab would split the path into words, so the whole path is quoted: /opt/my
    // editor/edit becomes "/opt/my editor/edit".
    if (path.contains(QLatin1Char(' ')) || path.contains(QLatin1Char('\t')))
        return QLatin1Char('"') + path + QLatin1Char('"');
    return path;
}

// Reads the check boxes, then tab, find-string count, editor and frame thickness in that order;
// the first refused number stops it, so the members after it keep their previous values. Only the
// tab value is range-checked here, the others in OnSave.
CPreferencesDlg::EExchange CPreferencesDlg::ReadControls() {
    m_bByStartDir = m_pByStartDir->isChecked();
    m_bByFileDialog = m_pByFileDialog->isChecked();
    m_bListMisses = m_pListMisses->isChecked();

    // Read with 0 as its low limit, so "0" parses and gets the range message below instead of this
    // one; "-1" or "abc" gets this one.
    const std::optional<long long> tab = ReadNumber(m_pTabSpaces->text(), false, 0, UINT_MAX);
    if (!tab) {
        ShowMessageBox(this, QStringLiteral("Please enter a positive integer."));
        FocusField(m_pTabSpaces);
        return EExchange::Refused;
    }
    m_nTabSpaces = static_cast<unsigned>(*tab);
    if (m_nTabSpaces < kMinTabSpaces || m_nTabSpaces > kMaxTabSpaces) {
        ShowMessageBox(this, QStringLiteral("Please enter an integer between %1 and %2.")
                                 .arg(kMinTabSpaces)
                                 .arg(kMaxTabSpaces));
        FocusField(m_pTabSpaces);
        return EExchange::TabOutOfRange;
    }

    // Signed over the whole int range: "-3" parses here and is refused only by OnSave's count
    // check, with its own message.
    const std::optional<long long> find =
        ReadNumber(m_pFindStrings->text(), true, INT_MIN, INT_MAX);
    if (!find) {
        ShowMessageBox(this, QStringLiteral("Please enter an integer."));
        FocusField(m_pFindStrings);
        return EExchange::Refused;
    }
    m_nFindStrings = static_cast<int>(*find);

    m_strEditor = m_pEditor->currentText();

    // Any unsigned value passes here; OnSave checks the thickness range and clamps it.
    const std::optional<long long> thickness =
        ReadNumber(m_pFrameThickness->text(), false, 0, UINT_MAX);
    if (!thickness) {
        ShowMessageBox(this, QStringLiteral("Please enter a positive integer."));
        FocusField(m_pFrameThickness);
        return EExchange::Refused;
    }
    m_nFrameThickness = static_cast<unsigned>(*thickness);
    return EExchange::Complete;
}

// Puts every member back into its field, so after a refusal in OnSave each parsed number shows in
// plain form: " 007 " becomes "7".
void CPreferencesDlg::WriteControls() {
    WriteCheckBoxes();
    m_pTabSpaces->setText(QString::number(m_nTabSpaces));
    m_pFindStrings->setText(QString::number(m_nFindStrings));
    // The drop-down marks the template the command is, if it is one.
    m_pEditor->setCurrentIndex(m_pEditor->findText(m_strEditor));
    // Comes after setCurrentIndex, which puts the template's text (or none, at -1) in the edit
    // field; this makes it show the command exactly.
    m_pEditor->setEditText(m_strEditor);
    m_pFrameThickness->setText(QString::number(m_nFrameThickness));
}

void CPreferencesDlg::WriteCheckBoxes() {
    m_pByStartDir->setChecked(m_bByStartDir);
    m_pByFileDialog->setChecked(m_bByFileDialog);
    m_pListMisses->setChecked(m_bListMisses);
}

// The refused text is selected, so typing replaces it.
void CPreferencesDlg::FocusField(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
}

// The clicked box becomes the checked one and the other is unchecked; clicking a checked box
// unchecks it, and WriteCheckBoxes checks it again, so the pair behaves like two radio buttons.
void CPreferencesDlg::OnByFileDialog() {
    m_bByStartDir = false;
    m_bByFileDialog = true;
    WriteCheckBoxes();
}

// As OnByFileDialog, the other way round.
void CPreferencesDlg::OnByStartDir() {
    m_bByStartDir = true;
    m_bByFileDialog = false;
    WriteCheckBoxes();
}

// A path that is not an executable file, or that EditorCommandFor refuses, gives a message and
// leaves m_strEditor and the field as they were.
void CPreferencesDlg::OnBrowseEditor() {
    QFileDialog picker(this, QStringLiteral("Select File Editor"));
    picker.setObjectName(QStringLiteral("EditorPicker"));
    picker.setFileMode(QFileDialog::ExistingFile);
    picker.setNameFilter(QStringLiteral("All Files (*)"));
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setOption(QFileDialog::ReadOnly);
    // RunDialog runs the dialog hook instead when one is set; a cancelled picker or one with no
    // file changes nothing.
    if (RunDialog(picker) != QDialog::Accepted || picker.selectedFiles().isEmpty())
        return;
    const QString path = picker.selectedFiles().first();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) {
        ShowMessageBox(this,
                       QStringLiteral("%1\nis not a program: choose an executable file as the "
                                      "editor. The editor command is unchanged.")
                           .arg(path));
        m_pEditor->setFocus();
        return;
    }
    const QString command = EditorCommandFor(path);
    if (command.isEmpty()) {
        ShowMessageBox(this,
                       QStringLiteral("%1\ncannot be named in an editor command: its path holds "
                                      "a double quote, %f or %l. The editor command is unchanged.")
                           .arg(path));
        m_pEditor->setFocus();
        return;
    }
    // The command holds only the program's path; %f and %l can be added after it, and nothing
    // reaches the document or file before Save.
    m_strEditor = command;
    m_pEditor->setEditText(m_strEditor);
    m_pEditor->setFocus();
}

// Reads the fields, checks tab, thickness, find count and editor length, writes the settings file,
// and only after that write succeeds copies everything into the document and accepts; any refusal
// returns with the dialog open and the document unchanged.
void CPreferencesDlg::OnSave() {
    const EExchange exchange = ReadControls();
    if (exchange == EExchange::Refused)
        return;
    // A tab value out of range stopped the exchange, and its message said
    // why (one box is enough); the field shows the value as taken, the
    // fields after it what the user typed.
    if (exchange == EExchange::TabOutOfRange) {
        m_pTabSpaces->setText(QString::number(m_nTabSpaces));
        FocusField(m_pTabSpaces);
        return;
    }
    // 0 is raised to 1 and anything above the limit lowered to it; the clamped value is shown but
    // saved only when Save is pressed again.
    if (m_nFrameThickness == 0 || m_nFrameThickness > kMaxFrameThickness) {
        ShowMessageBox(this, QStringLiteral("Frame thickness must be 1 thru 20!"),
                       EMessageIcon::Stop);
        m_nFrameThickness = m_nFrameThickness > kMaxFrameThickness ? kMaxFrameThickness : 1;
        WriteControls();
        FocusField(m_pFrameThickness);
        return;
    }
    // Unlike the thickness, an out-of-range count is not clamped: WriteControls shows it as read,
    // so " -3" becomes "-3".
    if (m_nFindStrings < 1 || m_nFindStrings > kMaxFindStrings) {
        ShowMessageBox(this,
                       QStringLiteral("Prior Find Strings to remember must be between 1 thru 100!"),
                       EMessageIcon::Stop);
        WriteControls();
        FocusField(m_pFindStrings);
        return;
    }
    // A line break cannot stand in a settings value: it is stored as a
    // blank, and the document takes the command as it will read back.
    QString typed = m_strEditor;
    typed.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const std::string strEditor = ToLocal(typed);
    // The limit applies to what a read gives back, so the added pair of quotes does not count, but
    // blanks kept inside a quoted command do.
    if (ReadBackLength(strEditor) > kProfileValueMax) {
        ShowMessageBox(this,
                       QStringLiteral("The editor command may NOT be longer than %1 bytes: the "
                                      "settings file keeps no more.")
                           .arg(kProfileValueMax));
        m_pEditor->setFocus();
        return;
    }
    // WriteSettings has already shown why; the document keeps its old preferences.
    if (!WriteSettings(strEditor))
        return;

    m_doc.m_prefs.m_nExpandTab = static_cast<int>(m_nTabSpaces);
    m_doc.m_prefs.m_nBorder = static_cast<int>(m_nFrameThickness);
    // An editor command of no word at all means the default, as it will
    // for every document that reads the stored (empty) command.
    m_doc.m_prefs.m_strEditor =
        TrimProfileBlanks(strEditor).empty() ? std::string(kDefaultEditor) : strEditor;
    // A checked "By File Dialog" means files are selected by dialog; the start-directory member is
    // not stored.
    m_doc.m_prefs.m_bSelectFiles = m_bByFileDialog;
    m_doc.m_prefs.m_nMaxSaveStrings = m_nFindStrings;
    m_doc.m_prefs.m_bListMisses = m_bListMisses;
    done(QDialog::Accepted);
}

// Every change goes into one list handed to WritePrivateProfileStrings in a single call: Border,
// ExpandTab, Select Files, MaxSaveStrings and ListMisses in each case, Editor unless it is the
// default.
bool CPreferencesDlg::WriteSettings(const std::string& strEditor) {
    std::vector<SProfileEdit> edits;
    // The default editor is never written: a file that names another one
    // keeps it.
    if (strEditor != kDefaultEditor)
        edits.push_back({"Preferences", "Editor", StoredEditor(strEditor)});
    edits.push_back({"Preferences", "Border", std::to_string(m_nFrameThickness)});
    edits.push_back({"Preferences", "ExpandTab", std::to_string(m_nTabSpaces)});
    edits.push_back({"Preferences", "Select Files", m_bByFileDialog ? "1" : "0"});
    edits.push_back({"Preferences", "MaxSaveStrings", std::to_string(m_nFindStrings)});
    edits.push_back({"Preferences", "ListMisses", m_bListMisses ? "1" : "0"});
    const int nRemembered = static_cast<int>(m_doc.m_prefs.m_arrFindStrings.size());
    // Lowering the count drops the remembered strings past it: from 10 to 3 with 8 remembered,
    // SearchStr4 to SearchStr8 get edits with no value. Raising or keeping it adds none.
    if (m_nFindStrings < m_doc.m_prefs.m_nMaxSaveStrings) {
        for (int n = m_nFindStrings + 1; n <= nRemembered; ++n)
            edits.push_back(
                {"Recent Search Strings", "SearchStr" + std::to_string(n), std::nullopt});
    }
    std::string reason;
    if (WritePrivateProfileStrings(m_strSettingsFile, edits, &reason))
        return true;
    // Names the settings file, passed through EscapeName, and the reason the write gave.
    ShowMessageBox(this, QStringLiteral("Failed to save preferences.\n%1\n%2")
                             .arg(FromLocal(EscapeName(m_strSettingsFile)), FromLocal(reason)));
    return false;
}

// Close events are refused; Save and Cancel end the dialog through done().
void CPreferencesDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}
