// The focus after a dialog, a message box or the help window closes. Without
// a window manager nobody gave it back: no window was active, and Ctrl+N or
// Ctrl+S did nothing until a click. It goes back to the window that opened
// the box.
#include "UiTests.h"

#include "res/resource.h"
#include "ui/AboutDlg.h"
#include "ui/DocManager.h"
#include "ui/GoToPageDlg.h"
#include "ui/HelpWindow.h"
#include "ui/LorvaneApp.h"
#include "ui/MainFrame.h"
#include "ui/PreferencesDlg.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// The dialog or message box shown on top, if any.
QWidget* ShownBox() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QDialog*>(widget) != nullptr)
            return widget;
    }
    return nullptr;
}

// Closes the box on top with `key`, pressed through its window as a user
// would, once it is shown and active.
void CloseShownBoxWith(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* box = nullptr;
    if (!QTest::qWaitFor([&] { return (box = ShownBox()) != nullptr && box->isActiveWindow(); }))
        qFatal("no box shown");
    QTest::keyClick(box->windowHandle(), key, modifiers);
}

} // namespace

class CFocusReturnTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::unique_ptr<CLorvaneApp> m_pApp;

  private slots:
    // The program with one window whose criteria dialog was cancelled.
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_pApp = std::make_unique<CLorvaneApp>();
        QVERIFY(m_pApp->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowActive(m_pApp->MainFrame()));
        QCOMPARE(m_pApp->MainFrame()->Docs().Count(), 1);
    }
    void cleanup() {
        delete CHelpWindow::Instance();
        m_pApp.reset();
        m_pSandbox.reset();
    }

    void focusGoesBackToTheWindowThatOpenedTheBox_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("a dialog (Preferences), Cancel") << "preferences";
        QTest::newRow("a dialog (Go To Display Page), Enter") << "go to page";
        QTest::newRow("a message box") << "message box";
        QTest::newRow("the About box") << "about";
        QTest::newRow("a message box of a dialog") << "message box of a dialog";
        QTest::newRow("the help window, Escape") << "help";
    }
    void focusGoesBackToTheWindowThatOpenedTheBox() {
        QFETCH(QString, box);
        CMainFrame* frame = m_pApp->MainFrame();
        // Real dialogs and boxes from here on, closed by their keys.
        SetMessageBoxHook(nullptr);
        SetDialogHook([](QDialog& dialog) { return dialog.exec(); });
        if (box == "preferences") {
            QTimer::singleShot(0, [] { CloseShownBoxWith(Qt::Key_C, Qt::AltModifier); });
            frame->Action(IDC_PREFERENCES)->trigger();
        } else if (box == "go to page") {
            CGoToPageDlg dialog(1, frame);
            QTimer::singleShot(0, [] { CloseShownBoxWith(Qt::Key_Return); });
            QCOMPARE(RunDialog(dialog), int(QDialog::Accepted));
        } else if (box == "message box") {
            QTimer::singleShot(0, [] { CloseShownBoxWith(Qt::Key_Return); });
            ShowMessageBox(frame, QStringLiteral("Memory Limit Reached!"));
        } else if (box == "about") {
            SetDialogHook(nullptr); // shown as the program shows it
            QTimer::singleShot(0, [] { CloseShownBoxWith(Qt::Key_Return); });
            frame->Action(ID_APP_ABOUT)->trigger();
        } else if (box == "help") {
            frame->Action(ID_HELP_CONTENTS)->trigger();
            CHelpWindow* help = CHelpWindow::Instance();
            QTRY_VERIFY(help->isActiveWindow());
            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
            QVERIFY(!help->isVisible());
        } else {
            // A bad tab value in Preferences: the box goes back to the dialog,
            // the dialog to the main window.
            QWidget* dialogWindow = nullptr;
            bool bBackToDialog = false;
            QTimer::singleShot(0, [&] {
                QWidget* dialog = ShownBox();
                dialogWindow = dialog;
                Child<QLineEdit>(*dialog, "IDC_TAB_SPACES")->setText(QStringLiteral("x"));
                QTimer::singleShot(0, [] { CloseShownBoxWith(Qt::Key_Return); });
                Child<QPushButton>(*dialog, "IDC_PREF_SAVE")->click();
                bBackToDialog =
                    QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; });
                QTest::keyClick(dialog->windowHandle(), Qt::Key_C, Qt::AltModifier); // Cancel
            });
            frame->Action(IDC_PREFERENCES)->trigger();
            QVERIFY(dialogWindow != nullptr);
            QVERIFY(bBackToDialog);
        }
        QTRY_VERIFY(ShownBox() == nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(frame));
        // The main window's keys work at once (the new window's criteria
        // dialog is cancelled).
        SetDialogHook([](QDialog&) { return int(QDialog::Rejected); });
        QTest::keyClick(frame->windowHandle(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(frame->Docs().Count(), 2);
    }
};

REGISTER_UI_TEST(CFocusReturnTest);

#include "FocusReturnTest.moc"
