// The File Filters dialog through its widgets: the list as the document holds
// it, Add and Replace with every refusal, the moving buttons, Done as the only
// way out, and the keys Done writes as a new document reads them back.
#include "UiTests.h"

#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "ui/DocManager.h"
#include "ui/FileFiltersDlg.h"
#include "ui/HelpWindow.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// A message box as the hook caught it, text and icon; the defaulted == lets QCOMPARE compare whole
// lists of them.
struct SBox {
    QString text;
    EMessageIcon icon;
    bool operator==(const SBox&) const = default;
};

// QTest prints a failing QCOMPARE value through a toString overload; this one shows the text with
// the icon marked only as stop or other.
char* toString(const SBox& box) {
    return QTest::toString(box.text +
                           (box.icon == EMessageIcon::Stop ? " (stop)" : " (other icon)"));
}

// The raw bytes of the settings file, so tests can check the quotes and the CRLF line ends; a file
// that cannot be opened reads as empty, and every contains() check on it then fails.
QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each line of the list as description, tab, filter, for example "Text\t*.txt"; a line without a
// filter ends in the tab.
QStringList Rows(QWidget& dialog) {
    auto* list = Child<QTreeWidget>(dialog, "IDC_FILTER_LIST");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append(list->topLevelItem(i)->text(0) + '\t' + list->topLevelItem(i)->text(1));
    return rows;
}

// -1 when nothing is selected, otherwise the row of the first selected item.
int SelectedRow(QWidget& dialog) {
    auto* list = Child<QTreeWidget>(dialog, "IDC_FILTER_LIST");
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

// Clicks the centre of the row's rectangle on the viewport, where the tree takes its mouse events,
// so the selection comes the way a user's click brings it.
void ClickRow(QWidget& dialog, int nRow) {
    auto* list = Child<QTreeWidget>(dialog, "IDC_FILTER_LIST");
    const QRect rect = list->visualItemRect(list->topLevelItem(nRow));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Leaves the row selected and sends the double-click that loads it into the edits.
void DoubleClickRow(QWidget& dialog, int nRow) {
    auto* list = Child<QTreeWidget>(dialog, "IDC_FILTER_LIST");
    const QRect rect = list->visualItemRect(list->topLevelItem(nRow));
    // The press of the first click selects the line; the second click is
    // the double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// A mouse click goes through the button's event handling, where a disabled button drops it, unlike
// QAbstractButton::click().
void Click(QWidget& dialog, const char* button) {
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Sets the texts directly, with no key events, so tabs, escapes and other control characters reach
// the edits unchanged.
void Type(QWidget& dialog, const QString& description, const QString& pattern) {
    Child<QLineEdit>(dialog, "IDC_DESCRIPTION")->setText(description);
    Child<QLineEdit>(dialog, "IDC_FILTER_PATTERN")->setText(pattern);
}

// Description first, then filter, the same order Type takes them in.
QStringList Edits(QWidget& dialog) {
    return {Child<QLineEdit>(dialog, "IDC_DESCRIPTION")->text(),
            Child<QLineEdit>(dialog, "IDC_FILTER_PATTERN")->text()};
}

// Up, Down, Replace and Remove, in this order.
QList<bool> MoveButtonsEnabled(QWidget& dialog) {
    // The same order as the names below, so a QList<bool> literal reads as Up, Down, Replace,
    // Remove.
    QList<bool> enabled;
    for (const char* name :
         {"IDC_FILTER_UP", "IDC_FILTER_DOWN", "IDC_FILTER_REPLACE", "IDC_FILTER_REMOVE"})
        enabled.append(Child<QPushButton>(dialog, name)->isEnabled());
    return enabled;
}

// Converts through toStdString, which gives UTF-8, so expected lists compare with
// m_prefs.m_arrFilters.
CStringArray ToStrings(const QStringList& list) {
    CStringArray strings;
    for (const QString& text : list)
        strings.push_back(text.toStdString());
    return strings;
}

// The two entries a new document holds when the settings file has none; most tests start from
// them, so row 0 is "All Files" and row 1 is "Text".
const CStringArray kDefaults = {"All Files|*.*", "Text|*.txt"};

} // namespace

// Each test gets a fresh sandbox, and every message box goes to the hook instead of the screen, so
// no test blocks on one.
class CFileFiltersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::string m_strIni;
    // Every message box raised since init, in order; tests compare the whole list, so an empty
    // list means no message came.
    QList<SBox> m_arrBoxes;

    // Shown modeless and waited for until active, so focus and key tests see it as the active
    // window; if it never activates, qFatal stops the whole run.
    std::unique_ptr<CFileFiltersDlg> Open(CLorvaneDoc& doc, const std::string& ini) {
        auto dialog = std::make_unique<CFileFiltersDlg>(doc, ini);
        dialog->show();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qFatal("the File Filters dialog was not activated");
        return dialog;
    }
    // Uses the sandbox's settings file; the overload above lets a test point the dialog at a path
    // that cannot be written.
    std::unique_ptr<CFileFiltersDlg> Open(CLorvaneDoc& doc) { return Open(doc, m_strIni); }
    // Tests use the file's existence to show that nothing but Done writes it, so the check holds
    // only while the sandbox starts without one.
    bool SettingsWritten() const { return QFileInfo::exists(QString::fromStdString(m_strIni)); }
    // The object name of the widget that has focus in the whole application, empty when none has.
    QString Focused() const {
        QWidget* focus = QApplication::focusWidget();
        return focus == nullptr ? QString() : focus->objectName();
    }

  private slots:
    // Any help window left over is deleted first, so onlyDoneCloses sees one only if its own key
    // opened it; delete on a null pointer does nothing.
    void init() {
        delete CHelpWindow::Instance();
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strIni = m_pSandbox->Ini();
        m_arrBoxes.clear();
        SetMessageBoxHook([this](const QString& text, EMessageIcon icon) {
            m_arrBoxes.append({text, icon});
        });
    }
    // The help window goes before the sandbox, in the same order as in init.
    void cleanup() {
        delete CHelpWindow::Instance();
        m_pSandbox.reset();
    }

    // The rows show the description trimmed and an entry without a bar with an empty filter.
    // Nothing starts selected, so all four moving buttons are off.
    void opensWithTheDocumentsListAndTheClassicFace() {
        auto doc = m_pSandbox->NewDoc();
        // Hand-edited entries: blanks before the bar, and no bar at all.
        doc->m_prefs.m_arrFilters = {"All Files|*.*", "Text \t |*.txt;*.doc", "Notes", "Bare|"};
        auto dialog = Open(*doc);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("File Filters"));
        QCOMPARE(Rows(*dialog),
                 (QStringList{"All Files\t*.*", "Text\t*.txt;*.doc", "Notes\t", "Bare\t"}));
        // A fresh dialog selects no line, which is why every moving button below is disabled.
        QCOMPARE(SelectedRow(*dialog), -1);
        QCOMPARE(MoveButtonsEnabled(*dialog), (QList<bool>{false, false, false, false}));
        QCOMPARE(Focused(), QStringLiteral("IDC_DESCRIPTION"));
        // Done is the default button, which is why Enter in the edits and the list counts as Done
        // in onlyDoneCloses.
        QVERIFY(Child<QPushButton>(*dialog, "IDC_FILTER_DONE")->isDefault());
        // Without the close button, the title bar gives no way out but Done.
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));

        const QList<QPair<const char*, QString>> buttons = {
            {"IDC_FILTER_UP", "&Up"},         {"IDC_FILTER_DOWN", "Do&wn"},
            {"IDC_FILTER_ADD", "&Add"},       {"IDC_FILTER_REPLACE", "Re&place"},
            {"IDC_FILTER_REMOVE", "&Remove"}, {"IDC_FILTER_DONE", "&Done"},
            {"IDC_FILTER_HELP", "&Help"}};
        for (const auto& [name, text] : buttons)
            QCOMPARE(Child<QPushButton>(*dialog, name)->text(), text);
        // Only labels with a buddy are collected, so the mnemonic of each label moves focus to its
        // edit.
        QMap<QString, QString> labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() != nullptr)
                labels.insert(label->buddy()->objectName(), label->text());
        QCOMPARE(labels, (QMap<QString, QString>{{"IDC_DESCRIPTION", "De&scription:"},
                                                 {"IDC_FILTER_PATTERN", "&Filter:"}}));
    }

    // "stored" is the entry as the document and the file keep it: the description trimmed at both
    // ends, the patterns split on blanks and semicolons and joined by single semicolons.
    void addAppendsTheTrimmedEntry_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks around, a blank and a semicolon between") << "  Text  "
                                                                        << " *.txt ; *.doc "
                                                                        << "Text|*.txt;*.doc";
        // A tab at the end of the description is trimmed, and one between patterns separates them
        // like a blank.
        QTest::newRow("tabs are blanks") << "C\t"
                                         << "*.c\t*.h"
                                         << "C|*.c;*.h";
        // Empty pieces between separators are dropped, so ";;*.c;; ;*.h;" keeps only *.c and *.h.
        QTest::newRow("separators around and doubled") << "C"
                                                       << ";;*.c;; ;*.h;"
                                                       << "C|*.c;*.h";
        QTest::newRow("blanks inside the description are kept") << "My   notes"
                                                                << "*.md"
                                                                << "My   notes|*.md";
        // Exactly at both limits: 30 d's, and "*." plus 58 x's makes 60.
        QTest::newRow("30 and 60 bytes") << QString(30, 'd') << "*." + QString(58, 'x')
                                         << QString(30, 'd') + "|*." + QString(58, 'x');
        // 1 + 28 + 1 is 30 before trimming and 28 after, within the limit either way.
        QTest::newRow("30 bytes with the blanks around it") << " " + QString(28, 'd') + " "
                                                            << "*.d" << QString(28, 'd') + "|*.d";
        // The limits count characters, as their messages say, not the bytes
        // the settings file stores them in.
        QTest::newRow("30 and 60 characters of two bytes")
            << QString(30, QChar(0xe9)) << "*." + QString(58, QChar(0xfc))
            << QString(30, QChar(0xe9)) + "|*." + QString(58, QChar(0xfc));
        // 15 characters of two bytes plus "a" is 31 bytes but 16 characters, so it passes a limit
        // of 30.
        QTest::newRow("16 characters in 31 bytes") << QString(15, QChar(0xe9)) + "a"
                                                   << "*.d" << QString(15, QChar(0xe9)) + "a|*.d";
        // Each of these characters is two QString units and four UTF-8 bytes, yet 30 of them pass,
        // so the count is of characters; the entry is 120 + 1 + 3 = 124 bytes.
        QTest::newRow("characters of four bytes count once")
            << QString::fromUtf8("\U0001F600").repeated(30) << "*.d"
            << QString::fromUtf8("\U0001F600").repeated(30) + "|*.d";
        // The blank after "*.jpg" splits the filter into two patterns; brackets, quotes and
        // backslashes are accepted as filter characters.
        QTest::newRow("names in UTF-8 and printable characters")
            << "Bilder äöü"
            << "Übersicht*.jpg [ab]~{x}@'`!#$%^&-_=+\\\""
            << "Bilder äöü|Übersicht*.jpg;[ab]~{x}@'`!#$%^&-_=+\\\"";
        // Add accepts an entry equal to one already in the list; it appears twice.
        QTest::newRow("an entry equal to an existing one") << "Text"
                                                           << "*.txt"
                                                           << "Text|*.txt";
    }
    // Row 0 is selected before Add, yet afterwards nothing is selected and the edits are empty.
    // The new entry lives only in the dialog until Done.
    void addAppendsTheTrimmedEntry() {
        QFETCH(QString, description);
        QFETCH(QString, pattern);
        QFETCH(QString, stored);
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc);
        ClickRow(*dialog, 0);
        Type(*dialog, description, pattern);
        Click(*dialog, "IDC_FILTER_ADD");
        QCOMPARE(m_arrBoxes, QList<SBox>());
        QCOMPARE(Rows(*dialog),
                 (QStringList{"All Files\t*.*", "Text\t*.txt",
                              stored.section('|', 0, 0) + '\t' + stored.section('|', 1)}));
        QCOMPARE(Edits(*dialog), (QStringList{"", ""}));
        QCOMPARE(SelectedRow(*dialog), -1);
        QCOMPARE(MoveButtonsEnabled(*dialog), (QList<bool>{false, false, false, false}));
        // Add alone writes nothing: neither the file nor the document changes before Done.
        QVERIFY(!SettingsWritten());
        QCOMPARE(doc->m_prefs.m_arrFilters, kDefaults);

        Click(*dialog, "IDC_FILTER_DONE");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        const CStringArray expected = {"All Files|*.*", "Text|*.txt", stored.toStdString()};
        QCOMPARE(doc->m_prefs.m_arrFilters, expected);
        // In quotes, so blanks at either end would survive.
        QVERIFY(ReadAll(m_strIni).contains("\r\nFilter3=\"" + stored.toUtf8() + "\"\r\n"));
        // A new document reads the file back to the same three entries.
        QCOMPARE(m_pSandbox->NewDoc()->m_prefs.m_arrFilters, expected);
    }

    // Each row gives the message and the widget that gets focus back; the checks run in order, the
    // description before the filter.
    void refusedEntriesChangeNothing_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString description = QStringLiteral("IDC_DESCRIPTION");
        const QString filter = QStringLiteral("IDC_FILTER_PATTERN");
        const QString tooLong = QStringLiteral("Filter Description must be 30 characters or less!");
        // 29 + 2 = 31 characters counted before trimming, so it is refused although the trimmed
        // text is only 29.
        QTest::newRow("31 bytes ending in blanks: counted before trimming")
            << QString(29, 'd') + "  "
            << "*.d" << tooLong << description;
        QTest::newRow("31 characters of two bytes")
            << QString(31, QChar(0xe9)) << "*.d" << tooLong << description;
        QTest::newRow("filter of 61 bytes")
            << "D"
            << "*." + QString(59, 'x') << "File Filter must be 60 characters or less!" << filter;
        // 2 + 59 characters is 61, refused by the character count although it is 179 bytes. The
        // next row, 30 and 60 such characters, passes both limits, but 90 + 1 + 176 = 267 bytes
        // with the bar is past 253.
        QTest::newRow("filter of 61 characters of three bytes")
            << "D"
            << "*." + QString(59, QChar(0x4e2d)) << "File Filter must be 60 characters or less!"
            << filter;
        // Within both limits but past what a settings value keeps: it would
        // read back cut.
        QTest::newRow("30 and 60 characters of three bytes")
            << QString(30, QChar(0x4e2d)) << "*." + QString(58, QChar(0x4e2d))
            << "Description and filter may NOT be longer than 253 bytes together: the settings "
               "file keeps no more."
            << filter;
        // With both fields too long, only the description's message appears.
        QTest::newRow("both too long: the description first")
            << QString(31, 'd') << QString(61, 'x') << tooLong << description;
        // Blanks only are trimmed to nothing and count as empty.
        QTest::newRow("description of blanks") << "   "
                                               << "*.c"
                                               << "Description may NOT be empty!" << description;
        QTest::newRow("both empty: the description first")
            << ""
            << ""
            << "Description may NOT be empty!" << description;
        // A tab in the filter is a blank, so this filter is empty too.
        QTest::newRow("filter of blanks and a tab") << "C"
                                                    << " \t "
                                                    << "Filter may NOT be empty!" << filter;
        // With all the separators dropped, no pattern is left.
        QTest::newRow("filter of separators only") << "C"
                                                   << ";; ;"
                                                   << "Filter may NOT be empty!" << filter;
        // This row and the next two show that a bar in the description is reported before any
        // problem in the filter, even an empty or invalid one.
        QTest::newRow("bar in the description")
            << "C|D"
            << "*.c"
            << "| is NOT a valid description character!" << description;
        QTest::newRow("bar in the description before a filter of separators")
            << "C|D"
            << ";"
            << "| is NOT a valid description character!" << description;
        QTest::newRow("bar in the description before a bad filter")
            << "C|D"
            << "a,b"
            << "| is NOT a valid description character!" << description;
        // Control characters are named in the message by their escaped form, such as \x1b and \t.
        QTest::newRow("escape character in the description")
            << "C\x1b"
            << "*.c"
            << "\\x1b is NOT a valid description character!" << description;
        // Inside the description a tab is refused, although at either end it is trimmed (the "tabs
        // are blanks" row).
        QTest::newRow("tab inside the description")
            << "C\tD"
            << "*.c"
            << "\\t is NOT a valid description character!" << description;
        // The comma alone is shown in quotes in its message; the other characters stand bare.
        QTest::newRow("comma") << "C"
                               << "*.c,*.h"
                               << "\",\" is NOT a valid file filter character!" << filter;
        QTest::newRow("slash") << "C"
                               << "a/b"
                               << "/ is NOT a valid file filter character!" << filter;
        QTest::newRow("bar") << "C"
                             << "*.c|*.h"
                             << "| is NOT a valid file filter character!" << filter;
        // Patterns are checked left to right, so "a/b" is reported before "c,d".
        QTest::newRow("first bad character of the first bad pattern")
            << "C"
            << "*.c;a/b;c,d"
            << "/ is NOT a valid file filter character!" << filter;
        QTest::newRow("control character")
            << "C"
            << "*.c\x01"
            << "\\x01 is NOT a valid file filter character!" << filter;
        QTest::newRow("DEL") << "C"
                             << "*.c\x7f"
                             << "\\x7f is NOT a valid file filter character!" << filter;
    }
    // Each row runs twice, as Add with nothing selected and as Replace with row 1 selected. A
    // refusal shows one stop box, keeps the edits and the selection, moves focus to the field at
    // fault, and changes neither the list, the document nor the file.
    void refusedEntriesChangeNothing() {
        QFETCH(QString, description);
        QFETCH(QString, pattern);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        for (const char* button : {"IDC_FILTER_ADD", "IDC_FILTER_REPLACE"}) {
            m_arrBoxes.clear();
            auto doc = m_pSandbox->NewDoc();
            auto dialog = Open(*doc);
            // Replace needs a selected line, so only that pass clicks row 1 first.
            const bool bReplace = QByteArray(button) == "IDC_FILTER_REPLACE";
            if (bReplace)
                ClickRow(*dialog, 1);
            Type(*dialog, description, pattern);
            Click(*dialog, button);
            QCOMPARE(m_arrBoxes, (QList<SBox>{{message, EMessageIcon::Stop}}));
            QCOMPARE(Edits(*dialog), (QStringList{description, pattern}));
            QCOMPARE(Focused(), focus);
            QCOMPARE(Rows(*dialog), (QStringList{"All Files\t*.*", "Text\t*.txt"}));
            QCOMPARE(SelectedRow(*dialog), bReplace ? 1 : -1);
            QVERIFY(!SettingsWritten());
            QCOMPARE(doc->m_prefs.m_arrFilters, kDefaults);
        }
    }

    // The double-click throws away the half-typed text and loads the line's own fields.
    void doubleClickLoadsALineForReplace() {
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_arrFilters = {"All Files|*.*", "Text|*.txt", "C|*.c;*.h"};
        auto dialog = Open(*doc);
        Type(*dialog, "half typed", "*.x");
        DoubleClickRow(*dialog, 1);
        QCOMPARE(Edits(*dialog), (QStringList{"Text", "*.txt"}));
        QCOMPARE(SelectedRow(*dialog), 1);
        QVERIFY(Child<QPushButton>(*dialog, "IDC_FILTER_REPLACE")->isEnabled());

        // The blank splits the filter, so the line becomes "*.txt;*.md".
        Child<QLineEdit>(*dialog, "IDC_FILTER_PATTERN")->setText("*.txt *.md");
        // After Replace the edits are empty and no line is selected, the same as after Add.
        Click(*dialog, "IDC_FILTER_REPLACE");
        QCOMPARE(m_arrBoxes, QList<SBox>());
        QCOMPARE(Rows(*dialog), (QStringList{"All Files\t*.*", "Text\t*.txt;*.md", "C\t*.c;*.h"}));
        QCOMPARE(Edits(*dialog), (QStringList{"", ""}));
        QCOMPARE(SelectedRow(*dialog), -1);
        QCOMPARE(MoveButtonsEnabled(*dialog), (QList<bool>{false, false, false, false}));
        QVERIFY(!SettingsWritten());
    }

    // Up is off on the first line and Down on the last; Replace and Remove need only a selection.
    void buttonsFollowTheSelection_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<bool>>("enabled"); // Up, Down, Replace, Remove
        QTest::newRow("first line") << 0 << QList<bool>{false, true, true, true};
        QTest::newRow("middle line") << 1 << QList<bool>{true, true, true, true};
        QTest::newRow("last line") << 2 << QList<bool>{true, false, true, true};
    }
    void buttonsFollowTheSelection() {
        QFETCH(int, row);
        QFETCH(QList<bool>, enabled);
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_arrFilters = {"A|*.a", "B|*.b", "C|*.c"};
        auto dialog = Open(*doc);
        ClickRow(*dialog, row);
        QCOMPARE(SelectedRow(*dialog), row);
        QCOMPARE(MoveButtonsEnabled(*dialog), enabled);
        // A disabled button takes no click.
        for (const char* button : {"IDC_FILTER_UP", "IDC_FILTER_DOWN"}) {
            // Only disabled buttons are clicked here; clicking an enabled one would move the line.
            if (Child<QPushButton>(*dialog, button)->isEnabled())
                continue;
            Click(*dialog, button);
            QCOMPARE(Rows(*dialog), (QStringList{"A\t*.a", "B\t*.b", "C\t*.c"}));
            QCOMPARE(SelectedRow(*dialog), row);
        }
    }

    // Up and Down take the selection along with the line, and a line already at the top is stopped
    // there by its disabled Up button.
    void upDownAndRemoveKeepTheListInOrder() {
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_arrFilters = {"A|*.a", "B|*.b", "C|*.c"};
        auto dialog = Open(*doc);
        ClickRow(*dialog, 2);
        Click(*dialog, "IDC_FILTER_UP");
        QCOMPARE(Rows(*dialog), (QStringList{"A\t*.a", "C\t*.c", "B\t*.b"}));
        // The selection follows C from row 2 to row 1.
        QCOMPARE(SelectedRow(*dialog), 1);
        Click(*dialog, "IDC_FILTER_UP");
        QCOMPARE(Rows(*dialog), (QStringList{"C\t*.c", "A\t*.a", "B\t*.b"}));
        QCOMPARE(SelectedRow(*dialog), 0);
        QCOMPARE(MoveButtonsEnabled(*dialog), (QList<bool>{false, true, true, true}));
        Click(*dialog, "IDC_FILTER_DOWN");
        Click(*dialog, "IDC_FILTER_DOWN");
        QCOMPARE(Rows(*dialog), (QStringList{"A\t*.a", "B\t*.b", "C\t*.c"}));
        QCOMPARE(SelectedRow(*dialog), 2);
        QCOMPARE(MoveButtonsEnabled(*dialog), (QList<bool>{true, false, true, true}));

        // Remove clears the selection, so every moving button is off again.
        ClickRow(*dialog, 1);
        Click(*dialog, "IDC_FILTER_REMOVE");
        QCOMPARE(Rows(*dialog), (QStringList{"A\t*.a", "C\t*.c"}));
        QCOMPARE(SelectedRow(*dialog), -1);
        QCOMPARE(MoveButtonsEnabled(*dialog), (QList<bool>{false, false, false, false}));
        QVERIFY(!SettingsWritten());
        // The moves and the removal stay in the dialog; the document still holds its three
        // entries.
        QCOMPARE(doc->m_prefs.m_arrFilters, (CStringArray{"A|*.a", "B|*.b", "C|*.c"}));
    }

    // The rows are indexes in the list as it stands at each click: {3, 1} removes D and then B,
    // and five clicks on row 0 empty the list.
    void doneWritesTheListAndDeletesTheRest_data() {
        QTest::addColumn<QList<int>>("removed"); // rows clicked and removed, in order
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("two of five removed")
            << QList<int>{3, 1} << QStringList{"A|*.a", "C|*.c", "E|*.e"};
        QTest::newRow("none removed")
            << QList<int>{} << QStringList{"A|*.a", "B|*.b", "C|*.c", "D|*.d", "E|*.e"};
        QTest::newRow("all removed") << QList<int>{0, 0, 0, 0, 0} << QStringList{};
    }
    // The file is prewritten with other sections around the filters, which Done has to leave
    // alone.
    void doneWritesTheListAndDeletesTheRest() {
        QFETCH(QList<int>, removed);
        QFETCH(QStringList, kept);
        // A stale key past a gap, which no document reads, goes as well.
        WriteTestFile(
            QString::fromStdString(m_strIni),
            "[Preferences]\r\nLastFilter=*.c\r\n"
            "[File Filters]\r\nFilter1=\"A|*.a\"\r\nFilter2=\"B|*.b\"\r\nFilter3=\"C|*.c\"\r\n"
            "Filter4=\"D|*.d\"\r\nFilter5=\"E|*.e\"\r\nFilter7=\"G|*.g\"\r\n"
            "[Recent Search Strings]\r\nSearchStr1=\"needle\"\r\n");
        auto doc = m_pSandbox->NewDoc();
        // Filter7 is not read because Filter6 is missing, so reading stops at the first absent
        // key.
        QCOMPARE(doc->m_prefs.m_arrFilters.size(), std::size_t(5));
        auto dialog = Open(*doc);
        for (int row : removed) {
            ClickRow(*dialog, row);
            Click(*dialog, "IDC_FILTER_REMOVE");
        }
        Click(*dialog, "IDC_FILTER_DONE");
        QCOMPARE(m_arrBoxes, QList<SBox>());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(doc->m_prefs.m_arrFilters, ToStrings(kept));

        const QByteArray file = ReadAll(m_strIni);
        // Every key from one past the kept count up to kMaxFileFilters must be gone, Filter7
        // included.
        for (int i = 1; i <= kMaxFileFilters; ++i) {
            const QByteArray key = "Filter" + QByteArray::number(i) + "=";
            if (i <= kept.size())
                QVERIFY(file.contains("\r\n" + key + '"' + kept[i - 1].toUtf8() + "\"\r\n"));
            else
                QVERIFY2(!file.contains(key), key.constData());
        }
        // The other sections and keys survive the rewrite of the filter section.
        QVERIFY(file.contains("\r\nLastFilter=*.c\r\n"));
        QVERIFY(file.contains("\r\nSearchStr1=\"needle\"\r\n"));
        // With no entry left, a new document falls back to the two defaults.
        QCOMPARE(m_pSandbox->NewDoc()->m_prefs.m_arrFilters,
                 kept.isEmpty() ? kDefaults : ToStrings(kept));
    }

    // Entries of a hand-edited file that the dialog would not accept, and
    // bytes that are not text in the locale, go back as they were read.
    void doneWritesBackEntriesAsTheyWereRead() {
        // Filter1 has no bar, Filter2 has a byte that is not text in the locale and blanks before
        // its bar, and Filter3 has leading blanks and a comma that Add would refuse.
        WriteTestFile(QString::fromStdString(m_strIni),
                      "[File Filters]\r\nFilter1=\"Notes\"\r\nFilter2=\"Caf\xe9  |*.txt\"\r\n"
                      "Filter3=\"  lead|*.c , *.h\"\r\n");
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc);
        // The third row keeps its leading blanks and the comma, unlike an entry made through Add.
        QCOMPARE(Rows(*dialog).at(0), QStringLiteral("Notes\t"));
        QCOMPARE(Rows(*dialog).at(2), QStringLiteral("  lead\t*.c , *.h"));
        ClickRow(*dialog, 0);
        // Down moves "Notes" from the first row to the second.
        Click(*dialog, "IDC_FILTER_DOWN");
        Click(*dialog, "IDC_FILTER_DONE");
        QCOMPARE(m_arrBoxes, QList<SBox>());
        // Done stores the second entry without the blanks before its bar, but keeps its byte and
        // the third entry's leading blanks and comma.
        const CStringArray expected = {"Caf\xe9|*.txt", "Notes", "  lead|*.c , *.h"};
        QCOMPARE(doc->m_prefs.m_arrFilters, expected);
        QCOMPARE(m_pSandbox->NewDoc()->m_prefs.m_arrFilters, expected);
    }

    // Three ways to make the write fail; each gives its own reason in the message.
    void aFailedWriteKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder on the path is a file") << "file on the path"
                                                        << "the file cannot be read";
        QTest::newRow("the settings file is a folder") << "folder"
                                                       << "the file cannot be read";
        QTest::newRow("the settings file is larger than 1 MiB") << "large"
                                                                << "the file is larger than 1 MiB";
    }
    void aFailedWriteKeepsTheDialogOpen() {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        const QString folder = m_pSandbox->Path() + "/blocked";
        const QString ini = folder + "/lorvane.ini";
        // A file where the folder should be, a folder where the file should be, or a file one byte
        // past kProfileFileMax.
        if (blocker == "file on the path")
            WriteTestFile(folder, "not a folder");
        else if (blocker == "folder")
            QVERIFY(QDir().mkpath(ini));
        else
            WriteTestFile(ini, QByteArray(kProfileFileMax + 1, ';'));
        auto doc = m_pSandbox->NewDoc();
        // The dialog writes to the blocked path, not to the sandbox's settings file.
        auto dialog = Open(*doc, ini.toStdString());
        // Adds C and removes "All Files", so a failed Done has edits it must not lose.
        Type(*dialog, "C", "*.c");
        Click(*dialog, "IDC_FILTER_ADD");
        ClickRow(*dialog, 0);
        Click(*dialog, "IDC_FILTER_REMOVE");
        Click(*dialog, "IDC_FILTER_DONE");
        const QString message = "The file filters were NOT saved: the settings file " + ini +
                                " could not be written (" + reason + ").";
        // The message names the settings file's path and the reason the write failed.
        QCOMPARE(m_arrBoxes, (QList<SBox>{{message, EMessageIcon::Stop}}));
        // After the failed write the dialog stays open with the edited list, and the document
        // keeps the defaults.
        QVERIFY(dialog->isVisible());
        QCOMPARE(Rows(*dialog), (QStringList{"Text\t*.txt", "C\t*.c"}));
        QCOMPARE(doc->m_prefs.m_arrFilters, kDefaults);

        // Once the cause is gone, Done stores the same list.
        if (blocker == "file on the path")
            QVERIFY(QFile::remove(folder));
        else if (blocker == "folder")
            QVERIFY(QDir().rmdir(ini));
        else
            QVERIFY(QFile::resize(ini, 0));
        Click(*dialog, "IDC_FILTER_DONE");
        // The second Done raises no further box.
        QCOMPARE(m_arrBoxes.size(), 1);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const CStringArray expected = {"Text|*.txt", "C|*.c"};
        QCOMPARE(doc->m_prefs.m_arrFilters, expected);
        // A fresh document on the blocked path reads what the second Done wrote, since it is not
        // the sandbox's file.
        CLorvaneDoc fresh;
        fresh.OnNewDocument(ini.toStdString(), m_pSandbox->Path().toStdString());
        QCOMPARE(fresh.m_prefs.m_arrFilters, expected);
    }

    // "open" means nothing happens, "done" closes and writes, "add" adds the typed entry, and
    // "help" opens the help window.
    void onlyDoneCloses_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Escape in the description")
            << "IDC_DESCRIPTION" << int(Qt::Key_Escape) << "open";
        QTest::newRow("Escape on Done") << "IDC_FILTER_DONE" << int(Qt::Key_Escape) << "open";
        QTest::newRow("Enter in the description")
            << "IDC_DESCRIPTION" << int(Qt::Key_Return) << "done";
        QTest::newRow("keypad Enter in the filter")
            << "IDC_FILTER_PATTERN" << int(Qt::Key_Enter) << "done";
        QTest::newRow("Enter in the list") << "IDC_FILTER_LIST" << int(Qt::Key_Return) << "done";
        QTest::newRow("Enter on Done") << "IDC_FILTER_DONE" << int(Qt::Key_Return) << "done";
        QTest::newRow("Enter on Add") << "IDC_FILTER_ADD" << int(Qt::Key_Return) << "add";
        QTest::newRow("Enter on Help") << "IDC_FILTER_HELP" << int(Qt::Key_Return) << "help";
    }
    void onlyDoneCloses() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc);
        Type(*dialog, "Markdown", "*.md");
        QWidget* focused = Child<QWidget>(*dialog, focus.toLatin1().constData());
        focused->setFocus(Qt::TabFocusReason);
        QVERIFY(focused->hasFocus());
        // The key goes to the window, and Qt hands it to the focused widget; Enter on a focused
        // button presses that button instead of the default Done.
        QTest::keyClick(dialog->windowHandle(), Qt::Key(key));

        // Only "done" closes, accepts and writes the file; Escape leaves the dialog open and its
        // result Rejected.
        QCOMPARE(dialog->isVisible(), outcome != "done");
        QCOMPARE(dialog->result(), int(outcome == "done" ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(SettingsWritten(), outcome == "done");
        // Done stores the list, not what the edits hold.
        QCOMPARE(doc->m_prefs.m_arrFilters, kDefaults);
        // Only Enter on Add makes a third row from "Markdown" and "*.md".
        QCOMPARE(Rows(*dialog).size(), outcome == "add" ? 3 : 2);
        // The help window must exist and be visible only when Help was pressed, and then on the
        // File Filters topic.
        QCOMPARE(CHelpWindow::Instance() != nullptr && CHelpWindow::Instance()->isVisible(),
                 outcome == "help");
        if (outcome == "help")
            QCOMPARE(CHelpWindow::Instance()->Topic(), IDH_FILE_FILTERS);
        QCOMPARE(m_arrBoxes, QList<SBox>());
    }

    // close() returns false when the dialog turns the request down, and nothing is written.
    void aCloseRequestIsRefused() {
        auto doc = m_pSandbox->NewDoc();
        auto dialog = Open(*doc);
        QVERIFY(!dialog->close());
        QVERIFY(dialog->isVisible());
        QVERIFY(!SettingsWritten());
    }

    // Entries past the hundredth would be written but never read again.
    void addStopsAtTheHundredthEntry() {
        // The list is filled to exactly kMaxFileFilters entries, F1 to F100.
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_arrFilters.clear();
        for (int i = 1; i <= kMaxFileFilters; ++i)
            doc->m_prefs.m_arrFilters.push_back("F" + std::to_string(i) + "|*." +
                                                std::to_string(i));
        auto dialog = Open(*doc);
        Type(*dialog, "More", "*.more");
        Click(*dialog, "IDC_FILTER_ADD");
        // The refused Add keeps "More" and "*.more" in the edits for the Replace below.
        QCOMPARE(m_arrBoxes, (QList<SBox>{{"No more than 100 file filters may be defined!",
                                           EMessageIcon::Stop}}));
        QCOMPARE(Edits(*dialog), (QStringList{"More", "*.more"}));
        QCOMPARE(Rows(*dialog).size(), kMaxFileFilters);

        // Replace still works, and Add after a Remove.
        auto* list = Child<QTreeWidget>(*dialog, "IDC_FILTER_LIST");
        // The last row is selected through setCurrentItem, since it may be scrolled out of view
        // for ClickRow.
        list->setCurrentItem(list->topLevelItem(kMaxFileFilters - 1));
        // Replace puts the kept "More|*.more" over F100; removing F1 leaves 99, and Add then makes
        // "Last" the hundredth.
        Click(*dialog, "IDC_FILTER_REPLACE");
        list->setCurrentItem(list->topLevelItem(0));
        Click(*dialog, "IDC_FILTER_REMOVE");
        Type(*dialog, "Last", "*.last");
        Click(*dialog, "IDC_FILTER_ADD");
        // Add after the Remove raises no second box.
        QCOMPARE(m_arrBoxes.size(), 1);
        Click(*dialog, "IDC_FILTER_DONE");
        QCOMPARE(doc->m_prefs.m_arrFilters.size(), std::size_t(kMaxFileFilters));
        // F1 was removed, More now sits second to last, and Last is the final entry, 100 in all.
        QCOMPARE(doc->m_prefs.m_arrFilters.front(), std::string("F2|*.2"));
        QCOMPARE(doc->m_prefs.m_arrFilters[kMaxFileFilters - 2], std::string("More|*.more"));
        QCOMPARE(doc->m_prefs.m_arrFilters.back(), std::string("Last|*.last"));
        QCOMPARE(m_pSandbox->NewDoc()->m_prefs.m_arrFilters, doc->m_prefs.m_arrFilters);
    }

    // Runs through the main frame's menu action; the hook fills the dialog, presses Add and Done,
    // and returns the dialog's result as its answer.
    void theOptionsCommandEditsTheActiveDocument() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        bool bShown = false;
        SetDialogHook([&](QDialog& dialog) {
            if (qobject_cast<CFileFiltersDlg*>(&dialog) == nullptr)
                return int(QDialog::Rejected);
            bShown = true;
            Type(dialog, "Logs", "*.log");
            Child<QPushButton>(dialog, "IDC_FILTER_ADD")->click();
            Child<QPushButton>(dialog, "IDC_FILTER_DONE")->click();
            return dialog.result();
        });
        // The command edits the active document, so there must be an active view.
        QVERIFY(frame->ActiveView() != nullptr);
        frame->Action(ID_FILE_FILTERS)->trigger();
        QVERIFY(bShown);
        const CStringArray expected = {"All Files|*.*", "Text|*.txt", "Logs|*.log"};
        QCOMPARE(frame->Docs().Document(0)->Doc().m_prefs.m_arrFilters, expected);
        // A new window reads the file that Done wrote, so it starts with "Logs" as well.
        frame->Action(ID_FILE_NEW)->trigger();
        QCOMPARE(frame->Docs().Count(), 2);
        QCOMPARE(frame->Docs().Document(1)->Doc().m_prefs.m_arrFilters, expected);
    }
};

// Registers the class with the UI test runner.
REGISTER_UI_TEST(CFileFiltersTest);

#include "FileFiltersTest.moc"
