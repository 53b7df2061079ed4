// The Preferences dialog through its widgets: the values it shows, the
// refusals and corrections of Save, the keys it writes (read back by a new
// document), the recent Find Strings it deletes, the editor's browse button,
// the keys of the dialog and the Options command that opens it.
#include "UiTests.h"

#include "display/EditorCommand.h"
#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/HelpWindow.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/PreferencesDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

// The exact texts the refusals of Save show. The message-box hook records texts verbatim, so each
// must match byte for byte. kThickness and kFindStrings also decide which icon
// saveRefusesBadValues expects: Stop for those two range checks, Exclamation for the rest.
const char* const kPositive = "Please enter a positive integer.";
const char* const kInteger = "Please enter an integer.";
const char* const kTabRange = "Please enter an integer between 1 and 24.";
const char* const kThickness = "Frame thickness must be 1 thru 20!";
const char* const kFindStrings = "Prior Find Strings to remember must be between 1 thru 100!";

// Widgets are looked up by object name, and the names are the dialog's resource identifiers as
// strings. These helpers therefore depend on the dialog keeping those names.
QLineEdit* Field(QDialog& dialog, const char* name) {
    return Child<QLineEdit>(dialog, name);
}
QComboBox* Editor(QDialog& dialog) {
    return Child<QComboBox>(dialog, "IDC_EDITOR");
}
void Click(QDialog& dialog, const char* name) {
    Child<QPushButton>(dialog, name)->click();
}

// Gives an empty array when the file cannot be opened. A settings file that was never written then
// compares as empty data, and the helper reports no error of its own.
QByteArray ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the paint events a widget receives.
class CPaintCounter : public QObject {
  public:
    // Set back to zero by the test before each command it watches, so a count above zero means a
    // repaint after that command.
    int m_nPaints = 0;

  protected:
    // Counts paint events on the watched object and returns false, so the event still goes on to
    // the widget and the painting itself is not disturbed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

} // namespace

// Each test builds its own CPreferencesDlg on a document from the sandbox. Tests drive the
// dialog's widgets directly, or reach it through the dialog hook when a command opens it modally.
// They then check the settings file and a freshly read document.
class CPreferencesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    // Taken from the new sandbox in init. Tests that assert the file does not exist before Save
    // rely on each test starting without one.
    std::string m_strIni;
    // Filled by the hook installed in init, together with m_arrIcons, one entry per message box.
    // Index i of both lists therefore belongs to the same box.
    QStringList m_arrMessages;
    QList<EMessageIcon> m_arrIcons;

    // A document as a user has it: values that differ from every default.
    std::unique_ptr<CLorvaneDoc> NewDoc() {
        // The defaults seen in theOptionsCommandEditsTheActiveDocument are ExpandTab 4, Border 3
        // and editor xdg-open. The values here differ from those, so a field the dialog failed to
        // load from the document would show a default and fail the comparison.
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_nExpandTab = 6;
        doc->m_prefs.m_nBorder = 2;
        doc->m_prefs.m_nMaxSaveStrings = 12;
        doc->m_prefs.m_strEditor = "gvim +%l %f";
        doc->m_prefs.m_bSelectFiles = false;
        return doc;
    }

    // Types into the three number fields and the editor, and ticks "By File
    // Dialog".
    static void Fill(CPreferencesDlg& dialog, const QString& tab, const QString& find,
                     const QString& thickness, const QString& editor) {
        // The order matches Shown: tab, find strings, thickness, editor.
        Field(dialog, "IDC_TAB_SPACES")->setText(tab);
        Field(dialog, "IDC_FIND_STRINGS")->setText(find);
        Field(dialog, "IDC_FRAME_THICKNESS")->setText(thickness);
        Editor(dialog)->setEditText(editor);
        // A click, not setChecked, so the dialog's own pairing logic runs. NewDoc leaves
        // m_bSelectFiles false, so after Fill the pair reads "x-".
        Child<QCheckBox>(dialog, "IDC_BY_FILE_DIALOG")->click();
    }

    // The four fields and the two boxes as the dialog shows them.
    static QStringList Shown(QDialog& dialog) {
        // Each box becomes one character, "x" ticked and "-" not. The last entry of the list is By
        // File Dialog followed by By Start Dir, for example "-x" in directory mode.
        auto tick = [&](const char* name) {
            return QString::fromLatin1(Child<QCheckBox>(dialog, name)->isChecked() ? "x" : "-");
        };
        return {Field(dialog, "IDC_TAB_SPACES")->text(), Field(dialog, "IDC_FIND_STRINGS")->text(),
                Field(dialog, "IDC_FRAME_THICKNESS")->text(), Editor(dialog)->currentText(),
                tick("IDC_BY_FILE_DIALOG") + tick("IDC_BY_START_DIR")};
    }

  private slots:
    // Each test gets a fresh sandbox. The hook replaces modal message boxes by recording their
    // text and icon, so Save's refusals neither block the run nor go unnoticed.
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strIni = m_pSandbox->Ini();
        m_arrMessages.clear();
        m_arrIcons.clear();
        // The lists are cleared just before the hook is installed, so messages from an earlier
        // data row are not counted again.
        SetMessageBoxHook([this](const QString& text, EMessageIcon icon) {
            m_arrMessages.append(text);
            m_arrIcons.append(icon);
        });
    }
    void cleanup() {
        // Removes a help window that the Help button may have opened, before the sandbox goes, so
        // it cannot carry into the next data row's check of CHelpWindow::Instance().
        delete CHelpWindow::Instance();
        m_pSandbox.reset();
    }

    void openingShowsTheDocumentsValues_data() {
        QTest::addColumn<bool>("selectFiles");
        QTest::addColumn<QString>("ticks");
        // The boolean is the document's m_bSelectFiles; the string is the tick pair Shown reports
        // for it.
        QTest::newRow("Search File list mode") << true << "x-";
        QTest::newRow("directory mode") << false << "-x";
    }
    void openingShowsTheDocumentsValues() {
        QFETCH(bool, selectFiles);
        QFETCH(QString, ticks);
        auto doc = NewDoc();
        doc->m_prefs.m_bSelectFiles = selectFiles;
        doc->m_prefs.m_strEditor = "\"/opt/my editor/edit\" --line=%l \"%f\"";
        CPreferencesDlg dialog(*doc, m_strIni);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Shown lists tab, find strings, thickness. NewDoc set ExpandTab 6, MaxSaveStrings 12 and
        // Border 2, so the expected numbers read "6", "12", "2", not in the order the fields were
        // assigned.
        QCOMPARE(Shown(dialog),
                 (QStringList{"6", "12", "2", "\"/opt/my editor/edit\" --line=%l \"%f\"", ticks}));
        // "List files without a match" shows the document's value too.
        QCOMPARE(Child<QCheckBox>(dialog, "IDC_LIST_MISSES")->isChecked(), true);
        // A second dialog built after the document changed shows the new value. This shows the
        // checkbox is read from the document when the dialog is constructed.
        doc->m_prefs.m_bListMisses = false;
        CPreferencesDlg quiet(*doc, m_strIni);
        QVERIFY(!Child<QCheckBox>(quiet, "IDC_LIST_MISSES")->isChecked());
        // Checked on the shown dialog after the unshown second one was built: the shown dialog's
        // tab field still holds the focus.
        QCOMPARE(QApplication::focusWidget(), Field(dialog, "IDC_TAB_SPACES"));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
        // No close button in the title bar, which matches the keys test, where closing the window
        // leaves the dialog open.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QStringList labels;
        // findChildren returns the labels in creation order, so the expected list fixes their
        // order as well as their texts.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            labels.append(label->text());
        QCOMPARE(labels,
                 (QStringList{
                     "Number Spaces to Expand &Tabs:", "Find Strings to &Remember:",
                     "&Display FrameThickness (pixels  1-20):", "Editor &Application:", "Browse"}));
        // Verified first so that a missing group box fails here instead of being dereferenced on
        // the next line.
        QVERIFY(dialog.findChild<QGroupBox*>() != nullptr);
        QCOMPARE(dialog.findChild<QGroupBox*>()->title(),
                 QStringLiteral(" Default File Selection to: "));
        // Beside "Browse", a button that browses, not one that looks like help.
        QCOMPARE(Child<QPushButton>(dialog, "IDC_BROWSE_EDITOR")->text(), QStringLiteral("..."));
        QCOMPARE(Child<QPushButton>(dialog, "IDC_PREF_SAVE")->text(), QStringLiteral("&Save"));
        // Save being the default button is what makes Enter in a line edit or the editor box save
        // in keysOfTheDialog.
        QVERIFY(Child<QPushButton>(dialog, "IDC_PREF_SAVE")->isDefault());
        QCOMPARE(Child<QPushButton>(dialog, "IDC_PREF_HELP")->text(), QStringLiteral("&Help"));
        QCOMPARE(Child<QPushButton>(dialog, "IDC_PREF_CANCEL")->text(), QStringLiteral("&Cancel"));

        // The drop-down offers the templates; each opens the file.
        QStringList items;
        // The drop-down must offer exactly EditorTemplates(), in that order. Each template either
        // is the bare default or names the file with %f.
        for (int i = 0; i < Editor(dialog)->count(); ++i)
            items.append(Editor(dialog)->itemText(i));
        QCOMPARE(items, CPreferencesDlg::EditorTemplates());
        QVERIFY(items.contains("xdg-open"));
        for (const QString& item : items)
            QVERIFY2(item == "xdg-open" || item.contains("%f"), qPrintable(item));
        // Opening and inspecting the dialog must raise no message box.
        QVERIFY(m_arrMessages.isEmpty());
    }

    // Save writes every key in one go, in its order, and a new document
    // reads the same values back.
    void saveWritesTheKeysThatANewDocumentReads_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("byFileDialog");
        QTest::addColumn<bool>("listMisses"); // "List files without a match"
        QTest::addColumn<QByteArray>("file");
        // The expected file fixes the key order Editor, Border, ExpandTab, Select Files,
        // MaxSaveStrings, ListMisses, with CRLF line ends. Unticking By File Dialog gives "Select
        // Files=0".
        QTest::newRow("plain values, directory mode")
            << "8"
            << "30"
            << "5"
            << "kate --line %l %f" << false << true
            << QByteArray("[Preferences]\r\nEditor=kate --line %l %f\r\nBorder=5\r\nExpandTab=8\r\n"
                          "Select Files=0\r\nMaxSaveStrings=30\r\nListMisses=1\r\n");
        // Blanks and tabs around the digits are accepted and dropped: " 24 " is stored as 24. 24,
        // 100 and 20 are the highest values each range allows.
        QTest::newRow("blanks around the digits, the ends of each range")
            << " 24 "
            << "\t100 "
            << " 20"
            << "code --goto %f:%l" << true << true
            << QByteArray(
                   "[Preferences]\r\nEditor=code --goto %f:%l\r\nBorder=20\r\nExpandTab=24\r\n"
                   "Select Files=1\r\nMaxSaveStrings=100\r\nListMisses=1\r\n");
        // 1 is the lowest value each of the three ranges allows.
        QTest::newRow("the low ends")
            << "1"
            << "1"
            << "1"
            << "gedit +%l %f" << true << true
            << QByteArray("[Preferences]\r\nEditor=gedit +%l %f\r\nBorder=1\r\n"
                          "ExpandTab=1\r\nSelect Files=1\r\nMaxSaveStrings=1\r\nListMisses=1\r\n");
        // A read takes one pair of enclosing quotes off: the command gets one
        // more pair, so it comes back as typed.
        QTest::newRow("a command that begins and ends with a double quote")
            << "4"
            << "20"
            << "3"
            << "\"/opt/my editor/edit\" --line=%l \"%f\"" << true << true
            << QByteArray("[Preferences]\r\nEditor=\"\"/opt/my editor/edit\" --line=%l \"%f\"\"\r\n"
                          "Border=3\r\nExpandTab=4\r\nSelect Files=1\r\nMaxSaveStrings=20\r\n"
                          "ListMisses=1\r\n");
        // Only the exact lowercase default is left out of the file, as
        // theDefaultEditorIsNeverWritten shows; this spelling differs, so its Editor key is
        // written.
        QTest::newRow("the default editor in capitals is written")
            << "4"
            << "20"
            << "3"
            << "XDG-OPEN" << false << true
            << QByteArray("[Preferences]\r\nEditor=XDG-OPEN\r\nBorder=3\r\nExpandTab=4\r\n"
                          "Select Files=0\r\nMaxSaveStrings=20\r\nListMisses=1\r\n");
        // Unticked, a search lists no "No match Found!" line.
        QTest::newRow("files without a match not listed")
            << "4"
            << "20"
            << "3"
            << "gvim +%l %f" << false << false
            << QByteArray("[Preferences]\r\nEditor=gvim +%l %f\r\nBorder=3\r\nExpandTab=4\r\n"
                          "Select Files=0\r\nMaxSaveStrings=20\r\nListMisses=0\r\n");
    }
    void saveWritesTheKeysThatANewDocumentReads() {
        QFETCH(QString, tab);
        QFETCH(QString, find);
        QFETCH(QString, thickness);
        QFETCH(QString, editor);
        QFETCH(bool, byFileDialog);
        QFETCH(bool, listMisses);
        QFETCH(QByteArray, file);
        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        // Fill ticks By File Dialog. Clicking By Start Dir afterwards switches the pair back,
        // which gives "Select Files=0" for the rows that want directory mode.
        Fill(dialog, tab, find, thickness, editor);
        if (!byFileDialog)
            Child<QCheckBox>(dialog, "IDC_BY_START_DIR")->click();
        // The box starts ticked from the document, so one click is enough to untick it.
        QVERIFY(Child<QCheckBox>(dialog, "IDC_LIST_MISSES")->isChecked()); // the document's value
        if (!listMisses)
            Child<QCheckBox>(dialog, "IDC_LIST_MISSES")->click();
        Click(dialog, "IDC_PREF_SAVE");
        QCOMPARE(m_arrMessages, QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A byte-for-byte comparison, so key order, spelling and line ends all count.
        QCOMPARE(ReadFile(m_strIni), file);

        const auto fresh = m_pSandbox->NewDoc();
        // The edited document and one read anew from the file must agree. The expected numbers
        // come from the typed text trimmed and parsed: "\t100 " gives 100.
        for (const CLorvaneDoc* read : {doc.get(), fresh.get()}) {
            QCOMPARE(read->m_prefs.m_nExpandTab, tab.trimmed().toInt());
            QCOMPARE(read->m_prefs.m_nMaxSaveStrings, find.trimmed().toInt());
            QCOMPARE(read->m_prefs.m_nBorder, thickness.trimmed().toInt());
            QCOMPARE(QString::fromStdString(read->m_prefs.m_strEditor), editor);
            QCOMPARE(read->m_prefs.m_bSelectFiles, byFileDialog);
            QCOMPARE(read->m_prefs.m_bListMisses, listMisses);
        }
    }

    // Every refusal says why, puts the focus on its field and keeps what the
    // user typed elsewhere; nothing is stored until Save succeeds.
    void saveRefusesBadValues_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("shownThickness"); // after the refusal
        // One message list per kind of refusal; each row expects exactly one box.
        const QStringList positive{kPositive};
        const QStringList integer{kInteger};
        // One message for a tab value out of range, not a second box after it.
        const QStringList tabRange{kTabRange};
        const QStringList thick{kThickness};
        const QStringList finds{kFindStrings};
        // Text that is not a plain run of digits (letters, empty, a sign, trailing letters) gets
        // the positive-integer message for the tab field.
        QTest::newRow("tab: letters") << "abc"
                                      << "30"
                                      << "5" << positive << "IDC_TAB_SPACES"
                                      << "5";
        QTest::newRow("tab: empty") << ""
                                    << "30"
                                    << "5" << positive << "IDC_TAB_SPACES"
                                    << "5";
        QTest::newRow("tab: negative") << "-3"
                                       << "30"
                                       << "5" << positive << "IDC_TAB_SPACES"
                                       << "5";
        QTest::newRow("tab: a plus sign") << "+3"
                                          << "30"
                                          << "5" << positive << "IDC_TAB_SPACES"
                                          << "5";
        QTest::newRow("tab: digits then letters") << "7x"
                                                  << "30"
                                                  << "5" << positive << "IDC_TAB_SPACES"
                                                  << "5";
        // 4294967296 is one more than the largest 32-bit unsigned value, so it cannot be read and
        // is refused like letters, not reported as out of range.
        QTest::newRow("tab: past an unsigned int") << "4294967296"
                                                   << "30"
                                                   << "5" << positive << "IDC_TAB_SPACES"
                                                   << "5";
        // 30 and 0 are readable but outside 1..24, so they get the range message instead.
        QTest::newRow("tab: 30") << "30"
                                 << "30"
                                 << "5" << tabRange << "IDC_TAB_SPACES"
                                 << "5";
        QTest::newRow("tab: 0") << "0"
                                << "30"
                                << "5" << tabRange << "IDC_TAB_SPACES"
                                << "5";
        // The fields after an out-of-range tab are not read: the bad
        // thickness is neither reported nor corrected.
        QTest::newRow("tab 30 and thickness 0") << "30"
                                                << "30"
                                                << "0" << tabRange << "IDC_TAB_SPACES"
                                                << "0";
        // An unreadable Find Strings value gets the plain "integer" message. Unlike the tab field,
        // a minus sign is part of what this field accepts.
        QTest::newRow("find: letters") << "8"
                                       << "x"
                                       << "5" << integer << "IDC_FIND_STRINGS"
                                       << "5";
        QTest::newRow("find: a minus sign alone") << "8"
                                                  << "-"
                                                  << "5" << integer << "IDC_FIND_STRINGS"
                                                  << "5";
        QTest::newRow("find: a trailing minus") << "8"
                                                << "5-"
                                                << "5" << integer << "IDC_FIND_STRINGS"
                                                << "5";
        // 2147483648 is one past the largest int, so it counts as unreadable, while -2147483648
        // below is readable and only out of range.
        QTest::newRow("find: past an int") << "8"
                                           << "2147483648"
                                           << "5" << integer << "IDC_FIND_STRINGS"
                                           << "5";
        // The thickness 0 stays 0 here. Find Strings is therefore read, and refused, before the
        // thickness is checked and corrected.
        QTest::newRow("find: unreadable, thickness 0") << "8"
                                                       << "x"
                                                       << "0" << integer << "IDC_FIND_STRINGS"
                                                       << "0";
        // Readable but outside 1..100: the Find Strings range message. Together with the row
        // below, this shows the range check comes after the thickness check.
        QTest::newRow("find: 0") << "8"
                                 << "0"
                                 << "5" << finds << "IDC_FIND_STRINGS"
                                 << "5";
        QTest::newRow("find: 101") << "8"
                                   << "101"
                                   << "5" << finds << "IDC_FIND_STRINGS"
                                   << "5";
        QTest::newRow("find: -5") << "8"
                                  << "-5"
                                  << "5" << finds << "IDC_FIND_STRINGS"
                                  << "5";
        QTest::newRow("find: the lowest int") << "8"
                                              << "-2147483648"
                                              << "5" << finds << "IDC_FIND_STRINGS"
                                              << "5";
        // A negative number or a fraction cannot be read as a thickness, so the field is refused
        // and left as typed.
        QTest::newRow("thickness: negative") << "8"
                                             << "30"
                                             << "-1" << positive << "IDC_FRAME_THICKNESS"
                                             << "-1";
        QTest::newRow("thickness: a fraction") << "8"
                                               << "30"
                                               << "1.5" << positive << "IDC_FRAME_THICKNESS"
                                               << "1.5";
        // An out-of-range thickness is clamped and shown corrected: 0 becomes 1, and 25 or
        // 4294967295 become 20. A message still stops this Save.
        QTest::newRow("thickness: 0 becomes 1") << "8"
                                                << "30"
                                                << "0" << thick << "IDC_FRAME_THICKNESS"
                                                << "1";
        QTest::newRow("thickness: 25 becomes 20") << "8"
                                                  << "30"
                                                  << "25" << thick << "IDC_FRAME_THICKNESS"
                                                  << "20";
        QTest::newRow("thickness: the largest unsigned int becomes 20")
            << "8"
            << "30"
            << "4294967295" << thick << "IDC_FRAME_THICKNESS"
            << "20";
        // The thickness is checked (and corrected) before the Find Strings.
        QTest::newRow("thickness 0 and find 0") << "8"
                                                << "0"
                                                << "0" << thick << "IDC_FRAME_THICKNESS"
                                                << "1";
    }
    void saveRefusesBadValues() {
        QFETCH(QString, tab);
        QFETCH(QString, find);
        QFETCH(QString, thickness);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        QFETCH(QString, shownThickness);
        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Fill(dialog, tab, find, thickness, "kate --line %l %f");
        // Focus is moved to Save first, so the focus check below shows that the refusal moved it
        // into the bad field.
        Child<QPushButton>(dialog, "IDC_PREF_SAVE")->setFocus();
        Click(dialog, "IDC_PREF_SAVE");

        QCOMPARE(m_arrMessages, messages);
        // The checks of Save stop with the stop icon.
        for (int i = 0; i < m_arrMessages.size(); ++i) {
            // Only the two range checks of Save use the Stop icon; the parse refusals use
            // Exclamation.
            const bool bCheck = m_arrMessages[i] == kThickness || m_arrMessages[i] == kFindStrings;
            QCOMPARE(m_arrIcons[i], bCheck ? EMessageIcon::Stop : EMessageIcon::Exclamation);
        }
        QVERIFY(dialog.isVisible());
        // The dialog was neither accepted nor rejected, so result() is still 0.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The whole text of the bad field is selected, ready to be typed over.
        QCOMPARE(Field(dialog, focus.toLatin1().constData())->selectedText(),
                 Field(dialog, focus.toLatin1().constData())->text());
        // Only an out-of-range tab value and a corrected thickness are shown
        // as the dialog took them; every other field is as typed.
        const QString shownTab =
            messages.first() == kTabRange ? QString::number(tab.toUInt()) : tab;
        QCOMPARE(Shown(dialog),
                 (QStringList{shownTab, find, shownThickness, "kate --line %l %f", "x-"}));
        // A refused Save writes no settings file and leaves the document's NewDoc values
        // untouched.
        QVERIFY(!QFile::exists(QString::fromStdString(m_strIni)));
        QCOMPARE(doc->m_prefs.m_nExpandTab, 6);
        QCOMPARE(doc->m_prefs.m_nBorder, 2);
        QCOMPARE(doc->m_prefs.m_nMaxSaveStrings, 12);
        QCOMPARE(doc->m_prefs.m_strEditor, std::string("gvim +%l %f"));
        QVERIFY(!doc->m_prefs.m_bSelectFiles);

        // A corrected thickness is taken by the next Save.
        if (messages == QStringList{kThickness} && find != "0") {
            m_arrMessages.clear();
            Click(dialog, "IDC_PREF_SAVE");
            QCOMPARE(m_arrMessages, QStringList());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // The corrected value is written to the file and stored in the document: 0 is saved as
            // 1, 25 as 20.
            QCOMPARE(m_pSandbox->NewDoc()->m_prefs.m_nBorder, shownThickness.toInt());
            QCOMPARE(doc->m_prefs.m_nBorder, shownThickness.toInt());
        }
    }

    // "xdg-open" is never written, so another editor in the file comes back
    // in the next document; an emptied field means the default everywhere.
    void theDefaultEditorIsNeverWritten_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("document"); // the dialog's document afterwards
        QTest::addColumn<QString>("fresh");    // a new document
        // The dialog's document takes xdg-open. The file keeps its emacsclient line, so a fresh
        // document still reads emacsclient.
        QTest::newRow("xdg-open keeps the file's editor") << "xdg-open"
                                                          << "xdg-open"
                                                          << "emacsclient -n +%l %f";
        QTest::newRow("xdg-open in other case is written") << "Xdg-Open"
                                                           << "Xdg-Open"
                                                           << "Xdg-Open";
        // With a trailing blank the value is not the bare default, so it is written. The dialog's
        // document keeps the blank, while a fresh document reads "xdg-open" without it.
        QTest::newRow("xdg-open with a blank is written") << "xdg-open "
                                                          << "xdg-open "
                                                          << "xdg-open";
        // An empty or blank-only field gives the default in the document. The fresh document also
        // gets xdg-open, so the file's emacsclient value does not come back.
        QTest::newRow("an empty field means the default") << ""
                                                          << "xdg-open"
                                                          << "xdg-open";
        QTest::newRow("blanks only mean the default") << "   "
                                                      << "xdg-open"
                                                      << "xdg-open";
        QTest::newRow("another editor") << "gedit +%l %f"
                                        << "gedit +%l %f"
                                        << "gedit +%l %f";
    }
    void theDefaultEditorIsNeverWritten() {
        QFETCH(QString, typed);
        QFETCH(QString, document);
        QFETCH(QString, fresh);
        // The file starts with only an Editor key, the one the rows above expect to survive or
        // not.
        WriteTestFile(QString::fromStdString(m_strIni),
                      "[Preferences]\r\nEditor=emacsclient -n +%l %f\r\n");
        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        Editor(dialog)->setEditText(typed);
        Click(dialog, "IDC_PREF_SAVE");
        QCOMPARE(m_arrMessages, QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(doc->m_prefs.m_strEditor), document);
        QCOMPARE(QString::fromStdString(m_pSandbox->NewDoc()->m_prefs.m_strEditor), fresh);
        // Border still reads NewDoc's 2, so the other keys are written even when the Editor key is
        // not.
        QCOMPARE(
            QString::fromStdString(GetPrivateProfileStringA("Preferences", "Border", "", m_strIni)),
            QStringLiteral("2"));
    }

    // A command longer than the settings file keeps would come back cut,
    // naming another program: it is refused.
    void aTooLongEditorCommandIsRefused() {
        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // "/opt/" plus 249 letters is 254 characters, exactly the limit named in the message. One
        // more letter makes 255.
        const QString longest = "/opt/" + QString(249, 'e');
        Editor(dialog)->setEditText(longest + "x");
        // The tab field is changed as well, so the test can check that the refusal keeps it as
        // typed and that no value reaches the document.
        Field(dialog, "IDC_TAB_SPACES")->setText("9");
        Click(dialog, "IDC_PREF_SAVE");
        QCOMPARE(m_arrMessages,
                 QStringList{"The editor command may NOT be longer than 254 bytes: the "
                             "settings file keeps no more."});
        QVERIFY(dialog.isVisible());
        // The refusal puts the focus on the editor box and keeps the over-long text there for
        // correction.
        QCOMPARE(QApplication::focusWidget(), Editor(dialog));
        QCOMPARE(Editor(dialog)->currentText(), longest + "x");
        QCOMPARE(Field(dialog, "IDC_TAB_SPACES")->text(), QStringLiteral("9"));
        QVERIFY(!QFile::exists(QString::fromStdString(m_strIni)));
        QCOMPARE(doc->m_prefs.m_nExpandTab, 6);

        m_arrMessages.clear();
        // At 254 characters the command is saved and read back whole by a new document.
        Editor(dialog)->setEditText(longest);
        Click(dialog, "IDC_PREF_SAVE");
        QCOMPARE(m_arrMessages, QStringList());
        QCOMPARE(QString::fromStdString(m_pSandbox->NewDoc()->m_prefs.m_strEditor), longest);
    }

    // Lowering the number deletes the recent strings past it; the document
    // keeps its own list.
    void loweringFindStringsDeletesTheSurplusRecentStrings_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("keysLeft");
        // With 8 keys in the file, lowering the count to 5 keeps SearchStr1..5 and deletes 6..8.
        // Lowering to 10 keeps all 8, and raising the count deletes nothing.
        QTest::newRow("20 to 5, 8 remembered") << 20 << 8 << 5 << 5;
        QTest::newRow("20 to 10, 8 remembered") << 20 << 8 << 10 << 8;
        QTest::newRow("8 to 7, 8 remembered") << 8 << 8 << 7 << 7;
        QTest::newRow("20 to 1, 8 remembered") << 20 << 8 << 1 << 1;
        QTest::newRow("5 to 20, 8 keys in the file") << 5 << 5 << 20 << 8;
        QTest::newRow("8 kept, 8 remembered") << 8 << 8 << 8 << 8;
    }
    void loweringFindStringsDeletesTheSurplusRecentStrings() {
        QFETCH(int, before);
        QFETCH(int, remembered);
        QFETCH(int, after);
        QFETCH(int, keysLeft);
        QByteArray file = "[Recent Search Strings]\r\n";
        // Values are written in double quotes. The read-back below compares "sN" without them, so
        // reading takes the quotes off.
        for (int n = 1; n <= 8; ++n)
            file += "SearchStr" + QByteArray::number(n) + "=\"s" + QByteArray::number(n) + "\"\r\n";
        WriteTestFile(QString::fromStdString(m_strIni), file);
        auto doc = NewDoc();
        doc->m_prefs.m_nMaxSaveStrings = before;
        doc->m_prefs.m_arrFindStrings.resize(static_cast<std::size_t>(remembered));
        // A copy made before Save, so the comparison below can show that the document's own list
        // is not trimmed.
        const CStringArray list = doc->m_prefs.m_arrFindStrings;
        CPreferencesDlg dialog(*doc, m_strIni);
        Field(dialog, "IDC_FIND_STRINGS")->setText(QString::number(after));
        Click(dialog, "IDC_PREF_SAVE");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        for (int n = 1; n <= 8; ++n) {
            const std::string value = GetPrivateProfileStringA(
                "Recent Search Strings", "SearchStr" + std::to_string(n), "", m_strIni);
            QCOMPARE(value, n <= keysLeft ? "s" + std::to_string(n) : std::string());
        }
        QCOMPARE(doc->m_prefs.m_nMaxSaveStrings, after);
        QCOMPARE(doc->m_prefs.m_arrFindStrings, list);
        const auto fresh = m_pSandbox->NewDoc();
        QCOMPARE(fresh->m_prefs.m_nMaxSaveStrings, after);
        // A new document holds at most the new count, and no more than the keys left. For example,
        // "20 to 10" gives min(10, 8) = 8.
        QCOMPARE(int(fresh->m_prefs.m_arrFindStrings.size()), std::min(after, keysLeft));
    }

    // A settings file that cannot be written is reported; the dialog stays
    // open with every field as typed, the document unchanged, and Save works
    // once the cause is gone.
    void aFailedWriteIsReportedAndLosesNothing_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        // A plain file is written where the folder of the settings file should be. Removing it
        // later lets Save succeed, which shows the settings file lives in that folder.
        QTest::newRow("its folder is a file") << "folder"
                                              << "the file cannot be read";
        // One comment line of kProfileFileMax characters plus the header makes the file larger
        // than that limit.
        QTest::newRow("the file is too large") << "large"
                                               << "the file is larger than 1 MiB";
    }
    void aFailedWriteIsReportedAndLosesNothing() {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        const QString folder = m_pSandbox->Path() + "/lorvane";
        const QString ini = QString::fromStdString(m_strIni);
        if (cause == "folder")
            WriteTestFile(m_pSandbox->Path() + "/lorvane", "not a folder");
        else
            WriteTestFile(ini, "[Preferences]\r\n;" + QByteArray(kProfileFileMax, 'x') + "\r\n");
        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Fill(dialog, "8", "30", "5", "kate --line %l %f");
        Click(dialog, "IDC_PREF_SAVE");
        // The message gives the failure, the settings file's path and the reason, on three lines.
        QCOMPARE(m_arrMessages, QStringList{"Failed to save preferences.\n" + ini + "\n" + reason});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        // Nothing typed is lost: every field still shows what Fill put there.
        QCOMPARE(Shown(dialog), (QStringList{"8", "30", "5", "kate --line %l %f", "x-"}));
        QCOMPARE(doc->m_prefs.m_nExpandTab, 6);
        QCOMPARE(doc->m_prefs.m_strEditor, std::string("gvim +%l %f"));
        QVERIFY(!doc->m_prefs.m_bSelectFiles);

        m_arrMessages.clear();
        // The file or folder that blocked the write is removed, and the same dialog is saved
        // again.
        QVERIFY(QFile::remove(cause == "folder" ? folder : ini));
        Click(dialog, "IDC_PREF_SAVE");
        QCOMPARE(m_arrMessages, QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_pSandbox->NewDoc()->m_prefs.m_strEditor, std::string("kate --line %l %f"));
    }

    // The two boxes act as radio buttons and leave the other fields, even
    // unreadable ones, alone.
    void theSelectionBoxesActAsAPair() {
        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        // An unreadable tab value and a new editor are entered to show that clicking the boxes
        // neither validates nor resets other fields.
        Field(dialog, "IDC_TAB_SPACES")->setText("abc");
        Editor(dialog)->setEditText("geany +%l %f");
        auto* byFile = Child<QCheckBox>(dialog, "IDC_BY_FILE_DIALOG");
        auto* byDir = Child<QCheckBox>(dialog, "IDC_BY_START_DIR");
        // NewDoc starts in directory mode, "-x". Clicking By Start Dir keeps "-x", and By File
        // Dialog gives "x-". Clicking By File Dialog again keeps "x-", as a radio button would,
        // and By Start Dir switches back to "-x".
        const char* const clicks[] = {"IDC_BY_START_DIR", "IDC_BY_FILE_DIALOG",
                                      "IDC_BY_FILE_DIALOG", "IDC_BY_START_DIR"};
        const QString expected[] = {"-x", "x-", "x-", "-x"};
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(Child<QCheckBox>(dialog, clicks[i]), Qt::LeftButton);
            QCOMPARE(Shown(dialog), (QStringList{"abc", "12", "2", "geany +%l %f", expected[i]}));
        }
        // Space on the already ticked By File Dialog also leaves the pair as it was.
        QTest::keyClick(byFile, Qt::Key_Space);
        QVERIFY(byFile->isChecked() && !byDir->isChecked());
        QVERIFY(m_arrMessages.isEmpty());
    }

    // Browse puts the chosen program in place of the whole command; what
    // cannot be an editor is refused and the command kept.
    void browseReplacesTheCommandByTheChosenProgram_data() {
        QTest::addColumn<QString>("chosen");  // in the sandbox; empty: cancelled
        QTest::addColumn<QString>("command"); // "$" stands for the sandbox
        QTest::addColumn<QString>("message");
        // A plain path replaces the whole "gvim +%l %f" command. A path with a blank is wrapped in
        // double quotes so it stays one word.
        QTest::newRow("a program") << "edit"
                                   << "$/edit"
                                   << "";
        QTest::newRow("a program with a blank in its path") << "my tools/edit"
                                                            << "\"$/my tools/edit\""
                                                            << "";
        QTest::newRow("cancelled") << ""
                                   << "gvim +%l %f"
                                   << "";
        // A file without execute permission, a folder, or a path holding %f is refused with a
        // message, and the command is left as it was.
        QTest::newRow("not executable")
            << "notes.txt"
            << "gvim +%l %f"
            << "$/notes.txt\nis not a program: choose an executable file as the editor. "
               "The editor command is unchanged.";
        QTest::newRow("a folder")
            << "my tools"
            << "gvim +%l %f"
            << "$/my tools\nis not a program: choose an executable file as the editor. "
               "The editor command is unchanged.";
        QTest::newRow("%f in the path")
            << "ed%f"
            << "gvim +%l %f"
            << "$/ed%f\ncannot be named in an editor command: its path holds a "
               "double quote, %f or %l. The editor command is unchanged.";
    }
    void browseReplacesTheCommandByTheChosenProgram() {
        QFETCH(QString, chosen);
        QFETCH(QString, command);
        QFETCH(QString, message);
        const QString dir = m_pSandbox->Path();
        command.replace("$", dir);
        message.replace("$", dir);
        // Small shell scripts made executable for the owner serve as the programs to choose.
        // notes.txt below gets read and write bits only, so it is not executable.
        for (const char* program : {"edit", "my tools/edit", "ed%f"}) {
            const QString path = dir + "/" + program;
            WriteTestFile(path, "#!/bin/sh\n");
            QFile::setPermissions(path,
                                  QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
        }
        WriteTestFile(dir + "/notes.txt", "text\n");
        QFile::setPermissions(dir + "/notes.txt", QFile::ReadOwner | QFile::WriteOwner);

        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        Field(dialog, "IDC_TAB_SPACES")->setText("9");
        QString title;
        bool bNative = true;
        // Only a QFileDialog is answered; any other dialog is rejected. The hook records the title
        // and whether the native dialog was asked for, then either cancels or selects the row's
        // file.
        SetDialogHook([&](QDialog& shown) {
            auto* picker = qobject_cast<QFileDialog*>(&shown);
            if (picker == nullptr)
                return int(QDialog::Rejected);
            title = picker->windowTitle();
            bNative = !picker->testOption(QFileDialog::DontUseNativeDialog);
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            picker->selectFile(dir + "/" + chosen);
            return int(QDialog::Accepted);
        });
        Click(dialog, "IDC_BROWSE_EDITOR");
        QCOMPARE(title, QStringLiteral("Select File Editor"));
        // The picker is set with DontUseNativeDialog, so Qt's own file dialog is used.
        QVERIFY(!bNative);
        QCOMPARE(m_arrMessages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(Editor(dialog)->currentText(), command);
        QCOMPARE(Field(dialog, "IDC_TAB_SPACES")->text(), QStringLiteral("9"));
        // Browsing only changes the editor box; nothing is written until Save.
        QVERIFY(!QFile::exists(QString::fromStdString(m_strIni)));

        // Saved and read back by a new document, the command starts exactly
        // the chosen program with the file.
        m_arrMessages.clear();
        Click(dialog, "IDC_PREF_SAVE");
        QCOMPARE(m_arrMessages, QStringList());
        const auto fresh = m_pSandbox->NewDoc();
        QCOMPARE(QString::fromStdString(fresh->m_prefs.m_strEditor), command);
        // Refused and cancelled rows keep the gvim template, whose arguments are not the point
        // here.
        if (!message.isEmpty() || chosen.isEmpty())
            return;
        // The command holds neither %f nor %l, so the file is appended as a separate argument,
        // with no line number. The quoted path comes back as one argument, blanks included.
        QCOMPARE(EditorArguments(fresh->m_prefs.m_strEditor, "/src/a b.c", 7),
                 (std::vector<std::string>{(dir + "/" + chosen).toStdString(), "/src/a b.c"}));
    }

    // The file chooser's own list cannot hand back every name a test needs;
    // these are the names a command can and cannot hold as one word.
    void aChosenProgramBecomesOneWord_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("command"); // empty: refused
        QTest::newRow("plain") << "/usr/bin/gvim"
                               << "/usr/bin/gvim";
        QTest::newRow("blanks") << "/opt/my  tools/ed it"
                                << "\"/opt/my  tools/ed it\"";
        QTest::newRow("a tab is quoted as a blank is") << "/opt/a\tb"
                                                       << "\"/opt/a\tb\"";
        QTest::newRow("a double quote") << "/opt/say \"hi\""
                                        << "";
        QTest::newRow("a double quote without blanks") << "/opt/a\"b"
                                                       << "";
        QTest::newRow("%f") << "/opt/ed%f"
                            << "";
        QTest::newRow("%l") << "/opt/ed%l"
                            << "";
        // A percent sign not followed by f or l is neither quoted nor refused.
        QTest::newRow("a lone percent sign") << "/opt/100%"
                                             << "/opt/100%";
    }
    void aChosenProgramBecomesOneWord() {
        QFETCH(QString, path);
        QFETCH(QString, command);
        // An empty result means the path was refused.
        QCOMPARE(CPreferencesDlg::EditorCommandFor(path), command);
        // The word splits back into exactly the path, and the file is appended as a second
        // argument.
        if (!command.isEmpty())
            QCOMPARE(EditorArguments(command.toStdString(), "/src/a.c", 3),
                     (std::vector<std::string>{path.toStdString(), "/src/a.c"}));
    }

    // Enter presses the focused button, or Save; Escape and closing the
    // window do nothing.
    void keysOfTheDialog_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Enter in the tab field")
            << "IDC_TAB_SPACES" << int(Qt::Key_Return) << "save";
        QTest::newRow("keypad Enter in the thickness field")
            << "IDC_FRAME_THICKNESS" << int(Qt::Key_Enter) << "save";
        QTest::newRow("Enter in the editor") << "IDC_EDITOR" << int(Qt::Key_Return) << "save";
        QTest::newRow("Enter on By File Dialog")
            << "IDC_BY_FILE_DIALOG" << int(Qt::Key_Return) << "save";
        QTest::newRow("Enter on Save") << "IDC_PREF_SAVE" << int(Qt::Key_Return) << "save";
        QTest::newRow("Enter on Cancel") << "IDC_PREF_CANCEL" << int(Qt::Key_Return) << "cancel";
        QTest::newRow("Enter on Help") << "IDC_PREF_HELP" << int(Qt::Key_Return) << "help";
        QTest::newRow("Enter on ?") << "IDC_BROWSE_EDITOR" << int(Qt::Key_Return) << "browse";
        QTest::newRow("Escape in the tab field")
            << "IDC_TAB_SPACES" << int(Qt::Key_Escape) << "open";
        QTest::newRow("Escape on Cancel") << "IDC_PREF_CANCEL" << int(Qt::Key_Escape) << "open";
        // Key 0 stands for closing the window, which the test does with close() instead of a key
        // press.
        QTest::newRow("Alt+F4") << "IDC_TAB_SPACES" << 0 << "open";
    }
    void keysOfTheDialog() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        auto doc = NewDoc();
        CPreferencesDlg dialog(*doc, m_strIni);
        bool bBrowsed = false;
        // Any dialog opened from here counts as the browse picker and is cancelled, so the
        // Preferences dialog stays open after a browse.
        SetDialogHook([&](QDialog&) {
            bBrowsed = true;
            return int(QDialog::Rejected);
        });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Typed as a user types: a beginning of a template is not completed.
        Editor(dialog)->setFocus(Qt::TabFocusReason);
        Editor(dialog)->lineEdit()->clear();
        QTest::keyClicks(Editor(dialog)->lineEdit(), "ged");
        QWidget* focused = Child<QWidget>(dialog, focus.toLatin1().constData());
        focused->setFocus(Qt::TabFocusReason);
        // A combo box passes the focus to its line edit, hence the isAncestorOf check.
        QVERIFY(focused->hasFocus() || focused->isAncestorOf(QApplication::focusWidget()));

        // close() returning false means the close was refused and the dialog stays.
        if (key == 0)
            QVERIFY(!dialog.close());
        else
            QTest::keyClick(dialog.windowHandle(), Qt::Key(key));
        // Help and browse act without closing the dialog; only Save and Cancel end it.
        QCOMPARE(dialog.isVisible(), outcome == "open" || outcome == "help" || outcome == "browse");
        QCOMPARE(dialog.result(), int(outcome == "save" ? QDialog::Accepted : QDialog::Rejected));
        // Only a Save writes the Editor key, and only a Save changes the document's editor.
        QCOMPARE(
            QString::fromStdString(GetPrivateProfileStringA("Preferences", "Editor", "", m_strIni)),
            outcome == "save" ? QStringLiteral("ged") : QString());
        QCOMPARE(QString::fromStdString(doc->m_prefs.m_strEditor),
                 outcome == "save" ? "ged" : "gvim +%l %f");
        // Help opens the help window on the Preferences topic; no other outcome does.
        QCOMPARE(CHelpWindow::Instance() != nullptr && CHelpWindow::Instance()->isVisible(),
                 outcome == "help");
        if (outcome == "help")
            QCOMPARE(CHelpWindow::Instance()->Topic(), IDH_PREFERENCES);
        QCOMPARE(bBrowsed, outcome == "browse");
        QVERIFY(m_arrMessages.isEmpty());
    }

    // Options > Preferences edits the active window's document; Cancel
    // stores nothing; either way the list is painted again.
    void theOptionsCommandEditsTheActiveDocument() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        // File New adds a second document, so "the active one" can be told apart from another.
        frame->Action(ID_FILE_NEW)->trigger();
        QCOMPARE(frame->Docs().Count(), 2);
        CLorvaneView* view = frame->ActiveView();
        QVERIFY(view != nullptr);
        CLorvaneDoc& active = view->Document().Doc();
        // Whichever of the two documents is not the active view's.
        CLorvaneDoc& other = &active == &frame->Docs().Document(0)->Doc()
                                 ? frame->Docs().Document(1)->Doc()
                                 : frame->Docs().Document(0)->Doc();
        CPaintCounter paints;
        // Counts repaints of the list's viewport, the part that shows the lines.
        view->List()->viewport()->installEventFilter(&paints);

        // Cancel comes first, so its round still sees the fresh defaults 4, 3 and xdg-open. The
        // Save round then sees the filled values.
        for (const bool bSave : {false, true}) {
            bool bShown = false;
            SetDialogHook([&](QDialog& dialog) {
                auto* preferences = qobject_cast<CPreferencesDlg*>(&dialog);
                if (preferences == nullptr)
                    return int(QDialog::Rejected);
                bShown = true;
                Fill(*preferences, "7", "9", "11", "kwrite --line %l %f");
                // The hook clicks the button itself and returns the dialog's result, as the modal
                // call would.
                Click(dialog, bSave ? "IDC_PREF_SAVE" : "IDC_PREF_CANCEL");
                return dialog.result();
            });
            paints.m_nPaints = 0;
            frame->Action(IDC_PREFERENCES)->trigger();
            QVERIFY(bShown);
            // Waits for a repaint after the command, whether the dialog was saved or cancelled.
            QTRY_VERIFY(paints.m_nPaints > 0);
            QCOMPARE(active.m_prefs.m_nExpandTab, bSave ? 7 : 4);
            QCOMPARE(active.m_prefs.m_nBorder, bSave ? 11 : 3);
            QCOMPARE(active.m_prefs.m_strEditor,
                     std::string(bSave ? "kwrite --line %l %f" : "xdg-open"));
            // After Cancel the settings file holds no ExpandTab key; after Save it does.
            QCOMPARE(
                QFile::exists(QString::fromStdString(m_strIni)) &&
                    !GetPrivateProfileStringA("Preferences", "ExpandTab", "", m_strIni).empty(),
                bSave);
        }
        // The other open document keeps its defaults: Save changes only the active document.
        QCOMPARE(other.m_prefs.m_nExpandTab, 4);
        QCOMPARE(other.m_prefs.m_strEditor, std::string("xdg-open"));
        frame->Action(ID_FILE_NEW)->trigger();
        // A document opened after the Save reads the saved file: 7, 11, 9 and the kwrite command.
        // Fill ticks By File Dialog, so Select Files reads as true.
        CLorvaneDoc& later = frame->Docs().Document(2)->Doc();
        QCOMPARE(later.m_prefs.m_nExpandTab, 7);
        QCOMPARE(later.m_prefs.m_nBorder, 11);
        QCOMPARE(later.m_prefs.m_nMaxSaveStrings, 9);
        QCOMPARE(later.m_prefs.m_strEditor, std::string("kwrite --line %l %f"));
        QVERIFY(later.m_prefs.m_bSelectFiles);
        QVERIFY(m_arrMessages.isEmpty());
    }
};

REGISTER_UI_TEST(CPreferencesTest);

#include "PreferencesTest.moc"
