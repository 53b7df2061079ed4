// Alt+letter in the dialogs: a letter that no enabled button or label
// answers (a disabled button's mnemonic, a letter without one) typed itself
// into the focused field. It never types into any field of any dialog; the
// mnemonics that answer still work.
#include "UiTests.h"

#include "ui/FileFiltersDlg.h"
#include "ui/GoToPageDlg.h"
#include "ui/PreferencesDlg.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/SelectFilesDlg.h"
#include "ui/StartDirFilterDlg.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace {

// The letter a text marks as its mnemonic ("&Begin" -> 'b'), or 0.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i; // "&&" is a shown "&"
    }
    return QChar();
}

// The widgets of `dialog` that answer Alt+`letter`: buttons, labels and tab
// bars whose text marks it.
QList<QWidget*> Answering(QDialog& dialog, QChar letter) {
    QList<QWidget*> widgets;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (Mnemonic(button->text()) == letter)
            widgets.append(button);
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (Mnemonic(label->text()) == letter)
            widgets.append(label);
    }
    for (QTabBar* tabs : dialog.findChildren<QTabBar*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (Mnemonic(tabs->tabText(i)) == letter)
                widgets.append(tabs);
        }
    }
    return widgets;
}

// The fields of `dialog` a user can type into, as the user meets them (an
// editable combo box or a spin box, not the line edit inside it).
QList<QWidget*> TextFields(QDialog& dialog) {
    QList<QWidget*> fields;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        bool bField = false;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            bField = !edit->isReadOnly() && qobject_cast<QComboBox*>(edit->parent()) == nullptr &&
                     qobject_cast<QAbstractSpinBox*>(edit->parent()) == nullptr;
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            bField = combo->isEditable();
        else if (qobject_cast<QAbstractSpinBox*>(widget) != nullptr)
            bField = true;
        else if (auto* text = qobject_cast<QTextEdit*>(widget))
            bField = !text->isReadOnly();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            bField = !plain->isReadOnly();
        if (bField)
            fields.append(widget);
    }
    return fields;
}

// Types `text` through `window`, as the window system delivers keys.
void Type(QWindow* window, const char* text) {
    for (const char* p = text; *p != '\0'; ++p)
        QTest::keyClick(window, *p);
}

QString FieldText(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        return spin->text();
    if (auto* text = qobject_cast<QTextEdit*>(field))
        return text->toPlainText();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

} // namespace

class CAltLetterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::string m_strIni;

    // Runs `dialog` through RunDialog, as the program runs every dialog,
    // and calls `drive` while it is shown and active.
    void Drive(QDialog& dialog, const std::function<void()>& drive) {
        bool bDriven = false;
        SetDialogHook([&](QDialog& shown) {
            if (&shown != &dialog)
                return int(QDialog::Rejected);
            shown.show();
            if (!QTest::qWaitForWindowActive(&shown))
                qFatal("the dialog %s is not active", qPrintable(shown.objectName()));
            drive();
            bDriven = true;
            shown.hide();
            return int(QDialog::Rejected);
        });
        RunDialog(dialog);
        QVERIFY(bDriven);
    }

    // A dialog of the tables below with what it needs: a document, a shown
    // owner window and a printer.
    struct SOwnedDialog {
        std::unique_ptr<CLorvaneDoc> pDoc;
        QWidget owner;
        QPrinter printer;
        std::unique_ptr<QDialog> pDialog;
    };
    std::unique_ptr<SOwnedDialog> MakeOwnedDialog(const QString& name) {
        auto made = std::make_unique<SOwnedDialog>();
        made->pDoc = m_pSandbox->NewDoc();
        made->owner.show();
        made->pDialog = MakeDialog(name, *made->pDoc, made->owner, made->printer);
        return made;
    }

    // The dialog named `name` in the tables below, owned by `owner`.
    std::unique_ptr<QDialog> MakeDialog(const QString& name, CLorvaneDoc& doc, QWidget& owner,
                                        QPrinter& printer) {
        if (name == "search criteria")
            return std::make_unique<CSearchCriteriaDlg>(doc, m_strIni, &owner);
        if (name == "start directory")
            return std::make_unique<CStartDirFilterDlg>(StartChoice(doc), m_strIni, &owner);
        if (name == "preferences")
            return std::make_unique<CPreferencesDlg>(doc, m_strIni, &owner);
        if (name == "file filters")
            return std::make_unique<CFileFiltersDlg>(doc, m_strIni, &owner);
        if (name == "go to display page")
            return std::make_unique<CGoToPageDlg>(1, &owner);
        if (name == "select files")
            return std::make_unique<CSelectFilesDlg>(doc, &owner);
        if (name == "print dialog")
            return std::make_unique<QPrintDialog>(&printer, &owner);
        auto files =
            std::make_unique<QFileDialog>(&owner, QStringLiteral("Open"), m_pSandbox->Path());
        files->setOption(QFileDialog::DontUseNativeDialog);
        return files;
    }

  private slots:
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strIni = m_pSandbox->Ini();
    }
    void cleanup() { m_pSandbox.reset(); }

    // Every text field of each dialog, every letter from a to z: with the
    // letter's buttons and labels disabled (or with none), Alt+letter
    // leaves the field as it was.
    void altLetterNeverTypesIntoAField_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* name :
             {"search criteria", "start directory", "preferences", "file filters",
              "go to display page", "select files", "file dialog", "print dialog"})
            QTest::newRow(name) << name;
    }
    void altLetterNeverTypesIntoAField() {
        QFETCH(QString, dialog);
        const auto made = MakeOwnedDialog(dialog);
        QDialog* shown = made->pDialog.get();
        int nFields = 0;
        Drive(*shown, [&] {
            const QList<QWidget*> fields = TextFields(*shown);
            nFields = static_cast<int>(fields.size());
            for (QWidget* field : fields) {
                field->setFocus(Qt::TabFocusReason);
                QVERIFY2(field->hasFocus(), qPrintable(field->objectName()));
                const QString before = FieldText(field);
                for (char letter = 'a'; letter <= 'z'; ++letter) {
                    QList<QWidget*> disabled;
                    for (QWidget* widget : Answering(*shown, QLatin1Char(letter))) {
                        if (widget->isEnabled()) {
                            widget->setEnabled(false);
                            disabled.append(widget);
                        }
                    }
                    QTest::keyClick(shown->windowHandle(), Qt::Key(Qt::Key_A + (letter - 'a')),
                                    Qt::AltModifier);
                    for (QWidget* widget : disabled)
                        widget->setEnabled(true);
                    QVERIFY2(
                        FieldText(field) == before,
                        qPrintable(QStringLiteral("Alt+%1 in %2 %3: \"%4\" became \"%5\"")
                                       .arg(QLatin1Char(letter))
                                       .arg(QString::fromLatin1(field->metaObject()->className()))
                                       .arg(field->objectName(), before, FieldText(field))));
                    QVERIFY(shown->isVisible());
                }
            }
        });
        QVERIFY2(nFields > 0, "no field to type into");
    }

    // Two controls of one dialog with the same letter make Alt+letter only
    // move the focus between them instead of doing either's work: every
    // letter shown in a dialog of the program's own is answered by one
    // control. (The Select Files dialog gives each of its two lists a
    // "&Clear" of its own by design; it is not in this table.)
    void everyMnemonicOfADialogIsItsOwn_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* name : {"search criteria", "start directory", "preferences",
                                 "file filters", "go to display page"})
            QTest::newRow(name) << name;
    }
    void everyMnemonicOfADialogIsItsOwn() {
        QFETCH(QString, dialog);
        const auto made = MakeOwnedDialog(dialog);
        QDialog* shown = made->pDialog.get();
        Drive(*shown, [&] {
            for (char letter = 'a'; letter <= 'z'; ++letter) {
                QStringList visible;
                for (QWidget* widget : Answering(*shown, QLatin1Char(letter))) {
                    if (widget->isVisible())
                        visible.append(widget->objectName().isEmpty()
                                           ? QString::fromLatin1(widget->metaObject()->className())
                                           : widget->objectName());
                }
                QVERIFY2(visible.size() <= 1,
                         qPrintable(QStringLiteral("Alt+%1: %2")
                                        .arg(QLatin1Char(letter))
                                        .arg(visible.join(QStringLiteral(", ")))));
            }
        });
    }

    // What a user met: "abc" then Alt+B (Begin disabled while no file is
    // chosen) and Alt+G became "abcbg"; "~/src" then Alt+Q and Alt+Z became
    // "~/srcqz". The letters that answer still do their work.
    void altLettersInTheSearchDialogs() {
        auto doc = m_pSandbox->NewDoc();
        doc->m_prefs.m_bSelectFiles = true; // "Via File Dialog": Begin waits for files
        QWidget owner;
        owner.show();
        CSearchCriteriaDlg criteria(*doc, m_strIni, &owner);
        Drive(criteria, [&] {
            auto* find = Child<QComboBox>(criteria, "IDC_FIND_STRING");
            QVERIFY(!Child<QPushButton>(criteria, "IDC_BEGIN")->isEnabled());
            find->setFocus(Qt::TabFocusReason);
            QWindow* window = criteria.windowHandle();
            Type(window, "abc");
            QTest::keyClick(window, Qt::Key_B, Qt::AltModifier);
            QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
            QCOMPARE(find->currentText(), QStringLiteral("abc"));
            QTest::keyClick(window, Qt::Key_M, Qt::AltModifier); // "&Match Case"
            QTRY_VERIFY(
                Child<QCheckBox>(criteria, "IDC_MATCH_CASE")->isChecked()); // a click shown first
            QCOMPARE(find->currentText(), QStringLiteral("abc"));
            QVERIFY(criteria.isVisible());
        });

        CStartDirFilterDlg start(StartChoice(*doc), m_strIni, &owner);
        Drive(start, [&] {
            auto* dir = Child<QLineEdit>(start, "IDC_START_DIR");
            dir->clear();
            dir->setFocus(Qt::TabFocusReason);
            QWindow* window = start.windowHandle();
            Type(window, "~/src");
            QTest::keyClick(window, Qt::Key_Q, Qt::AltModifier);
            QTest::keyClick(window, Qt::Key_Z, Qt::AltModifier);
            QCOMPARE(dir->text(), QStringLiteral("~/src"));
            QTest::keyClick(window, Qt::Key_F, Qt::AltModifier); // "&File Filter:"
            QVERIFY(Child<QComboBox>(start, "IDC_FILTER")->hasFocus());
            QCOMPARE(dir->text(), QStringLiteral("~/src"));
            // "E&xclude:" takes the focus to the exclusions; "Skip files
            // &Git ignores" and "Search h&idden folders" tick their boxes.
            QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
            auto* exclude = Child<QComboBox>(start, "IDC_EXCLUDE");
            QVERIFY(exclude->hasFocus());
            Type(window, "build/");
            QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
            QTRY_VERIFY(Child<QCheckBox>(start, "IDC_GIT_IGNORE")->isChecked());
            QTest::keyClick(window, Qt::Key_I, Qt::AltModifier);
            QTRY_VERIFY(Child<QCheckBox>(start, "IDC_HIDDEN")->isChecked());
            QCOMPARE(exclude->currentText(), QStringLiteral("build/"));
            QCOMPARE(Child<QComboBox>(start, "IDC_FILTER")->currentText(), QStringLiteral("*.*"));
        });
    }
};

REGISTER_UI_TEST(CAltLetterTest);

#include "AltLetterTest.moc"
