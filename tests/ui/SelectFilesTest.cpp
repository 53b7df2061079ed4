// The Select Files dialog as a user meets it: the folders and files it lists,
// the button pairs of its two lists, Add and Remove, the outcomes of OK and
// Cancel, typed names, folders that cannot be listed, and its opener in the
// criteria dialog down to the search it feeds.
#include "UiTests.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/SysCalls.h"
#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/DocManager.h"
#include "ui/HelpWindow.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/MainFrame.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/SelectFilesDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name that is not valid UTF-8.
const std::string kLatin1Name = "caf\xe9.txt";

// Decodes the raw name with the local 8-bit codec, the same decoding FromStrings applies, so
// expected list texts and document entries can be compared as QStrings.
QString Latin1Name() {
    return QString::fromLocal8Bit(kLatin1Name.c_str());
}

// Collects every row's text top to bottom; an empty list gives an empty QStringList, so it
// compares equal to QStringList{}.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Walks rows in ascending order, so the result is sorted whatever order the items were selected
// in; {3, 1} selected reads back as {1, 3}.
QList<int> SelectedRows(const QListWidget* list) {
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

// Clearing first makes the selection exactly `rows`; each row must be below list->count().
void SelectRows(QListWidget* list, const QList<int>& rows) {
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Selects the files named `names` in the file list, as Ctrl+clicks do.
void SelectNames(QListWidget* list, const QStringList& names) {
    // Cleared first so that only the named files end up selected; an empty `names` just leaves
    // nothing selected.
    list->clearSelection();
    for (const QString& name : names) {
        // The match is exact and case-sensitive, so "B.txt" and "b.txt" are told apart; a name
        // that is missing or listed twice fails with that name as the message.
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        found.first()->setSelected(true);
    }
}

// Each string is decoded with its explicit size, so every byte of a path stays in the result,
// including a newline inside a name.
QStringList FromStrings(const CStringArray& strings) {
    QStringList list;
    for (const std::string& s : strings)
        list.append(QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())));
    return list;
}

// A user's double-click on `item`: a click, then the second press that the
// window system reports as a double-click.
void DoubleClick(QListWidget* list, QListWidgetItem* item) {
    // The centre of the item's rectangle, in viewport coordinates, is where every press lands.
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// toStdString encodes as UTF-8, so the non-ASCII filter and path texts reach the code under test
// as UTF-8 bytes.
CStringArray ToStrings(const QStringList& list) {
    CStringArray strings;
    for (const QString& s : list)
        strings.push_back(s.toStdString());
    return strings;
}

// Opens in binary mode with the path bytes as given, which lets a name that is not valid UTF-8 be
// created; a file that cannot be opened ends the whole test run.
void WriteBytes(const std::string& path, const char* content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        qFatal("cannot write %s", path.c_str());
    std::fputs(content, file);
    std::fclose(file);
}

// OpenDir refuses this folder with EACCES.
std::string& RefusedFolder() {
    // A function-local static, so it keeps its value across tests; the tests that set it also
    // clear it at their end.
    static std::string folder;
    return folder;
}

// Has the signature SysCalls().OpenDir is assigned; only a path equal byte for byte to
// RefusedFolder() is refused, so a differently spelled path, such as one with a trailing slash,
// still goes to ::opendir.
DIR* RefusingOpenDir(const char* path) {
    if (RefusedFolder() == path) {
        errno = EACCES;
        return nullptr;
    }
    return ::opendir(path);
}

} // namespace

// Qt test class; init() and cleanup() give every test its own sandbox and a freshly built fixture
// folder.
class CSelectFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    // Set by MakeFixture to the sandbox path plus "/pick".
    QString m_strRoot; // the fixture folder

    // The fixture: files of every kind a folder can hold.
    void MakeFixture() {
        // The folder name "pick" is what changingTheFolderClearsTheFileSelection expects under the
        // cursor after going up.
        m_strRoot = m_pSandbox->Path() + "/pick";
        // The names cover letter case pairs, a blank, a leading dash, non-ASCII UTF-8, a hidden
        // file, another extension and an embedded newline; "sub/" and ".hid/" names also put files
        // into two subfolders.
        for (const char* name :
             {"a.txt", "B.txt", "b.txt", "with blank.txt", "-dash.txt", "ünï.txt", ".hidden.txt",
              "notes.c", "line\nfeed.txt", "sub/c.txt", ".hid/d.txt"})
            WriteTestFile(m_strRoot + "/" + QString::fromUtf8(name), "needle\n");
        // An empty folder for the case where All has nothing to select.
        QDir(m_strRoot).mkdir("empty");
        const std::string root = m_strRoot.toStdString();
        // Written through WriteBytes because a QString path cannot carry this name's raw bytes.
        WriteBytes(root + "/" + kLatin1Name, "needle\n");
        // Relative link targets resolve inside the fixture folder: link.txt points at a file,
        // dangling.txt at nothing, ldir at a folder.
        QVERIFY(::symlink("a.txt", (root + "/link.txt").c_str()) == 0);
        QVERIFY(::symlink("missing", (root + "/dangling.txt").c_str()) == 0);
        QVERIFY(::symlink("sub", (root + "/ldir").c_str()) == 0);
        // fifo.txt matches *.txt, yet AllFiles() leaves it and dangling.txt out, so the tests
        // expect neither a pipe nor a broken link to be listed.
        QVERIFY(::mkfifo((root + "/fifo.txt").c_str(), 0600) == 0);
    }

    // The dialog on `doc`, shown in `folder` with `filters`.
    std::unique_ptr<CSelectFilesDlg> Open(CLorvaneDoc& doc, const QString& folder,
                                          const QStringList& filters = {"All Files|*.*"},
                                          int nIndex = 1) {
        // The folder and the file types are set on the dialog before it is shown; waiting for
        // exposure lets the key and mouse events the tests send reach it.
        auto dialog = std::make_unique<CSelectFilesDlg>(doc);
        dialog->SetInitialDirectory(folder);
        // nIndex is 1-based; listsFoldersAndTheFilesOfTheChosenType shows 0 and a number past the
        // end both falling back to the first type.
        dialog->SetFileTypes(ToStrings(filters), nIndex);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("the dialog was not shown");
        return dialog;
    }

    // Builds a fixture path from a UTF-8 name, the form the dialog is expected to show in its
    // Search File list.
    QString Path(const char* name) const { return m_strRoot + "/" + QString::fromUtf8(name); }

    // The file list expected for the fixture root under a match-all pattern, in the expected
    // listing order: B.txt before b.txt, the newline shown as "\n", and no folders, pipe or broken
    // link.
    static QStringList AllFiles() {
        return {"-dash.txt", ".hidden.txt",    "a.txt",           "B.txt",
                "b.txt",     Latin1Name(),     "line\\nfeed.txt", "link.txt",
                "notes.c",   "with blank.txt", "ünï.txt"};
    }

  private slots:
    // Runs before each test, so no test sees selections, files or messages left by another.
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        MakeFixture();
    }
    void cleanup() {
        // The sandbox cannot remove a name that is not valid UTF-8.
        ::unlink((m_strRoot.toStdString() + "/" + kLatin1Name).c_str());
        // The sandbox is destroyed only after the non-UTF-8 file is gone.
        m_pSandbox.reset();
    }

    // One row with paths that do not exist and one with an empty list: the dialog shows the
    // document's entries as given.
    void openingShowsTheDocumentsList_data() {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("three paths") << QStringList{"/x/one", "/y/two", "/x/three"};
        QTest::newRow("no path") << QStringList{};
    }
    void openingShowsTheDocumentsList() {
        QFETCH(QStringList, files);
        auto doc = m_pSandbox->NewDoc();
        doc->m_criteria.m_arrSearchFiles = ToStrings(files);
        auto dialog = Open(*doc, m_strRoot);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Files to Search"));
        QCOMPARE(Texts(Child<QListWidget>(*dialog, "IDC_SEARCH_LIST")), files);
        // The count label shows the number of entries, "0" for the empty row.
        QCOMPARE(Child<QLabel>(*dialog, "IDC_FILES_ADDED")->text(), QString::number(files.size()));
        auto* all = Child<QPushButton>(*dialog, "IDC_SEARCH_ALL");
        QCOMPARE(all->text(), QStringLiteral("A&ll"));
        // The Search File list's All button is enabled only when the list has entries.
        QCOMPARE(all->isEnabled(), !files.isEmpty());
        // With nothing selected in either list, Add, both Clear buttons and Remove are all
        // disabled.
        for (const char* off : {"IDC_ADD", "IDC_FILE_CLEAR", "IDC_SEARCH_CLEAR", "IDC_REMOVE"})
            QVERIFY2(!Child<QPushButton>(*dialog, off)->isEnabled(), off);
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_FILE_ALL")->text(), QStringLiteral("&All"));
        // The file list's All button is enabled; fileListAllAndInvert shows it stays enabled even
        // in an empty folder.
        QVERIFY(Child<QPushButton>(*dialog, "IDC_FILE_ALL")->isEnabled());
        // The path field shows the folder passed to SetInitialDirectory unchanged.
        QCOMPARE(Child<QLineEdit>(*dialog, "IDC_DIR_PATH")->text(), m_strRoot);
    }

    // Which folders and files a folder shows under each file type.
    void listsFoldersAndTheFilesOfTheChosenType_data() {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<int>("index");
        // The type expected to end up chosen, 1-based like FileTypeIndex().
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("*.* lists every file")
            << QStringList{"All Files|*.*"} << 1 << 1 << AllFiles();
        QTest::newRow("the type chosen last")
            << QStringList{"Text|*.txt", "C sources|*.c;*.h"} << 2 << 2 << QStringList{"notes.c"};
        // The directory walk's rule: letter case never matters.
        QTest::newRow("patterns ignore case")
            << QStringList{"Upper|*.TXT"} << 1 << 1
            << QStringList{"-dash.txt",      ".hidden.txt", "a.txt",           "B.txt",
                           "b.txt",          Latin1Name(),  "line\\nfeed.txt", "link.txt",
                           "with blank.txt", "ünï.txt"};
        // Patterns are split at commas and semicolons with blanks dropped; "b*" admits both B.txt
        // and b.txt, "*.c" admits notes.c, and no fixture file matches "*.h".
        QTest::newRow("any pattern of the list admits")
            << QStringList{"Mixed|*.h, b*;  *.c"} << 1 << 1
            << QStringList{"B.txt", "b.txt", "notes.c"};
        // An empty base and an extension that is all star: every name.
        QTest::newRow("a dot and a star admit every name")
            << QStringList{"Dot|.*"} << 1 << 1 << AllFiles();
        // Index 5 with two types falls back to the first, so only notes.c is listed.
        QTest::newRow("index past the end: the first type")
            << QStringList{"C|*.c", "Text|*.txt"} << 5 << 1 << QStringList{"notes.c"};
        QTest::newRow("index 0: the first type")
            << QStringList{"C|*.c", "Text|*.txt"} << 0 << 1 << QStringList{"notes.c"};
        // With no filters the combo holds a single "All Files" entry and every file is listed,
        // whatever index is passed.
        QTest::newRow("no filters: All Files") << QStringList{} << 3 << 1 << AllFiles();
        // An entry with no "|" part still gives one combo entry, but lists no files.
        QTest::newRow("an entry without patterns lists nothing")
            << QStringList{"Broken"} << 1 << 1 << QStringList{};
    }
    void listsFoldersAndTheFilesOfTheChosenType() {
        QFETCH(QStringList, filters);
        QFETCH(int, index);
        QFETCH(int, chosen);
        QFETCH(QStringList, files);
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot, filters, index);
        QCOMPARE(Texts(Child<QListWidget>(*dialog, "IDC_FILE_LIST")), files);
        // Folders ignore the file type: ".." comes first, then the hidden folder, the empty one
        // and the link to a folder; the broken link is not a folder.
        QCOMPARE(Texts(Child<QListWidget>(*dialog, "IDC_DIR_LIST")),
                 (QStringList{"..", ".hid", "empty", "ldir", "sub"}));
        auto* type = Child<QComboBox>(*dialog, "IDC_FILE_TYPE");
        // currentIndex() is 0-based, so one is added to compare with the 1-based `chosen`.
        QCOMPARE(type->currentIndex() + 1, chosen);
        // The combo always has at least one entry, the default one when no filters are given.
        QCOMPARE(type->count(), std::max<int>(1, filters.size()));
        if (filters.isEmpty())
            QCOMPARE(type->itemText(0), QStringLiteral("All Files"));
        QCOMPARE(dialog->FileTypeIndex(), chosen);
    }

    // Select Files lists what a directory search with the same filter
    // would search: "[" and "\\" are ordinary characters, case is ignored,
    // a "*" ends its part of the name.
    void fileTypesFollowTheDirectoryWalksRule_data() {
        // Each row gives one pattern as the only file type; the eight files below make up the
        // folder.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("brackets are characters") << "[ab].txt" << QStringList{"[ab].txt"};
        QTest::newRow("a backslash is a character") << "x\\y.c" << QStringList{"x\\y.c"};
        QTest::newRow("case is ignored")
            << "*.txt" << QStringList{"[ab].txt", "a.txt", "abc.txt", "NOTES.TXT"};
        // The base "a" admits "abc" as well as "a": a.txt and abc.txt are listed, but not
        // [ab].txt, whose base starts with "[".
        QTest::newRow("the base goes on past the pattern")
            << "a.txt" << QStringList{"a.txt", "abc.txt"};
        // "*.htm" admits page.HTM (case ignored) but not page.html, whose extension "html" runs
        // past the pattern's three letters.
        QTest::newRow("an extension is no longer than the pattern's")
            << "*.htm" << QStringList{"page.HTM"};
    }
    void fileTypesFollowTheDirectoryWalksRule() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, files);
        // A separate folder, so the listing holds only these eight names and none of the
        // fixture's.
        const QString folder = m_pSandbox->Path() + "/rule";
        for (const char* name : {"[ab].txt", "a.txt", "abc.txt", "NOTES.TXT", "x\\y.c", "xy.c",
                                 "page.HTM", "page.html"})
            WriteTestFile(folder + "/" + QString::fromUtf8(name), "needle\n");
        auto doc = m_pSandbox->NewDoc();
        // Passed as a single file type, so the default index 1 chooses it.
        auto dialog = Open(*doc, folder, {"Type|" + pattern});
        QCOMPARE(Texts(Child<QListWidget>(*dialog, "IDC_FILE_LIST")), files);
    }

    void choosingAnotherTypeListsItsFiles() {
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot, {"C|*.c", "Text|*.txt"}, 1);
        auto* type = Child<QComboBox>(*dialog, "IDC_FILE_TYPE");
        type->setFocus();
        // One Down in the combo moves from C to Text; the file list follows the new type without
        // any other action.
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(dialog->FileTypeIndex(), 2);
        QCOMPARE(Texts(Child<QListWidget>(*dialog, "IDC_FILE_LIST")),
                 (QStringList{"-dash.txt", ".hidden.txt", "a.txt", "B.txt", "b.txt", Latin1Name(),
                              "line\\nfeed.txt", "link.txt", "with blank.txt", "ünï.txt"}));
    }

    // Add appends in file-list order, skips what is already listed, and
    // keeps every name's bytes, blanks, dashes and non-UTF-8 bytes included.
    void addAppendsTheSelectedFilesOnceByteForByte() {
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot);
        auto* files = Child<QListWidget>(*dialog, "IDC_FILE_LIST");
        auto* add = Child<QPushButton>(*dialog, "IDC_ADD");
        auto* search = Child<QListWidget>(*dialog, "IDC_SEARCH_LIST");
        // Selected in the reverse of list order to show that Add appends in file-list order.
        SelectNames(files, {"b.txt", "a.txt"});
        QVERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(Texts(search), (QStringList{Path("a.txt"), Path("b.txt")}));
        // After Add the file selection is cleared and Add goes off, so a second click adds
        // nothing.
        QVERIFY(SelectedRows(files).isEmpty());
        QVERIFY(!add->isEnabled());
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_FILE_ALL")->text(), QStringLiteral("&All"));
        QCOMPARE(Child<QLabel>(*dialog, "IDC_FILES_ADDED")->text(), QStringLiteral("2"));

        // a.txt and b.txt are already on the list, so only B.txt is appended: 2 entries plus 1
        // gives the 3 on the label.
        SelectNames(files, {"a.txt", "b.txt", "B.txt"});
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(Texts(search), (QStringList{Path("a.txt"), Path("b.txt"), Path("B.txt")}));
        QCOMPARE(Child<QLabel>(*dialog, "IDC_FILES_ADDED")->text(), QStringLiteral("3"));

        // These are selected but never added with Add; OK adds them, in file-list order, after the
        // three already listed.
        SelectNames(files, {"with blank.txt", "-dash.txt", "ünï.txt", Latin1Name(), "link.txt",
                            "line\\nfeed.txt"});
        QTest::mouseClick(Child<QPushButton>(*dialog, "IDOK"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const std::string root = m_strRoot.toStdString();
        // The document receives raw bytes: the name listed as "line\nfeed.txt" comes back with a
        // real newline, and the non-UTF-8 name with its original bytes.
        QCOMPARE(
            doc->m_criteria.m_arrSearchFiles,
            (CStringArray{root + "/a.txt", root + "/b.txt", root + "/B.txt", root + "/-dash.txt",
                          root + "/" + kLatin1Name, root + "/line\nfeed.txt", root + "/link.txt",
                          root + "/with blank.txt", root + "/ünï.txt"}));
        // None of these names produced a message.
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
    }

    void helpShowsItsTopicAndKeepsTheDialog() {
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot);
        QTest::mouseClick(Child<QPushButton>(*dialog, "IDC_SELECT_FILES_HELP"), Qt::LeftButton);
        // The help window is expected to exist after the click and to show the Select Files topic.
        QVERIFY(CHelpWindow::Instance() != nullptr);
        QCOMPARE(CHelpWindow::Instance()->Topic(), IDH_SELECT_FILES);
        QVERIFY(dialog->isVisible());
        // The help window is deleted here so that it does not outlive this test.
        delete CHelpWindow::Instance();
    }

    void joinPutsOneSlashBetweenFolderAndName_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // At the root the folder already ends in a slash, so "/name" and not "//name" is expected.
        QTest::newRow("the root") << "/"
                                  << "/name";
        QTest::newRow("a folder") << "/home/me"
                                  << "/home/me/name";
    }
    void joinPutsOneSlashBetweenFolderAndName() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        // Checks JoinFolderAndName directly, with no dialog.
        QCOMPARE(QString::fromStdString(JoinFolderAndName(folder.toStdString(), "name")), path);
    }

    // Changing the folder in any way starts with nothing selected and Add off.
    void changingTheFolderClearsTheFileSelection_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("folder"); // relative to the fixture
        QTest::addColumn<QStringList>("files");
        QTest::newRow("Enter on a folder") << "enter"
                                           << "sub" << QStringList{"c.txt"};
        QTest::newRow("double-click on a folder") << "double-click"
                                                  << "sub" << QStringList{"c.txt"};
        QTest::newRow("a link to a folder") << "enter ldir"
                                            << "ldir" << QStringList{"c.txt"};
        QTest::newRow("a hidden folder") << "enter .hid"
                                         << ".hid" << QStringList{"d.txt"};
        // ".." leads to the sandbox folder, whose only file is the lorvane.ini written by the test
        // itself.
        QTest::newRow("Enter on ..") << "up"
                                     << ".." << QStringList{"lorvane.ini"};
        QTest::newRow("Backspace in the folder list") << "backspace"
                                                      << ".." << QStringList{"lorvane.ini"};
        QTest::newRow("a path typed into the path field") << "path field"
                                                          << "sub" << QStringList{"c.txt"};
        QTest::newRow("a folder typed as the file name") << "file name"
                                                         << "sub" << QStringList{"c.txt"};
    }
    void changingTheFolderClearsTheFileSelection() {
        QFETCH(QString, how);
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        // A file in the fixture's parent folder, found going up.
        WriteTestFile(m_pSandbox->Path() + "/lorvane.ini", "");
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot);
        auto* fileList = Child<QListWidget>(*dialog, "IDC_FILE_LIST");
        auto* dirs = Child<QListWidget>(*dialog, "IDC_DIR_LIST");
        SelectNames(fileList, {"a.txt", "b.txt"});
        QVERIFY(Child<QPushButton>(*dialog, "IDC_ADD")->isEnabled());
        // Finds the folder row by its exact text and makes it current; a missing name gives a null
        // item, which leaves no row current.
        auto focusRow = [&](const QString& name) {
            dirs->setFocus();
            dirs->setCurrentItem(dirs->findItems(name, Qt::MatchExactly).value(0));
        };
        if (how.startsWith("enter")) {
            // how.mid(6) drops "enter ", so "enter ldir" targets the row "ldir"; plain "enter"
            // targets "sub".
            focusRow(how == "enter" ? "sub" : how.mid(6));
            QTest::keyClick(dirs, Qt::Key_Return);
        } else if (how == "double-click") {
            focusRow("sub");
            DoubleClick(dirs, dirs->currentItem());
        } else if (how == "up") {
            focusRow("..");
            // Key_Enter, the keypad key, is used here and Key_Return elsewhere, so both keys are
            // covered.
            QTest::keyClick(dirs, Qt::Key_Enter);
        } else if (how == "backspace") {
            focusRow("sub");
            // Backspace goes to the parent even though "sub" is the current row.
            QTest::keyClick(dirs, Qt::Key_Backspace);
        } else if (how == "path field") {
            auto* path = Child<QLineEdit>(*dialog, "IDC_DIR_PATH");
            path->setFocus();
            path->setText(Path("sub"));
            QTest::keyClick(path, Qt::Key_Return);
        } else {
            auto* name = Child<QLineEdit>(*dialog, "IDC_FILE_NAME");
            name->setFocus();
            QTest::keyClicks(name, "sub");
            QTest::keyClick(name, Qt::Key_Return);
            // A folder typed as the file name is consumed: the field is empty afterwards.
            QCOMPARE(name->text(), QString());
        }
        QVERIFY(dialog->isVisible());
        // cleanPath folds "pick/.." into the sandbox path, which is how the dialog is expected to
        // report the parent.
        const QString expected = QDir::cleanPath(m_strRoot + "/" + folder);
        QCOMPARE(QString::fromStdString(dialog->Directory()), expected);
        QCOMPARE(Child<QLineEdit>(*dialog, "IDC_DIR_PATH")->text(), expected);
        QCOMPARE(Texts(fileList), files);
        QVERIFY(SelectedRows(fileList).isEmpty());
        QVERIFY(!Child<QPushButton>(*dialog, "IDC_ADD")->isEnabled());
        QVERIFY(!Child<QPushButton>(*dialog, "IDC_FILE_CLEAR")->isEnabled());
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_FILE_ALL")->text(), QStringLiteral("&All"));
        if (folder == "..") // the folder just left is under the cursor
            QCOMPARE(dirs->currentItem()->text(), QStringLiteral("pick"));
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        // Changing folders touches neither the document's list nor the message log.
        QVERIFY(doc->m_criteria.m_arrSearchFiles.empty());
    }

    void theRootHasNoParentEntry() {
        auto doc = m_pSandbox->NewDoc();
        // "/" as the starting folder stays "/", and its folder list has no ".." row.
        auto dialog = Open(*doc, "/");
        QCOMPARE(dialog->Directory(), std::string("/"));
        QVERIFY(!Texts(Child<QListWidget>(*dialog, "IDC_DIR_LIST")).contains(".."));
    }

    // "&All"/"Inv&ert" of the file list: one button, its label and the
    // neighbours' states follow the selection.
    void fileListAllAndInvert_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("labelBefore");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("labelAfter");
        QTest::newRow("none selected: All selects every file")
            << "sub2" << QList<int>{} << "&All" << QList<int>{0, 1, 2, 3, 4} << "Inv&ert";
        QTest::newRow("some selected: Invert flips them")
            << "sub2" << QList<int>{1, 3} << "Inv&ert" << QList<int>{0, 2, 4} << "Inv&ert";
        QTest::newRow("all selected: Invert clears")
            << "sub2" << QList<int>{0, 1, 2, 3, 4} << "Inv&ert" << QList<int>{} << "&All";
        QTest::newRow("an empty folder: nothing happens")
            << "empty" << QList<int>{} << "&All" << QList<int>{} << "&All";
    }
    void fileListAllAndInvert() {
        QFETCH(QString, folder);
        QFETCH(QList<int>, before);
        QFETCH(QString, labelBefore);
        QFETCH(QList<int>, after);
        QFETCH(QString, labelAfter);
        // sub2 is made after MakeFixture and before the dialog opens, so its first listing already
        // holds the five files.
        for (const char* name : {"1", "2", "3", "4", "5"})
            WriteTestFile(m_strRoot + "/sub2/" + name, "x\n");
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot + "/" + folder);
        auto* files = Child<QListWidget>(*dialog, "IDC_FILE_LIST");
        auto* button = Child<QPushButton>(*dialog, "IDC_FILE_ALL");
        SelectRows(files, before);
        QCOMPARE(button->text(), labelBefore);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(SelectedRows(files), after);
        QCOMPARE(button->text(), labelAfter);
        // The button stays enabled even after it has cleared the selection or found no files.
        QVERIFY(button->isEnabled());
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_ADD")->isEnabled(), !after.isEmpty());
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_FILE_CLEAR")->isEnabled(), !after.isEmpty());
        // Clear is tried only when something is selected; afterwards the label goes back to "&All"
        // and Add is off.
        if (!after.isEmpty()) {
            QTest::mouseClick(Child<QPushButton>(*dialog, "IDC_FILE_CLEAR"), Qt::LeftButton);
            QVERIFY(SelectedRows(files).isEmpty());
            QCOMPARE(button->text(), QStringLiteral("&All"));
            QVERIFY(!Child<QPushButton>(*dialog, "IDC_ADD")->isEnabled());
        }
    }

    // "A&ll"/"Inve&rt", "&Clear" and "Re&move" of the Search File list.
    void searchListAllInvertAndClear_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("labelBefore");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("labelAfter");
        QTest::newRow("none selected: All selects every entry")
            << 5 << QList<int>{} << "A&ll" << QList<int>{0, 1, 2, 3, 4} << "Inve&rt";
        QTest::newRow("2 of 5 selected: Invert selects the other 3")
            << 5 << QList<int>{1, 3} << "Inve&rt" << QList<int>{0, 2, 4} << "Inve&rt";
        QTest::newRow("all 5 selected: Invert clears")
            << 5 << QList<int>{0, 1, 2, 3, 4} << "Inve&rt" << QList<int>{} << "A&ll";
        QTest::newRow("an empty list") << 0 << QList<int>{} << "A&ll" << QList<int>{} << "A&ll";
    }
    void searchListAllInvertAndClear() {
        QFETCH(int, entries);
        QFETCH(QList<int>, before);
        QFETCH(QString, labelBefore);
        QFETCH(QList<int>, after);
        QFETCH(QString, labelAfter);
        auto doc = m_pSandbox->NewDoc();
        // Entries "/f/0" to "/f/4" name no real files; the list takes them as given.
        for (int i = 0; i < entries; ++i)
            doc->m_criteria.m_arrSearchFiles.push_back("/f/" + std::to_string(i));
        auto dialog = Open(*doc, m_strRoot);
        auto* search = Child<QListWidget>(*dialog, "IDC_SEARCH_LIST");
        auto* button = Child<QPushButton>(*dialog, "IDC_SEARCH_ALL");
        SelectRows(search, before);
        QCOMPARE(button->text(), labelBefore);
        // click() emits the button's signal without a mouse event, testing the same handler as a
        // mouse click would.
        button->click();
        QCOMPARE(SelectedRows(search), after);
        QCOMPARE(button->text(), labelAfter);
        // All is enabled only on a non-empty list, so it is disabled in the "an empty list" row.
        QCOMPARE(button->isEnabled(), entries > 0);
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_REMOVE")->isEnabled(), !after.isEmpty());
        auto* clear = Child<QPushButton>(*dialog, "IDC_SEARCH_CLEAR");
        QCOMPARE(clear->isEnabled(), !after.isEmpty());
        if (!after.isEmpty()) {
            clear->click();
            QVERIFY(SelectedRows(search).isEmpty());
            // Clear deselects only; no entry is removed.
            QCOMPARE(search->count(), entries); // entries stay on the list
            QCOMPARE(button->text(), QStringLiteral("A&ll"));
            QVERIFY(!clear->isEnabled());
        }
    }

    // Remove takes exactly the selected entries; a removed file can be added
    // again.
    void removeTakesTheSelectedEntries() {
        auto doc = m_pSandbox->NewDoc();
        const std::string root = m_strRoot.toStdString();
        // The entry at row 1 is a real fixture file, so once removed it can be added again from
        // the file list.
        doc->m_criteria.m_arrSearchFiles = {"/f/0", root + "/a.txt", "/f/2", "/f/3", "/f/4"};
        auto dialog = Open(*doc, m_strRoot);
        auto* search = Child<QListWidget>(*dialog, "IDC_SEARCH_LIST");
        // Rows 1 and 3 are root/a.txt and /f/3; the three entries left keep their order.
        SelectRows(search, {1, 3});
        QTest::mouseClick(Child<QPushButton>(*dialog, "IDC_REMOVE"), Qt::LeftButton);
        QCOMPARE(Texts(search), (QStringList{"/f/0", "/f/2", "/f/4"}));
        QCOMPARE(Child<QLabel>(*dialog, "IDC_FILES_ADDED")->text(), QStringLiteral("3"));
        QVERIFY(!Child<QPushButton>(*dialog, "IDC_REMOVE")->isEnabled());
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_SEARCH_ALL")->text(), QStringLiteral("A&ll"));

        SelectNames(Child<QListWidget>(*dialog, "IDC_FILE_LIST"), {"a.txt"});
        QTest::mouseClick(Child<QPushButton>(*dialog, "IDC_ADD"), Qt::LeftButton);
        // The re-added file goes to the end, after the entries that stayed.
        QCOMPARE(Texts(search), (QStringList{"/f/0", "/f/2", "/f/4", Path("a.txt")}));
        QCOMPARE(Child<QLabel>(*dialog, "IDC_FILES_ADDED")->text(), QStringLiteral("4"));
        // Add and Remove change only the dialog's list; the document still holds its 5 original
        // entries.
        QVERIFY(doc->m_criteria.m_arrSearchFiles.size() ==
                5); // the document waits for OK or Cancel
    }

    // What OK, Cancel, Escape, the close box, Enter and a double-click in the
    // file list leave in the document, and whether the dialog closes.
    void okAndCancelOutcomes_data() {
        QTest::addColumn<QStringList>("docBefore");
        QTest::addColumn<bool>("removeAll"); // the user empties the Search File list first
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("docAfter"); // names relative to the fixture, or paths
        // A negative result means the dialog must still be visible; otherwise result() must equal
        // it.
        QTest::addColumn<int>("result");           // -1: the dialog stays open
        const QStringList old{"/old/one"};
        const QStringList none;
        QTest::newRow("OK, nothing selected, empty list: stays open, list kept")
            << old << true << none << "ok" << old << -1;
        QTest::newRow("OK adds the selected files first")
            << none << false << QStringList{"b.txt", "a.txt"} << "ok"
            << QStringList{"a.txt", "b.txt"} << int(QDialog::Accepted);
        QTest::newRow("OK with entries only")
            << old << false << none << "ok" << old << int(QDialog::Accepted);
        QTest::newRow("OK with entries and a selection")
            << old << false << QStringList{"a.txt"} << "ok" << QStringList{"/old/one", "a.txt"}
            << int(QDialog::Accepted);
        // Cancel after the list was emptied hands the empty list to the document and ends with
        // Rejected.
        QTest::newRow("Cancel with an empty list empties the document's list")
            << old << true << none << "cancel" << none << int(QDialog::Rejected);
        // Cancel with entries left ends as Accepted, but the selected a.txt is not added.
        QTest::newRow("Cancel with entries ends with OK; the selection is not added")
            << old << false << QStringList{"a.txt"} << "cancel" << old << int(QDialog::Accepted);
        QTest::newRow("Escape is Cancel: empty list")
            << old << true << QStringList{"a.txt"} << "escape" << none << int(QDialog::Rejected);
        QTest::newRow("Escape is Cancel: entries")
            << old << false << none << "escape" << old << int(QDialog::Accepted);
        QTest::newRow("the close box is Cancel")
            << old << true << none << "close" << none << int(QDialog::Rejected);
        QTest::newRow("Enter in the file list is OK")
            << none << false << QStringList{"a.txt"} << "enter" << QStringList{"a.txt"}
            << int(QDialog::Accepted);
        QTest::newRow("Enter in the file list with nothing: stays open")
            << none << false << none << "enter" << none << -1;
        QTest::newRow("a double-click on a file is OK")
            << none << false << QStringList{"b.txt"} << "double-click" << QStringList{"b.txt"}
            << int(QDialog::Accepted);
    }
    void okAndCancelOutcomes() {
        QFETCH(QStringList, docBefore);
        QFETCH(bool, removeAll);
        QFETCH(QStringList, selected);
        QFETCH(QString, action);
        QFETCH(QStringList, docAfter);
        QFETCH(int, result);
        auto doc = m_pSandbox->NewDoc();
        doc->m_criteria.m_arrSearchFiles = ToStrings(docBefore);
        auto dialog = Open(*doc, m_strRoot);
        auto* search = Child<QListWidget>(*dialog, "IDC_SEARCH_LIST");
        auto* files = Child<QListWidget>(*dialog, "IDC_FILE_LIST");
        // Emptying the list through Select All and Remove, as a user would, before the action is
        // taken.
        if (removeAll) {
            search->selectAll();
            Child<QPushButton>(*dialog, "IDC_REMOVE")->click();
            QCOMPARE(search->count(), 0);
        }
        // An empty `selected` leaves the file list with nothing selected.
        SelectNames(files, selected);
        if (action == "ok") {
            QTest::mouseClick(Child<QPushButton>(*dialog, "IDOK"), Qt::LeftButton);
        } else if (action == "cancel") {
            QTest::mouseClick(Child<QPushButton>(*dialog, "IDCANCEL"), Qt::LeftButton);
        } else if (action == "escape") {
            files->setFocus();
            QTest::keyClick(files, Qt::Key_Escape);
        } else if (action == "close") {
            dialog->close();
        } else if (action == "enter") {
            files->setFocus();
            QTest::keyClick(files, Qt::Key_Return);
        } else {
            // The only "double-click" row selects b.txt, so that is the item clicked.
            DoubleClick(files, files->selectedItems().value(0));
        }
        QStringList expected;
        for (const QString& entry : docAfter)
            expected.append(entry.startsWith('/') ? entry : Path(entry.toUtf8().constData()));
        QCOMPARE(FromStrings(doc->m_criteria.m_arrSearchFiles), expected);
        // The dialog is visible exactly when the row expects it to stay open.
        QCOMPARE(dialog->isVisible(), result < 0);
        if (result >= 0)
            QCOMPARE(dialog->result(), result);
        // None of these outcomes reports anything.
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
    }

    // Text in "&File Name:" is applied when OK is pressed; the dialog stays
    // open and the document's list is left alone.
    void typedFileNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder"); // relative to the fixture
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("message"); // after the typed path
        const QString noMessage;
        QTest::newRow("a folder") << "sub"
                                  << "sub" << QStringList{"c.txt"} << QStringList{} << noMessage;
        // An empty folder column means the dialog stays in the fixture root; a pattern only
        // relists it, here down to notes.c.
        QTest::newRow("a pattern") << "*.c"
                                   << "" << QStringList{"notes.c"} << QStringList{} << noMessage;
        // A folder part moves the dialog into sub, and the pattern list after it becomes the
        // filter there.
        QTest::newRow("patterns in a folder")
            << "sub/*.txt;*.c"
            << "sub" << QStringList{"c.txt"} << QStringList{} << noMessage;
        QTest::newRow("a listed name with a blank")
            << "with blank.txt"
            << "" << QStringList{} << QStringList{"with blank.txt"} << noMessage;
        QTest::newRow("a listed name with a leading dash")
            << "-dash.txt"
            << "" << QStringList{} << QStringList{"-dash.txt"} << noMessage;
        // A path to a file in another folder moves there and selects the file, which turns Add on.
        QTest::newRow("a file in another folder")
            << "sub/c.txt"
            << "sub" << QStringList{"c.txt"} << QStringList{"c.txt"} << noMessage;
        // Nothing is moved or selected, and the message is the cleaned full path followed by this
        // text.
        QTest::newRow("a name that does not exist")
            << "nothere.txt"
            << "" << QStringList{} << QStringList{}
            << "\nFile not found.\nCheck the file name and the folder.";
        QTest::newRow("a name in a folder that does not exist")
            << "nodir/x.txt"
            << "" << QStringList{} << QStringList{}
            << "\nFile not found.\nCheck the file name and the folder.";
    }
    void typedFileNames() {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        QFETCH(QStringList, selected);
        QFETCH(QString, message);
        auto doc = m_pSandbox->NewDoc();
        // An entry already in the document shows that typed names never change the document's list
        // or the dialog's Search File list.
        doc->m_criteria.m_arrSearchFiles = {"/old/one"};
        auto dialog = Open(*doc, m_strRoot);
        auto* name = Child<QLineEdit>(*dialog, "IDC_FILE_NAME");
        auto* fileList = Child<QListWidget>(*dialog, "IDC_FILE_LIST");
        name->setFocus();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(FromStrings(doc->m_criteria.m_arrSearchFiles), QStringList{"/old/one"});
        QCOMPARE(Texts(Child<QListWidget>(*dialog, "IDC_SEARCH_LIST")), QStringList{"/old/one"});
        // An empty `folder` means the dialog is expected to stay in the fixture root.
        const QString expectedFolder = folder.isEmpty() ? m_strRoot : m_strRoot + "/" + folder;
        QCOMPARE(QString::fromStdString(dialog->Directory()), expectedFolder);
        // Rows that give no file list leave the listing unchecked.
        if (!files.isEmpty())
            QCOMPARE(Texts(fileList), files);
        QStringList selectedNames;
        for (int row : SelectedRows(fileList))
            selectedNames.append(fileList->item(row)->text());
        QCOMPARE(selectedNames, selected);
        // Add is on exactly when a typed name ended up selected.
        QCOMPARE(Child<QPushButton>(*dialog, "IDC_ADD")->isEnabled(), !selected.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
            QCOMPARE(name->text(), QString());
        } else {
            // cleanPath of root plus the typed text, as it opens the expected message.
            const QString path = QDir::cleanPath(m_strRoot + "/" + typed);
            QCOMPARE(m_pSandbox->m_arrMessages, QStringList{path + message});
            // After a message the typed text stays in the field; after success the field is
            // cleared.
            QCOMPARE(name->text(), typed); // kept, to be corrected
        }
    }

    // A typed pattern keeps listing files in other folders until another
    // file type is chosen; a name the type does not list is reported.
    void aTypedPatternHoldsUntilATypeIsChosen() {
        auto doc = m_pSandbox->NewDoc();
        // Index 2 chooses C, so a.txt exists in the folder but is not listed under that type.
        auto dialog = Open(*doc, m_strRoot, {"Text|*.txt", "C|*.c"}, 2);
        auto* name = Child<QLineEdit>(*dialog, "IDC_FILE_NAME");
        auto* fileList = Child<QListWidget>(*dialog, "IDC_FILE_LIST");
        name->setText("a.txt");
        Child<QPushButton>(*dialog, "IDOK")->click();
        QCOMPARE(
            m_pSandbox->m_arrMessages,
            QStringList{Path("a.txt") + "\nThis file is not listed under the chosen file type."});
        // The fixture holds no file of this name; without "*" or "?" it is taken as a name, so it
        // adds a second message.
        name->setText("[ab].txt"); // no * or ?: a name, not found
        Child<QPushButton>(*dialog, "IDOK")->click();
        QCOMPARE(m_pSandbox->m_arrMessages.size(), 2);
        // A typed pattern replaces the type's filter: B.txt and b.txt, with case ignored.
        name->setText("b*");
        Child<QPushButton>(*dialog, "IDOK")->click();
        QCOMPARE(Texts(fileList), (QStringList{"B.txt", "b.txt"}));
        // The relative name "sub" is resolved against the current folder; "b*" still applies
        // there, so c.txt is not listed.
        QVERIFY(dialog->ChangeDirectory("sub"));
        QCOMPARE(Texts(fileList), QStringList{});
        auto* type = Child<QComboBox>(*dialog, "IDC_FILE_TYPE");
        type->setFocus();
        // Choosing Text with Up replaces the typed pattern by "*.txt", so c.txt appears and the
        // index becomes 1.
        QTest::keyClick(type, Qt::Key_Up);
        QCOMPARE(Texts(fileList), QStringList{"c.txt"});
        QCOMPARE(dialog->FileTypeIndex(), 1);
        // The pattern and the change of type added no message; the count is still the two from
        // above.
        QCOMPARE(m_pSandbox->m_arrMessages.size(), 2);
    }

    // A folder that cannot be listed is reported with the system's reason
    // and the dialog stays where it was, its file selection kept.
    void aFolderThatCannotBeListedIsReported_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter in the folder list") << "enter";
        QTest::newRow("the path field") << "path field";
        QTest::newRow("the file name field") << "file name";
        QTest::newRow("a pattern in it typed as the file name") << "pattern";
    }
    void aFolderThatCannotBeListedIsReported() {
        QFETCH(QString, how);
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot);
        auto* fileList = Child<QListWidget>(*dialog, "IDC_FILE_LIST");
        // The selection and listing are taken before OpenDir is replaced, to show that a refused
        // folder changes neither.
        SelectNames(fileList, {"a.txt"});
        const QStringList before = Texts(fileList);
        CSysCallsOverride faults;
        // Only root/sub is refused; the fixture root itself still lists.
        RefusedFolder() = (m_strRoot + "/sub").toStdString();
        SysCalls().OpenDir = RefusingOpenDir;
        if (how == "enter") {
            auto* dirs = Child<QListWidget>(*dialog, "IDC_DIR_LIST");
            dirs->setFocus();
            dirs->setCurrentItem(dirs->findItems("sub", Qt::MatchExactly).value(0));
            QTest::keyClick(dirs, Qt::Key_Return);
        } else {
            auto* field =
                Child<QLineEdit>(*dialog, how == "path field" ? "IDC_DIR_PATH" : "IDC_FILE_NAME");
            field->setFocus();
            // The "pattern" case types a pattern inside the refused folder, which reaches the same
            // refusal.
            field->setText(how == "pattern" ? "sub/*.txt" : "sub");
            QTest::keyClick(field, Qt::Key_Return);
        }
        // The message joins a fixed text, the refused path and the system's text for EACCES.
        QCOMPARE(m_pSandbox->m_arrMessages, QStringList{"This folder cannot be listed:\n" +
                                                        m_strRoot + "/sub\nPermission denied"});
        QVERIFY(dialog->isVisible());
        QCOMPARE(QString::fromStdString(dialog->Directory()), m_strRoot);
        QCOMPARE(Child<QLineEdit>(*dialog, "IDC_DIR_PATH")->text(), m_strRoot);
        QCOMPARE(Texts(fileList), before);
        // The same row is still selected, so Add stays on.
        QCOMPARE(SelectedRows(fileList), QList<int>{int(before.indexOf("a.txt"))});
        QVERIFY(Child<QPushButton>(*dialog, "IDC_ADD")->isEnabled());
        // Cleared because RefusedFolder() is static and keeps its value into later tests.
        RefusedFolder().clear();
    }

    // The opener: "&Select Files" follows the file selection mode, and after
    // the dialog Begin, the count, "LastFilterIndex" and the focus follow
    // what it left.
    void selectFilesButtonFollowsTheMode() {
        auto doc = m_pSandbox->NewDoc();
        // With the Select Files preference set, the criteria dialog starts with the button
        // enabled.
        doc->m_prefs.m_bSelectFiles = true;
        CSearchCriteriaDlg criteria(*doc, m_pSandbox->Ini());
        auto* selectFiles = Child<QPushButton>(criteria, "IDC_SELECT_FILES");
        QVERIFY(selectFiles->isEnabled());
        QVERIFY(selectFiles->toolTip().isEmpty());
        // Switching to By Directory disables the button, and choosing the file dialog mode enables
        // it again.
        Child<QCheckBox>(criteria, "IDC_BY_DIRECTORY")->click();
        QVERIFY(!selectFiles->isEnabled());
        Child<QCheckBox>(criteria, "IDC_VIA_FILE_DIALOG")->click();
        QVERIFY(selectFiles->isEnabled());
        // Enter on the focused button opens the dialog.
        int nOpened = 0;
        // The hook counts only Select Files dialogs and answers Rejected for each, so no dialog is
        // left open.
        SetDialogHook([&](QDialog& shown) {
            nOpened += qobject_cast<CSelectFilesDlg*>(&shown) != nullptr ? 1 : 0;
            return int(QDialog::Rejected);
        });
        criteria.show();
        QVERIFY(QTest::qWaitForWindowActive(&criteria));
        selectFiles->setFocus(Qt::TabFocusReason);
        // Return goes to the window, so the focused button, not a default button, must open the
        // dialog.
        QTest::keyClick(criteria.windowHandle(), Qt::Key_Return);
        QCOMPARE(nOpened, 1);
        // The Select Files dialog's outcome leaves the criteria dialog open.
        QVERIFY(criteria.isVisible());
        doc->m_prefs.m_bSelectFiles = false;
        // A criteria dialog built while the preference is off starts with the button disabled.
        CSearchCriteriaDlg byDirectory(*doc, m_pSandbox->Ini());
        QVERIFY(!Child<QPushButton>(byDirectory, "IDC_SELECT_FILES")->isEnabled());
    }

    void theOpenerTakesWhatTheDialogLeft_data() {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<QString>("pick"); // a file to pick, or empty: Cancel with an empty list
        QTest::addColumn<int>("keyUps");   // presses of Up in the file-type combo
        QTest::addColumn<int>("storedIndex");
        QTest::newRow("a file picked under another type")
            << QStringList{"Text|*.txt", "C|*.c"} << 2 << "a.txt" << 1 << 1;
        QTest::newRow("Cancel with an empty list")
            << QStringList{"Text|*.txt", "C|*.c"} << 2 << "" << 0 << 2;
        // With no filters the stored index 4 falls back to the single All Files entry, so 1 is
        // stored.
        QTest::newRow("no filters: All Files") << QStringList{} << 4 << "notes.c" << 0 << 1;
    }
    void theOpenerTakesWhatTheDialogLeft() {
        QFETCH(QStringList, filters);
        QFETCH(int, lastIndex);
        QFETCH(QString, pick);
        QFETCH(int, keyUps);
        QFETCH(int, storedIndex);
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_bSelectFiles = true;
        // The last path becomes the folder the dialog opens in, checked inside the hook.
        doc->m_prefs.m_strLastPath = m_strRoot.toStdString();
        doc->m_prefs.m_arrFilters = ToStrings(filters);
        doc->m_prefs.m_nLastFilterIndex = lastIndex;
        doc->m_criteria.m_arrSearchFiles = {"/old/one"};
        CSearchCriteriaDlg criteria(*doc, m_pSandbox->Ini());
        criteria.show();
        QVERIFY(QTest::qWaitForWindowActive(&criteria));
        bool bShown = false;
        SetDialogHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<CSelectFilesDlg*>(&shown);
            if (dialog == nullptr)
                return int(QDialog::Rejected);
            bShown = true;
            shown.show();
            // QCOMPARE returns without a value on failure, so the checks live in a void lambda
            // called at once inside the int-returning hook.
            [&] {
                QCOMPARE(shown.windowTitle(), QStringLiteral("Select Files to Search"));
                QCOMPARE(QString::fromStdString(dialog->Directory()), m_strRoot);
                auto* type = Child<QComboBox>(shown, "IDC_FILE_TYPE");
                QCOMPARE(type->count(), std::max<int>(1, filters.size()));
                type->setFocus();
                for (int i = 0; i < keyUps; ++i)
                    QTest::keyClick(type, Qt::Key_Up);
                QCOMPARE(Texts(Child<QListWidget>(shown, "IDC_SEARCH_LIST")),
                         QStringList{"/old/one"});
            }();
            auto* search = Child<QListWidget>(shown, "IDC_SEARCH_LIST");
            // Emptying the list makes the document's final list depend only on `pick`.
            search->selectAll();
            Child<QPushButton>(shown, "IDC_REMOVE")->click();
            if (pick.isEmpty()) {
                Child<QPushButton>(shown, "IDCANCEL")->click();
            } else {
                SelectNames(Child<QListWidget>(shown, "IDC_FILE_LIST"), {pick});
                Child<QPushButton>(shown, "IDOK")->click();
            }
            // The hook answers with the result the clicked button left on the dialog.
            return shown.result();
        });
        auto* begin = Child<QPushButton>(criteria, "IDC_BEGIN");
        QVERIFY(!begin->isEnabled());
        QTest::mouseClick(Child<QPushButton>(criteria, "IDC_SELECT_FILES"), Qt::LeftButton);
        QVERIFY(bShown);
        const int nFiles = pick.isEmpty() ? 0 : 1;
        // The document's list is replaced by what the dialog left: the picked file, or nothing
        // after Cancel with an empty list.
        QCOMPARE(FromStrings(doc->m_criteria.m_arrSearchFiles),
                 pick.isEmpty() ? QStringList{} : QStringList{m_strRoot + "/" + pick});
        // Begin and the count label follow the number of files just left on the list.
        QCOMPARE(begin->isEnabled(), nFiles > 0);
        QCOMPARE(Child<QLabel>(criteria, "IDC_FILE_COUNT")->text(),
                 QStringLiteral("%1 files on the Search File list!").arg(nFiles));
        // The chosen index is kept both in the document's preferences and in the ini file's
        // Preferences section.
        QCOMPARE(doc->m_prefs.m_nLastFilterIndex, storedIndex);
        QCOMPARE(GetPrivateProfileStringA("Preferences", "LastFilterIndex", "", m_pSandbox->Ini()),
                 std::to_string(storedIndex));
        QWidget* find = Child<QComboBox>(criteria, "IDC_FIND_STRING");
        // Focus returns to the find-string combo or its editor child.
        QVERIFY(criteria.focusWidget() == find || find->isAncestorOf(criteria.focusWidget()));
    }

    // A folder that cannot be listed as the last path opens the dialog in
    // the current folder, without a message.
    void anInitialFolderThatCannotBeListedIsPassedOver() {
        // Refusing the fixture root itself, the folder the dialog is asked to open in.
        CSysCallsOverride faults;
        RefusedFolder() = m_strRoot.toStdString();
        SysCalls().OpenDir = RefusingOpenDir;
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc, m_strRoot);
        // The dialog falls back to the current folder instead of the refused one.
        QCOMPARE(dialog->Directory(), CurrentDirectory());
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
        // Cleared because RefusedFolder() keeps its value into later tests.
        RefusedFolder().clear();
    }

    // A search in the Select Files mode searches exactly the files picked.
    void aSearchRunsOverThePickedFiles() {
        // Written before the application starts, so the search begins in the Select Files mode.
        WritePrivateProfileStringA("Preferences", "Select Files", "1", m_pSandbox->Ini());
        // A second hit, in a subfolder and with a blank in its name.
        WriteTestFile(Path("sub/needle too.txt"), "needle as well\n");
        bool bPicked = false;
        SetDialogHook([&](QDialog& shown) {
            // Two files are added from the root, then sub is entered and a third file is selected;
            // OK adds that last selection.
            if (auto* dialog = qobject_cast<CSelectFilesDlg*>(&shown)) {
                shown.show();
                dialog->ChangeDirectory(m_strRoot.toStdString());
                auto* files = Child<QListWidget>(shown, "IDC_FILE_LIST");
                SelectNames(files, {"with blank.txt", "-dash.txt"});
                Child<QPushButton>(shown, "IDC_ADD")->click();
                dialog->ChangeDirectory("sub");
                SelectNames(files, {"needle too.txt"});
                Child<QPushButton>(shown, "IDOK")->click();
                bPicked = true;
                return shown.result();
            }
            // Any other dialog is rejected; only the criteria dialog gets a search string, the
            // file selection and Begin.
            if (shown.objectName() != QStringLiteral("IDD_SEARCH_CRITERIA"))
                return int(QDialog::Rejected);
            Child<QComboBox>(shown, "IDC_FIND_STRING")->setEditText("needle");
            Child<QPushButton>(shown, "IDC_SELECT_FILES")->click();
            Child<QPushButton>(shown, "IDC_BEGIN")->click();
            return shown.result();
        });
        CLorvaneApp app;
        // StartAndSearch returns the document that holds the search listing, or null, which fails
        // the next check.
        CLorvaneDocument* document = StartAndSearch(app);
        QVERIFY(document);
        QVERIFY(bPicked);
        QStringList listing;
        // Each stored line is decoded with its explicit size, as FromStrings does.
        const CLineStore& store = document->Doc().m_listing.Lines();
        for (std::size_t i = 0; i < store.Count(); ++i)
            listing.append(QString::fromLocal8Bit(store.Line(i).data(),
                                                  static_cast<qsizetype>(store.Line(i).size())));
        // The first five lines are skipped; each file then gives a header, its numbered hit and a
        // blank line, in the order the files were put on the list.
        QCOMPARE(listing.mid(5),
                 (QStringList{"     File --- " + Path("-dash.txt"), "00001  needle", " ",
                              "     File --- " + Path("with blank.txt"), "00001  needle", " ",
                              "     File --- " + Path("sub/needle too.txt"),
                              "00001  needle as well", " "}));
        // The search reported nothing.
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
    }
};

// Registers the class with the UI test runner.
REGISTER_UI_TEST(CSelectFilesTest);

#include "SelectFilesTest.moc"
