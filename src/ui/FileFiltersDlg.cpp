#include "ui/FileFiltersDlg.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/ListingText.h"
#include "ui/HelpWindow.h"
#include "ui/LocalText.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace {

constexpr const char* kSection = "File Filters";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
// Patterns are separated by ";" and blanks; a tab counts as a blank.
constexpr std::string_view kSeparators = "; \t";
// Each line keeps its entry as it is stored (bytes, not the text shown), so
// an entry read from the settings file is written back as it was read.
constexpr int kStoredRole = Qt::UserRole;

std::string_view TrimEnd(std::string_view text) {
    const std::size_t end = text.find_last_not_of(kWhiteSpace);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view Trim(std::string_view text) {
    text = TrimEnd(text);
    const std::size_t begin = text.find_first_not_of(kWhiteSpace);
    return begin == std::string_view::npos ? std::string_view() : text.substr(begin);
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Bytes from 128 up belong to names in the locale's encoding and are allowed.
// "," separates patterns where a filter is used, "/" cannot be part of a name.
bool IsFilterByte(unsigned char c) {
    return !IsControl(c) && c != ',' && c != '|' && c != '/';
}

bool IsDescriptionByte(unsigned char c) {
    return !IsControl(c) && c != '|';
}

// A refused byte as a message names it: a control byte escaped as listing
// lines show it ("\x01"), a tab as "\t", a comma in double quotes (alone
// at the start of a message it is easily missed), any other byte as itself.
QString ByteName(char c) {
    if (c == '\t')
        return QStringLiteral("\\t");
    if (c == ',')
        return QStringLiteral("\",\"");
    return FromLocal(EscapeLorvane(std::string_view(&c, 1)));
}

// Characters as a user counts them: a character outside the Basic
// Multilingual Plane (two UTF-16 units) is one.
qsizetype CharacterCount(const QString& text) {
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

QTreeWidgetItem* MakeItem(const std::string& strDescription, const std::string& strPattern,
                          const std::string& strStored) {
    auto* item = new QTreeWidgetItem({FromLocal(strDescription), FromLocal(strPattern)});
    item->setData(0, kStoredRole,
                  QByteArray(strStored.data(), static_cast<qsizetype>(strStored.size())));
    return item;
}

// A line of the list for a stored entry: the description is the text before
// the first "|" with trailing white space removed, the pattern list the text
// after it. An entry without "|" (only a hand-edited settings file holds one)
// is a description with no patterns and is written back without a "|".
QTreeWidgetItem* ItemForEntry(const std::string& strEntry) {
    const std::size_t bar = strEntry.find('|');
    const std::string description(TrimEnd(std::string_view(strEntry).substr(0, bar)));
    if (bar == std::string::npos)
        return MakeItem(description, std::string(), description);
    const std::string pattern = strEntry.substr(bar + 1);
    return MakeItem(description, pattern, description + "|" + pattern);
}

std::string StoredEntry(const QTreeWidgetItem* item) {
    const QByteArray stored = item->data(0, kStoredRole).toByteArray();
    return std::string(stored.constData(), static_cast<std::size_t>(stored.size()));
}

} // namespace

CFileFiltersDlg::CFileFiltersDlg(CLorvaneDoc& doc, std::string strSettingsFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(doc),
      m_strSettingsFile(std::move(strSettingsFile)) {
    setObjectName(QStringLiteral("IDD_FILE_FILTERS"));
    setWindowTitle(QStringLiteral("File Filters"));

    // Created in tab order: the description edit is the first control.
    m_pDescription = Named(new QLineEdit(this), "IDC_DESCRIPTION");
    m_pPattern = Named(new QLineEdit(this), "IDC_FILTER_PATTERN");
    m_pList = Named(new QTreeWidget(this), "IDC_FILTER_LIST");
    m_pUp = Named(new QPushButton(QStringLiteral("&Up"), this), "IDC_FILTER_UP");
    m_pDown = Named(new QPushButton(QStringLiteral("Do&wn"), this), "IDC_FILTER_DOWN");
    m_pAdd = Named(new QPushButton(QStringLiteral("&Add"), this), "IDC_FILTER_ADD");
    m_pReplace = Named(new QPushButton(QStringLiteral("Re&place"), this), "IDC_FILTER_REPLACE");
    m_pRemove = Named(new QPushButton(QStringLiteral("&Remove"), this), "IDC_FILTER_REMOVE");
    m_pDone = Named(new QPushButton(QStringLiteral("&Done"), this), "IDC_FILTER_DONE");
    auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "IDC_FILTER_HELP");
    // Enter presses the focused button; with the focus elsewhere it presses
    // Done, the default button.
    for (QPushButton* button : {m_pUp, m_pDown, m_pAdd, m_pReplace, m_pRemove, m_pDone, help})
        button->setAutoDefault(true);
    m_pDone->setDefault(true);

    LayOut(help);

    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            &CFileFiltersDlg::UpdateFilterButtons);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnDoubleClickList(item); });
    connect(m_pUp, &QPushButton::clicked, this, &CFileFiltersDlg::OnUp);
    connect(m_pDown, &QPushButton::clicked, this, &CFileFiltersDlg::OnDown);
    connect(m_pAdd, &QPushButton::clicked, this, &CFileFiltersDlg::OnAdd);
    connect(m_pReplace, &QPushButton::clicked, this, &CFileFiltersDlg::OnReplace);
    connect(m_pRemove, &QPushButton::clicked, this, &CFileFiltersDlg::OnRemove);
    connect(m_pDone, &QPushButton::clicked, this, &CFileFiltersDlg::OnDone);
    connect(help, &QPushButton::clicked, this, [] { CHelpWindow::ShowTopic(IDH_FILE_FILTERS); });

    for (const std::string& entry : m_doc.m_prefs.m_arrFilters)
        m_pList->addTopLevelItem(ItemForEntry(entry));
    UpdateFilterButtons();
    m_pDescription->setFocus();
}

CFileFiltersDlg::~CFileFiltersDlg() = default;

void CFileFiltersDlg::LayOut(QPushButton* help) {
    // Two columns, description and pattern list, each as wide as its longest
    // text; a list wider than the box scrolls sideways.
    m_pList->setColumnCount(2);
    m_pList->setHeaderHidden(true);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setUniformRowHeights(true);
    m_pList->header()->setStretchLastSection(true);
    m_pList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setMinimumWidth(m_pList->fontMetrics().averageCharWidth() * 60);

    auto* descriptionLabel = new QLabel(QStringLiteral("De&scription:"), this);
    descriptionLabel->setBuddy(m_pDescription);
    auto* patternLabel = new QLabel(QStringLiteral("&Filter:"), this);
    patternLabel->setBuddy(m_pPattern);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pUp, m_pDown, m_pAdd, m_pReplace, m_pRemove})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_pDone);
    buttons->addWidget(help);
    auto* grid = new QGridLayout(this);
    grid->addWidget(descriptionLabel, 0, 0);
    grid->addWidget(m_pDescription, 0, 1);
    grid->addWidget(patternLabel, 1, 0);
    grid->addWidget(m_pPattern, 1, 1);
    grid->addWidget(m_pList, 2, 0, 1, 2);
    grid->addLayout(buttons, 0, 2, 3, 1);
}

void CFileFiltersDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void CFileFiltersDlg::ReadControls() {
    m_strDescription = m_pDescription->text();
    m_strPattern = m_pPattern->text();
}

void CFileFiltersDlg::WriteControls() {
    m_pDescription->setText(m_strDescription);
    m_pPattern->setText(m_strPattern);
}

void CFileFiltersDlg::Refuse(const QString& text, QLineEdit* edit) {
    ShowMessageBox(this, text, EMessageIcon::Stop);
    edit->setFocus();
}

int CFileFiltersDlg::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(selected.front());
}

void CFileFiltersDlg::SelectRow(int nRow) {
    QTreeWidgetItem* item = m_pList->topLevelItem(nRow);
    m_pList->setCurrentItem(item);
    item->setSelected(true);
}

void CFileFiltersDlg::UpdateFilterButtons() {
    const int s = SelectedRow();
    const int c = m_pList->topLevelItemCount();
    m_pReplace->setEnabled(s >= 0);
    m_pRemove->setEnabled(s >= 0);
    m_pDown->setEnabled(s >= 0 && s != c - 1);
    m_pUp->setEnabled(s > 0);
}

bool CFileFiltersDlg::CheckEntryLengths() {
    if (CharacterCount(m_strDescription) > kMaxFilterDescription) {
        Refuse(QStringLiteral("Filter Description must be 30 characters or less!"), m_pDescription);
        return false;
    }
    if (CharacterCount(m_strPattern) > kMaxFilterPattern) {
        Refuse(QStringLiteral("File Filter must be 60 characters or less!"), m_pPattern);
        return false;
    }
    return true;
}

bool CFileFiltersDlg::CheckStoredLength(const std::string& strDescription,
                                        const std::string& strPattern) {
    // Letters of three or four bytes can make an entry within both limits
    // longer than a settings value; it would read back cut.
    if (strDescription.size() + 1 + strPattern.size() > kProfileValueMax) {
        Refuse(QStringLiteral("Description and filter may NOT be longer than %1 bytes together: "
                              "the settings file keeps no more.")
                   .arg(kProfileValueMax - 1),
               m_pPattern);
        return false;
    }
    return true;
}

bool CFileFiltersDlg::TrimAndCheckEntry(std::string& strDescription, std::string& strPattern) {
    strDescription = std::string(Trim(strDescription));
    strPattern = std::string(Trim(strPattern));
    if (strDescription.empty()) {
        Refuse(QStringLiteral("Description may NOT be empty!"), m_pDescription);
        return false;
    }
    if (strPattern.empty()) {
        Refuse(QStringLiteral("Filter may NOT be empty!"), m_pPattern);
        return false;
    }
    return true;
}

bool CFileFiltersDlg::CheckDescription(const std::string& strDescription) {
    for (char c : strDescription) {
        if (!IsDescriptionByte(static_cast<unsigned char>(c))) {
            Refuse(QStringLiteral("%1 is NOT a valid description character!").arg(ByteName(c)),
                   m_pDescription);
            return false;
        }
    }
    return true;
}

bool CFileFiltersDlg::NormalizeFilter(std::string& strPattern) {
    std::string joined;
    std::size_t pos = 0;
    while ((pos = strPattern.find_first_not_of(kSeparators, pos)) != std::string::npos) {
        std::size_t end = strPattern.find_first_of(kSeparators, pos);
        if (end == std::string::npos)
            end = strPattern.size();
        for (std::size_t i = pos; i < end; ++i) {
            if (!IsFilterByte(static_cast<unsigned char>(strPattern[i]))) {
                Refuse(QStringLiteral("%1 is NOT a valid file filter character!")
                           .arg(ByteName(strPattern[i])),
                       m_pPattern);
                return false;
            }
        }
        if (!joined.empty())
            joined += ';';
        joined.append(strPattern, pos, end - pos);
        pos = end;
    }
    // Separators only: nothing is left to store.
    if (joined.empty()) {
        Refuse(QStringLiteral("Filter may NOT be empty!"), m_pPattern);
        return false;
    }
    strPattern = std::move(joined);
    return true;
}

bool CFileFiltersDlg::CheckEntry(std::string& strDescription, std::string& strPattern) {
    strDescription = ToLocal(m_strDescription);
    strPattern = ToLocal(m_strPattern);
    // The edits keep showing the texts as typed whichever check fails.
    return CheckEntryLengths() && TrimAndCheckEntry(strDescription, strPattern) &&
           CheckDescription(strDescription) && NormalizeFilter(strPattern) &&
           CheckStoredLength(strDescription, strPattern);
}

void CFileFiltersDlg::ClearEntry() {
    m_strDescription.clear();
    m_strPattern.clear();
    m_pList->clearSelection();
    UpdateFilterButtons();
    WriteControls();
}

void CFileFiltersDlg::OnAdd() {
    ReadControls();
    // Entries past the last number the settings file keeps would be written
    // but never read again.
    if (m_pList->topLevelItemCount() >= kMaxFileFilters) {
        Refuse(QStringLiteral("No more than 100 file filters may be defined!"), m_pDescription);
        return;
    }
    std::string description;
    std::string pattern;
    if (!CheckEntry(description, pattern))
        return;
    m_pList->addTopLevelItem(MakeItem(description, pattern, description + "|" + pattern));
    ClearEntry();
}

void CFileFiltersDlg::OnReplace() {
    ReadControls();
    const int nRow = SelectedRow();
    if (nRow < 0)
        return;
    std::string description;
    std::string pattern;
    if (!CheckEntry(description, pattern))
        return;
    delete m_pList->takeTopLevelItem(nRow);
    m_pList->insertTopLevelItem(nRow, MakeItem(description, pattern, description + "|" + pattern));
    ClearEntry();
}

void CFileFiltersDlg::OnDoubleClickList(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    ReadControls();
    m_strDescription = item->text(0);
    m_strPattern = item->text(1);
    WriteControls();
}

void CFileFiltersDlg::MoveSelected(int nBy) {
    const int nRow = SelectedRow();
    const int nTo = nRow + nBy;
    if (nRow < 0 || nTo < 0 || nTo >= m_pList->topLevelItemCount())
        return;
    QTreeWidgetItem* item = m_pList->takeTopLevelItem(nRow);
    m_pList->insertTopLevelItem(nTo, item);
    SelectRow(nTo);
    UpdateFilterButtons();
}

void CFileFiltersDlg::OnUp() {
    MoveSelected(-1);
}

void CFileFiltersDlg::OnDown() {
    MoveSelected(1);
}

void CFileFiltersDlg::OnRemove() {
    const int nRow = SelectedRow();
    if (nRow < 0)
        return;
    delete m_pList->takeTopLevelItem(nRow);
    m_pList->clearSelection();
    UpdateFilterButtons();
}

void CFileFiltersDlg::OnDone() {
    const int nCount = m_pList->topLevelItemCount();
    CStringArray filters;
    std::vector<SProfileEdit> edits;
    for (int i = 0; i < nCount; ++i) {
        filters.push_back(StoredEntry(m_pList->topLevelItem(i)));
        edits.push_back({kSection, "Filter" + std::to_string(i + 1), "\"" + filters.back() + "\""});
    }
    // Keys of entries removed here must not be read by the next document.
    for (int i = nCount + 1; i <= kMaxFileFilters; ++i)
        edits.push_back({kSection, "Filter" + std::to_string(i), std::nullopt});
    std::string reason;
    if (!WritePrivateProfileStrings(m_strSettingsFile, edits, &reason)) {
        ShowMessageBox(
            this,
            QStringLiteral("The file filters were NOT saved: the settings file %1 could not be "
                           "written (%2).")
                .arg(FromLocal(m_strSettingsFile), FromLocal(reason)),
            EMessageIcon::Stop);
        return;
    }
    m_doc.m_prefs.m_arrFilters = std::move(filters);
    done(QDialog::Accepted);
}
