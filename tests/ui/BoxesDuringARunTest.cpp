// Boxes opened while a search runs: the About box and the close guard's
// message of a refused exit held the search until they were closed (their
// loop ran inside the search's pump). The search goes on while they are
// shown, without the wait cursor over them, and lists what it lists without
// them.
#include "UiTests.h"

#include "res/resource.h"
#include "search/LineStore.h"
#include "ui/AboutDlg.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/RunPacer.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QStringList Listing(CLorvaneDocument& document) {
    QStringList lines;
    const CLineStore& store = document.Doc().m_listing.Lines();
    for (std::size_t i = 0; i < store.Count(); ++i)
        lines.append(QString::fromStdString(std::string(store.Line(i))));
    return lines;
}

// The box the test opened, while it is shown.
QDialog* ShownBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && (qobject_cast<CAboutDlg*>(widget) != nullptr ||
                                    qobject_cast<QMessageBox*>(widget) != nullptr))
            return static_cast<QDialog*>(widget);
    }
    return nullptr;
}

} // namespace

class CBoxesDuringARunTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::unique_ptr<CLorvaneApp> m_pApp; // the program of the last search
    QString m_strTree;

    // Runs a search for "needle" over the tree in a new program; `during` is
    // called at a pump of the run once it has listed a few lines. Returns
    // the listing. The program stays until the next search.
    QStringList Search(const std::function<void(CLorvaneApp&)>& during) {
        m_pApp.reset();
        m_pApp = std::make_unique<CLorvaneApp>();
        CLorvaneApp* app = m_pApp.get();
        CLorvaneDocument* document = nullptr;
        CLorvaneView* view = nullptr;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&] {
            if (document == nullptr || !document->Doc().IsSearching() ||
                view->Model()->rowCount() < 8)
                return;
            watcher.stop();
            if (during)
                during(*app);
        });
        SetDialogHook([&](QDialog& dialog) {
            int result = AnswerCriteriaDialog(dialog, "needle");
            if (result >= 0) {
                watcher.start(0);
                return result;
            }
            result = AnswerStartDirDialog(dialog, m_strTree, "*.*");
            return result < 0 ? int(QDialog::Rejected) : result;
        });
        if (!app->InitInstance({}))
            qFatal("the program did not start");
        document = app->MainFrame()->Docs().Document(0);
        view = document->Frames().first()->View();
        if (!QTest::qWaitFor([&] { return document->Doc().m_bStarted && !document->IsBusy(); },
                             20000))
            qFatal("the search did not end");
        return Listing(*document);
    }

  private slots:
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strTree = m_pSandbox->Path() + "/tree";
        for (int i = 0; i < 150; ++i)
            WriteTestFile(
                QStringLiteral("%1/f%2.txt").arg(m_strTree).arg(i, 3, 10, QLatin1Char('0')),
                QByteArray("one needle\ntwo\nthree needle\n").repeated(20));
        // A pump at every file, so the run lets the box's events through soon.
        CRunPacer::SetIntervalMs(0);
    }
    void cleanup() {
        CRunPacer::SetIntervalMs(40);
        m_pApp.reset();
        m_pSandbox.reset();
    }

    void aBoxOpenedDuringARunLetsTheRunGoOn_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("message"); // of a message box; empty: the About box
        const QString guard =
            QStringLiteral("Currently processing files.  Won't CLOSE until search is COMPLETE!\n"
                           "If you wish to abort the find operation, double click on one of\n"
                           "the DISPLAYED lines in the ACTIVE Lorvane window!!!!");
        QTest::newRow("About") << int(ID_APP_ABOUT) << "";
        QTest::newRow("refused Exit") << int(ID_APP_EXIT) << guard;
        QTest::newRow("refused Close All") << int(ID_CLOSE_ALL) << guard;
    }
    void aBoxOpenedDuringARunLetsTheRunGoOn() {
        QFETCH(int, command);
        QFETCH(QString, message);
        const QStringList expected = Search(nullptr);
        QVERIFY(expected.size() > 150 * 40);

        // The same search with the box opened by the command during the run;
        // a box still open after five seconds is closed.
        QTimer rescue;
        rescue.setSingleShot(true);
        bool bRescued = false;
        connect(&rescue, &QTimer::timeout, [&] {
            if (QDialog* box = ShownBox()) {
                bRescued = true;
                box->reject();
            }
        });
        QTimer cursorWatch;
        QList<const QCursor*> cursors; // the override cursor while the box is shown
        connect(&cursorWatch, &QTimer::timeout, [&] {
            if (ShownBox() != nullptr)
                cursors.append(QApplication::overrideCursor());
        });
        bool bSearchingAtOpen = false;
        const QStringList listing = Search([&](CLorvaneApp& app) {
            SetMessageBoxHook(nullptr); // real boxes from here on
            SetDialogHook(nullptr);
            rescue.start(5000);
            app.MainFrame()->Action(command)->trigger();
            bSearchingAtOpen = app.MainFrame()->Docs().Document(0)->Doc().IsSearching();
            cursorWatch.start(0);
        });
        cursorWatch.stop();
        QVERIFY(bSearchingAtOpen);
        QVERIFY2(!bRescued, "the search waited for the box to close");
        QDialog* box = ShownBox();
        QVERIFY(box != nullptr);
        if (message.isEmpty())
            QVERIFY(qobject_cast<CAboutDlg*>(box) != nullptr);
        else
            QCOMPARE(static_cast<QMessageBox*>(box)->text(), message);
        QCOMPARE(listing, expected);
        QVERIFY(!cursors.isEmpty());
        QCOMPARE(cursors, QList<const QCursor*>(cursors.size(), nullptr));

        // The box still answers its keys; the refused command left the
        // document open.
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(ShownBox() == nullptr);
        QCOMPARE(m_pApp->MainFrame()->Docs().Count(), 1);
        QVERIFY(m_pApp->MainFrame()->isVisible());
    }
};

REGISTER_UI_TEST(CBoxesDuringARunTest);

#include "BoxesDuringARunTest.moc"
