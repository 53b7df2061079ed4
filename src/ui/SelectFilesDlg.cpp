/*
 * Lets the user build a list of file paths to search. Two lists show the folders and files of the
 * current folder, with files filtered by the chosen file type or by patterns typed into the name
 * field; selected files are appended as full paths to the Search File list. Each item keeps its
 * exact bytes under kBytesRole, and every path operation uses those bytes, never the shown text.
 * m_setEntries mirrors the Search File list to turn duplicates away. A folder is first read when
 * the dialog is shown, and OK and Cancel both write the list back into the document's criteria.
 */
#include "ui/SelectFilesDlg.h"

#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "search/ListingText.h"
#include "ui/LocalText.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

// Role that holds a name's exact bytes, because the shown text, decoded and perhaps escaped, need
// not turn back into them.
constexpr int kBytesRole = Qt::UserRole;

// A name as the lists show it: control bytes and characters escaped, so a
// line feed in a name keeps its entry on one line and no direction mark
// redraws it as another name; anything else as it is.
QString Shown(const std::string& name) {
    return FromLocal(HasControls(name) ? EscapeName(name) : name);
}

std::string BytesOf(const QListWidgetItem* item) {
    const QByteArray bytes = item->data(kBytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QListWidgetItem* NewItem(const std::string& bytes, const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return item;
}

// A leading "~" stands for the home folder.
std::string ExpandHome(const std::string& path) {
    // Only "~" alone or followed by "/" is expanded: "~/src" becomes the home folder plus "/src",
    // while "~other" stays as typed.
    if (path == "~" || path.rfind("~/", 0) == 0)
        return ToLocal(QDir::homePath()) + path.substr(1);
    return path;
}

// stat follows symbolic links, so a link to a folder counts as a folder; any stat failure gives
// false.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

int SelectedCount(const QListWidget* list) {
    return static_cast<int>(list->selectionModel()->selectedRows().size());
}

// Flips the selection of every row of `list`.
void InvertSelection(QListWidget* list) {
    // An empty list returns here, since index(-1, 0) could not end a range.
    if (list->count() == 0)
        return;
    const QAbstractItemModel* model = list->model();
    // One Toggle over the whole row range flips every row at once: with rows 0 and 2 of 4
    // selected, rows 1 and 3 end up selected.
    list->selectionModel()->select(
        QItemSelection(model->index(0, 0), model->index(list->count() - 1, 0)),
        QItemSelectionModel::Toggle);
}

} // namespace

// The directory starts as the current one; SetFileTypes({}, 1) rebuilds the single "All Files|*.*"
// type and fills the type box.
CSelectFilesDlg::CSelectFilesDlg(CLorvaneDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_strDirectory(CurrentDirectory()) {
    setObjectName(QStringLiteral("IDD_SELECT_FILES"));
    setWindowTitle(QStringLiteral("Select Files to Search"));
    m_arrFileTypes = {ParseFileType("All Files|*.*")};
    BuildLayout();
    SetFileTypes({}, 1);

    // Opening: the Search File list comes from the document.
    m_pAdd->setEnabled(false);
    // Clear and Remove wait for a selection. m_bInitialized stays false until the end, so
    // selection changes fired while the lists fill are ignored.
    m_pSearchClear->setEnabled(false);
    m_pRemove->setEnabled(false);
    SetFileListNoneSelected();
    // The document's paths are added as they are, and each one also goes into m_setEntries.
    for (const std::string& path : m_doc.m_criteria.m_arrSearchFiles)
        AppendSearchEntry(path);
    ShowFilesAdded();
    m_pSearchAll->setEnabled(m_pSearchList->count() > 0);
    m_bInitialized = true;
}

CSelectFilesDlg::~CSelectFilesDlg() = default;

// An empty folder is ignored, and a relative one is resolved against the current directory. The
// folder replaces m_strDirectory only when a listing of it opens; before the first show it is only
// recorded, and after the first show it is listed at once.
void CSelectFilesDlg::SetInitialDirectory(const QString& strDirectory) {
    if (strDirectory.isEmpty())
        return;
    const std::string folder =
        MakeAbsolutePath(ExpandHome(ToLocal(strDirectory)), CurrentDirectory());
    if (CDirectoryListing(folder).IsOpen())
        m_strDirectory = folder;
    if (m_bShown)
        ListFiles();
}

// `nIndex` is 1-based: with three filters, 2 picks the second, and 0 or 4 fall back to the first.
// No filters leaves the single "All Files|*.*" type. Typed patterns are dropped, so the chosen
// type filters again.
void CSelectFilesDlg::SetFileTypes(const CStringArray& arrFilters, int nIndex) {
    m_arrFileTypes.clear();
    for (const std::string& entry : arrFilters)
        m_arrFileTypes.push_back(ParseFileType(entry));
    if (m_arrFileTypes.empty())
        m_arrFileTypes.push_back(ParseFileType("All Files|*.*"));
    const int nCount = static_cast<int>(m_arrFileTypes.size());
    m_nFileType = nIndex >= 1 && nIndex <= nCount ? nIndex - 1 : 0;
    m_arrTypedPatterns.clear();
    m_pFileType->clear();
    for (const SFileType& type : m_arrFileTypes)
        m_pFileType->addItem(FromLocal(type.strDescription));
    m_pFileType->setCurrentIndex(m_nFileType);
    if (m_bShown)
        ListFiles();
}

int CSelectFilesDlg::FileTypeIndex() const {
    return m_nFileType + 1;
}

// Patterns typed into the name field take precedence over the file type until SetFileTypes clears
// them.
const std::vector<std::string>& CSelectFilesDlg::CurrentPatterns() const {
    if (!m_arrTypedPatterns.empty())
        return m_arrTypedPatterns;
    return m_arrFileTypes[static_cast<std::size_t>(m_nFileType)].arrPatterns;
}

void CSelectFilesDlg::showEvent(QShowEvent* event) {
    if (!m_bShown) {
        m_bShown = true;
        // The first folder shown is the one set, else the current folder,
        // else the root: the dialog opens without a message in any case.
        for (const std::string& folder : {m_strDirectory, CurrentDirectory(), std::string("/")}) {
            SFolderContents contents = ReadFolder(folder, CurrentPatterns());
            // A folder that cannot be read is skipped without a message; if none of the three can
            // be read, both lists stay empty.
            if (contents.nError == 0) {
                ShowFolder(folder, std::move(contents));
                break;
            }
        }
        m_pDirPath->setText(FromLocal(m_strDirectory));
        m_pFileName->setFocus();
    }
    QDialog::showEvent(event);
}

// Home is expanded and a relative folder is resolved against the folder shown. On a read error the
// folder, escaped, and the system's error text are shown, the path field is put back and the old
// listing stays. The result tells whether the folder changed.
bool CSelectFilesDlg::ChangeDirectory(const std::string& strFolder) {
    const std::string folder = MakeAbsolutePath(ExpandHome(strFolder), m_strDirectory);
    SFolderContents contents = ReadFolder(folder, CurrentPatterns());
    if (contents.nError != 0) {
        ShowMessageBox(this, QStringLiteral("This folder cannot be listed:\n%1\n%2")
                                 .arg(FromLocal(EscapeName(folder)),
                                      QString::fromLocal8Bit(std::strerror(contents.nError))));
        m_pDirPath->setText(FromLocal(m_strDirectory));
        return false;
    }
    ShowFolder(folder, std::move(contents));
    return true;
}

// Re-reads the shown folder with the current patterns; a folder that has gone since shows the
// error message.
void CSelectFilesDlg::ListFiles() {
    ChangeDirectory(m_strDirectory);
}

void CSelectFilesDlg::ShowFolder(std::string strFolder, SFolderContents contents) {
    m_strDirectory = std::move(strFolder);
    m_pDirPath->setText(FromLocal(m_strDirectory));
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    m_pDirList->clear();
    for (const std::string& name : contents.arrFolders) {
        QListWidgetItem* item = NewItem(name, Shown(name));
        item->setIcon(folderIcon);
        m_pDirList->addItem(item);
    }
    // The first folder row becomes current without being selected, so arrow keys and Enter start
    // from there.
    if (m_pDirList->count() > 0)
        m_pDirList->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    m_pFileList->clear();
    for (const std::string& name : contents.arrFiles)
        m_pFileList->addItem(NewItem(name, Shown(name)));
    // A new folder starts with nothing selected in its file list.
    m_pAdd->setEnabled(false);
    SetFileListNoneSelected();
}

// Opens the current row of the folder list. The name of the folder being left is taken from
// m_strDirectory before the change, so after ".." that name can be found among the parent's
// folders and made current.
void CSelectFilesDlg::EnterFolderItem() {
    const QListWidgetItem* item = m_pDirList->currentItem();
    if (item == nullptr)
        return;
    const std::string name = BytesOf(item);
    const std::string left = SplitAtLastSlash(m_strDirectory).strName;
    if (!ChangeDirectory(JoinFolderAndName(m_strDirectory, name)))
        return;
    if (name != "..")
        return;
    // Going up puts the folder just left under the cursor.
    for (int row = 0; row < m_pDirList->count(); ++row) {
        if (BytesOf(m_pDirList->item(row)) == left) {
            m_pDirList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            break;
        }
    }
}

void CSelectFilesDlg::GoToTypedDirectory() {
    const QString typed = m_pDirPath->text();
    // The field shows the folder in the locale's encoding; when it was not
    // edited, the folder's own bytes are listed again.
    ChangeDirectory(typed == FromLocal(m_strDirectory) ? m_strDirectory : ToLocal(typed));
}

bool CSelectFilesDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the folder list or the path field changes the folder; it
        // must not reach the dialog, which would take it as OK.
        if (watched == m_pDirList && IsEnter(key)) {
            EnterFolderItem();
            return true;
        }
        // Backspace goes up by entering row 0, the ".." entry, except in "/"; each key handled
        // here is consumed by returning true.
        if (watched == m_pDirList && key->key() == Qt::Key_Backspace && m_strDirectory != "/") {
            m_pDirList->setCurrentRow(0); // ".."
            EnterFolderItem();
            return true;
        }
        if (watched == m_pDirPath && IsEnter(key)) {
            GoToTypedDirectory();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CSelectFilesDlg::SetFileListNoneSelected() {
    m_pFileAll->setText(QStringLiteral("&All"));
    m_pFileAll->setEnabled(true);
    m_pFileClear->setEnabled(false);
}

void CSelectFilesDlg::SetFileListSomeSelected() {
    m_pFileAll->setText(QStringLiteral("Inv&ert"));
    m_pFileAll->setEnabled(true);
    m_pFileClear->setEnabled(true);
}

// Ignored until the constructor has finished; after that, Add and the All/Invert and Clear buttons
// follow whether any file is selected.
void CSelectFilesDlg::OnFileListSelectionChanged() {
    if (!m_bInitialized)
        return;
    const bool bAny = m_pFileList->selectionModel()->hasSelection();
    m_pAdd->setEnabled(bAny);
    if (bAny)
        SetFileListSomeSelected();
    else
        SetFileListNoneSelected();
}

// With c files and n selected: some selected inverts (5 files with 2 selected leaves the other 3),
// all selected clears, none selected selects all, and an empty list does nothing.
void CSelectFilesDlg::OnFileListAll() {
    const int c = m_pFileList->count();
    const int n = SelectedCount(m_pFileList);
    if (n > 0 && n < c) {
        InvertSelection(m_pFileList);
        SetFileListSomeSelected();
    } else if (n == c && c > 0) {
        m_pFileList->clearSelection();
        SetFileListNoneSelected();
        m_pAdd->setEnabled(false);
    } else if (n == 0 && c > 0) {
        m_pFileList->selectAll();
        m_pAdd->setEnabled(true);
        SetFileListSomeSelected();
    }
}

void CSelectFilesDlg::OnFileListClear() {
    if (m_pFileList->count() == 0)
        return;
    m_pFileList->clearSelection();
    SetFileListNoneSelected();
    m_pAdd->setEnabled(false);
}

void CSelectFilesDlg::AppendSearchEntry(const std::string& strPath) {
    m_pSearchList->addItem(NewItem(strPath, Shown(strPath)));
    m_setEntries.insert(strPath);
}

// Each selected file becomes a full path in the shown folder, built from its bytes; paths already
// on the Search File list are skipped. The list scrolls only when something was added.
void CSelectFilesDlg::AddSelectedFiles() {
    m_pAdd->setEnabled(false);
    m_pFileClear->setEnabled(false);
    const int nBefore = m_pSearchList->count();
    for (int row = 0; row < m_pFileList->count(); ++row) {
        const QListWidgetItem* item = m_pFileList->item(row);
        if (!item->isSelected())
            continue;
        const std::string path = JoinFolderAndName(m_strDirectory, BytesOf(item));
        if (m_setEntries.count(path) == 0)
            AppendSearchEntry(path);
    }
    if (m_pSearchList->count() > nBefore)
        m_pSearchList->scrollToBottom();
    m_pFileList->clearSelection();
    ShowFilesAdded();
    UpdateSearchListButtons();
    SetFileListNoneSelected();
}

void CSelectFilesDlg::ShowFilesAdded() {
    m_strFilesAdded = QString::number(m_pSearchList->count());
    m_pFilesAdded->setText(m_strFilesAdded);
}

// Clear and Remove need a selection; the All button reads "Invert" while something is selected and
// is disabled only for an empty list.
void CSelectFilesDlg::UpdateSearchListButtons() {
    const bool bAny = m_pSearchList->selectionModel()->hasSelection();
    m_pSearchClear->setEnabled(bAny);
    m_pRemove->setEnabled(bAny);
    m_pSearchAll->setText(bAny ? QStringLiteral("Inve&rt") : QStringLiteral("A&ll"));
    m_pSearchAll->setEnabled(bAny || m_pSearchList->count() > 0);
}

void CSelectFilesDlg::OnSearchListAll() {
    const int c = m_pSearchList->count();
    const int n = SelectedCount(m_pSearchList);
    if (n > 0 && n < c)
        InvertSelection(m_pSearchList);
    else if (n == c)
        m_pSearchList->clearSelection();
    else
        m_pSearchList->selectAll();
    UpdateSearchListButtons();
}

void CSelectFilesDlg::OnSearchListClear() {
    if (m_pSearchList->count() == 0)
        return;
    m_pSearchList->clearSelection();
    UpdateSearchListButtons();
}

void CSelectFilesDlg::OnRemove() {
    // From the last selected entry to the first, so the rows of the others
    // stay valid.
    for (int row = m_pSearchList->count() - 1; row >= 0; --row) {
        if (!m_pSearchList->item(row)->isSelected())
            continue;
        // Taking the item out hands it to the unique_ptr, which deletes it. Its path leaves
        // m_setEntries, so it can be added again.
        std::unique_ptr<QListWidgetItem> item(m_pSearchList->takeItem(row));
        const auto it = m_setEntries.find(BytesOf(item.get()));
        if (it != m_setEntries.end())
            m_setEntries.erase(it);
    }
    ShowFilesAdded();
    UpdateSearchListButtons();
}

std::vector<std::string> CSelectFilesDlg::SearchListEntries() const {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(m_pSearchList->count()));
    for (int row = 0; row < m_pSearchList->count(); ++row)
        entries.push_back(BytesOf(m_pSearchList->item(row)));
    return entries;
}

// Handles typed text in three cases. A name with * or ? becomes the typed patterns, applied in the
// folder before the last slash when there is one ("/x.*" uses "/"). A folder is opened. Anything
// else is taken as a file: its folder is opened, and if the file is listed there it is added to
// the selection and shown. Success clears the field.
bool CSelectFilesDlg::ApplyTypedName(const QString& strTyped) {
    const std::string typed = ExpandHome(ToLocal(strTyped));
    const std::size_t slash = typed.rfind('/');
    const std::string name = slash == std::string::npos ? typed : typed.substr(slash + 1);
    if (name.find_first_of("*?") != std::string::npos) {
        // A pattern: in the folder it names (if any), files are listed by it.
        if (slash != std::string::npos &&
            !ChangeDirectory(slash == 0 ? "/" : typed.substr(0, slash)))
            return false;
        m_arrTypedPatterns = SplitPatterns(name);
        ListFiles();
        m_pFileName->clear();
        return true;
    }
    const std::string path = MakeAbsolutePath(typed, m_strDirectory);
    if (IsFolder(path)) {
        if (!ChangeDirectory(path))
            return false;
        m_pFileName->clear();
        return true;
    }
    const SSplitPath split = SplitAtLastSlash(path);
    const std::string folder = split.strDir.empty() ? "/" : split.strDir;
    // A missing folder changes nothing, so the name is then sought in no listed folder and the
    // message below follows.
    if (IsFolder(folder) && folder != m_strDirectory && !ChangeDirectory(folder))
        return false;
    if (folder == m_strDirectory) {
        for (int row = 0; row < m_pFileList->count(); ++row) {
            QListWidgetItem* item = m_pFileList->item(row);
            if (BytesOf(item) != split.strName)
                continue;
            m_pFileList->setCurrentItem(item, QItemSelectionModel::Select);
            m_pFileList->scrollToItem(item);
            m_pFileList->setFocus();
            m_pFileName->clear();
            return true;
        }
    }
    // An existing regular file that is not listed was filtered out by the current patterns;
    // anything else is reported as not found.
    ShowMessageBox(this,
                   IsRegularFile(path)
                       ? QStringLiteral("%1\nThis file is not listed under the chosen file type.")
                             .arg(FromLocal(EscapeName(path)))
                       : QStringLiteral("%1\nFile not found.\nCheck the file name and the folder.")
                             .arg(FromLocal(EscapeName(path))));
    m_pFileName->setFocus();
    m_pFileName->selectAll();
    return false;
}

void CSelectFilesDlg::OnOK() {
    const QString typed = m_pFileName->text();
    if (!typed.isEmpty()) {
        ApplyTypedName(typed);
        return;
    }
    const int n = SelectedCount(m_pFileList);
    int c = m_pSearchList->count();
    // With files selected or entries present, the document's list is replaced by the Search File
    // list after the selected files are added: an empty list with 3 files selected gives 3
    // entries. The dialog closes only with at least one entry.
    if (n > 0 || c > 0) {
        m_doc.m_criteria.m_arrSearchFiles.clear();
        if (n > 0) {
            AddSelectedFiles();
            c = m_pSearchList->count();
        }
        m_doc.m_criteria.m_arrSearchFiles = SearchListEntries();
    }
    if (c > 0)
        done(QDialog::Accepted);
}

// Cancel also writes the Search File list back. With entries the dialog even closes as accepted;
// only an empty list leaves the document's list empty and rejects. Selected files not yet added
// are dropped.
void CSelectFilesDlg::OnCancel() {
    m_doc.m_criteria.m_arrSearchFiles.clear();
    if (m_pSearchList->count() > 0) {
        m_doc.m_criteria.m_arrSearchFiles = SearchListEntries();
        done(QDialog::Accepted);
        return;
    }
    QDialog::reject();
}
