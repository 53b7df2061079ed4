// The results view while and after a search fills it: rows that show during
// the run, an extent that reaches the end of the widest line, and the
// selection frame as the only frame drawn.
#include "UiTests.h"

#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/RunPacer.h"

#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// The number of pixels of `image` in `rect` that differ from `background`.
int PixelsOtherThan(const QImage& image, const QRect& rect, QRgb background) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != background)
                ++n;
        }
    }
    return n;
}

// Where the list lies in its view (it sits in the splitter it shares with
// the preview).
QRect ListGeometry(CLorvaneView* view) {
    return QRect(view->List()->mapTo(view, QPoint(0, 0)), view->List()->size());
}

} // namespace

class CListingViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;

    // Starts the program with a first document that searches `tree` for
    // `lorvane`; returns its view once its window exists.
    CLorvaneView* StartSearch(CLorvaneApp& app, const QString& tree, const QString& lorvane) {
        AnswerSearchDialogs(lorvane, tree);
        if (!app.InitInstance({}))
            return nullptr;
        return app.MainFrame()->Docs().Document(0)->Frames().first()->View();
    }

  private slots:
    void init() { m_pSandbox = std::make_unique<CUiSandbox>(); }
    void cleanup() {
        m_pSandbox.reset();
        CRunPacer::SetIntervalMs(40);
    }

    void rowsArePaintedWhileTheRunGoes() {
        const QString tree = m_pSandbox->Path() + "/tree";
        for (int i = 0; i < 200; ++i)
            WriteTestFile(QStringLiteral("%1/f%2.txt").arg(tree).arg(i, 3, 10, QLatin1Char('0')),
                          QByteArray("a needle here\n").repeated(100));
        CRunPacer::SetIntervalMs(0);
        CLorvaneApp app;
        CLorvaneView* view = nullptr;
        int nPaintedDuringRun = -1;
        QTimer probe;
        connect(&probe, &QTimer::timeout, [&] {
            if (view == nullptr || !view->Document().Doc().IsSearching() ||
                view->Model()->rowCount() < 40)
                return;
            probe.stop();
            // What the screen would show now: the list paints without any
            // layout pass of its own.
            const QImage image = view->List()->viewport()->grab().toImage();
            const QRgb base = view->List()->palette().color(QPalette::Base).rgb();
            nPaintedDuringRun =
                PixelsOtherThan(image, QRect(0, 0, image.width() / 2, image.height()), base);
        });
        probe.start(0);
        view = StartSearch(app, tree, QStringLiteral("needle"));
        QVERIFY(view != nullptr);
        QTRY_VERIFY(view->Document().Doc().m_bStarted && !view->Document().IsBusy());
        QVERIFY2(nPaintedDuringRun > 0, "the list was blank while the run went on");
    }

    void theEndOfTheWidestLineScrollsIntoView() {
        const QString tree = m_pSandbox->Path() + "/tree";
        // Wide letters: far wider than the font's average character.
        const QByteArray wide = "needle " + QByteArray("WMWMWMWMWM").repeated(30);
        WriteTestFile(tree + "/a.txt", "needle\n" + wide + "\nneedle short\n");
        CLorvaneApp app;
        CLorvaneView* view = StartSearch(app, tree, QStringLiteral("needle"));
        QVERIFY(view != nullptr);
        QTRY_VERIFY(view->Document().Doc().m_bStarted && !view->Document().IsBusy());
        QListView* list = view->List();
        const int textWidth =
            list->fontMetrics().horizontalAdvance(QStringLiteral("00002  ") + wide);
        QScrollBar* bar = list->horizontalScrollBar();
        QVERIFY2(bar->maximum() + list->viewport()->width() >= textWidth,
                 qPrintable(QStringLiteral("extent %1 < line %2")
                                .arg(bar->maximum() + list->viewport()->width())
                                .arg(textWidth)));
    }

    // A Border saved in Preferences shows at once in every window of the
    // document; one changed otherwise shows at the next size change.
    void aSavedBorderReachesTheOpenWindows() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        CLorvaneDocument* document = frame->Docs().Document(0);
        QTRY_VERIFY(document->Doc().m_bStarted); // its criteria dialog was cancelled
        frame->Docs().NewWindow(*document);
        auto inset = [](CLorvaneView* view) {
            const QRect list = ListGeometry(view);
            const QRect all = view->rect();
            return QList<int>{list.left() - all.left(), list.top() - all.top(),
                              all.right() - list.right(), all.bottom() - list.bottom()};
        };
        const QList<CChildFrame*> windows = document->Frames();
        QCOMPARE(windows.size(), 2);
        for (CChildFrame* window : windows)
            QTRY_COMPARE(inset(window->View()), (QList<int>{3, 3, 3, 3}));

        SetDialogHook([](QDialog& dialog) {
            if (dialog.objectName() != QStringLiteral("IDD_PREFERENCES"))
                return int(QDialog::Rejected);
            Child<QLineEdit>(dialog, "IDC_FRAME_THICKNESS")->setText(QStringLiteral("12"));
            Child<QPushButton>(dialog, "IDC_PREF_SAVE")->click();
            return dialog.result();
        });
        windows.first()->View()->OnPreferences();
        QCOMPARE(document->Doc().m_prefs.m_nBorder, 12);
        for (CChildFrame* window : windows)
            QTRY_COMPARE(inset(window->View()), (QList<int>{12, 12, 12, 12}));

        document->Doc().m_prefs.m_nBorder = 7;
        CChildFrame* window = windows.last();
        window->resize(window->size() + QSize(30, 20));
        QTRY_COMPARE(inset(window->View()), (QList<int>{7, 7, 7, 7}));
    }

    // "Border=99999999999999" written into the settings file by hand: the
    // band keeps the largest width Preferences allows and the list shows
    // its lines.
    void aHugeBorderInTheSettingsFileLeavesTheListInSight() {
        WriteTestFile(QString::fromStdString(m_pSandbox->Ini()),
                      "[Preferences]\r\nBorder=99999999999999\r\n");
        const QString tree = m_pSandbox->Path() + "/tree";
        WriteTestFile(tree + "/a.txt", QByteArray("needle\n").repeated(60));
        CLorvaneApp app;
        CLorvaneView* view = StartSearch(app, tree, QStringLiteral("needle"));
        QVERIFY(view != nullptr);
        QTRY_VERIFY(view->Document().Doc().m_bStarted && !view->Document().IsBusy());
        QCOMPARE(view->Document().Doc().m_prefs.m_nBorder, 20);
        QListView* list = view->List();
        QVERIFY(view->Model()->rowCount() > 60);
        QTRY_COMPARE(ListGeometry(view), view->rect().adjusted(20, 20, -20, -20));
        QTRY_VERIFY(list->viewport()->height() >=
                    list->visualRect(view->Model()->index(0)).height());
        QCOMPARE(list->indexAt(QPoint(2, 2)), view->Model()->index(0));
    }

    void onlyTheSelectedLineHasAFrame() {
        CLorvaneApp app;
        QVERIFY(app.InitInstance({}));
        CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
        QTRY_VERIFY(document->Doc().m_bStarted); // its criteria dialog was cancelled
        CLorvaneDoc& doc = document->Doc();
        for (const char* line : {"one", "two", "three"})
            doc.m_listing.Append(line);
        CLorvaneView* view = document->Frames().first()->View();
        view->BuildFrame(0, 3);
        QListView* list = view->List();
        // A dark theme: any white pixel is a frame drawn where none belongs.
        QPalette dark = list->palette();
        dark.setColor(QPalette::Base, Qt::black);
        dark.setColor(QPalette::Text, QColor(200, 200, 200));
        list->setPalette(dark);
        list->setCurrentIndex(view->Model()->index(1));
        const QImage image = list->viewport()->grab().toImage();
        int nWhite = 0;
        int nRed = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                nWhite += image.pixel(x, y) == qRgb(255, 255, 255);
                nRed += image.pixel(x, y) == qRgb(255, 0, 0);
            }
        }
        QCOMPARE(nWhite, 0);
        QVERIFY(nRed > 0); // the selected line's red frame
    }
};

REGISTER_UI_TEST(CListingViewTest);

#include "ListingViewTest.moc"
