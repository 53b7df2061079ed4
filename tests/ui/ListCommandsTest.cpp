// The list's selection and its commands beside opening a line: several lines
// selected with Shift, Ctrl and Ctrl+A, Ctrl+C and the context menu's Copy,
// Copy Line, Copy Path and Open Containing Folder, and the red frame on the
// current line.
#include "UiTests.h"

#include "search/LineStore.h"
#include "ui/ChildFrame.h"
#include "ui/DocManager.h"
#include "ui/ListCommands.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <cerrno>

using Words = std::vector<std::string>;

class CListCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CUiSandbox> m_pSandbox;
    std::unique_ptr<CLorvaneApp> m_pApp;
    CLorvaneView* m_pView = nullptr;
    QString m_strTree;

    // The row of the first listing line equal to `text` (%1: the tree).
    QModelIndex Row(const QString& text) const {
        return RowOf(*m_pView, text.contains(QStringLiteral("%1")) ? text.arg(m_strTree) : text);
    }
    // A click on `index` with `modifiers`, as a user makes it.
    void Click(const QModelIndex& index, Qt::KeyboardModifiers modifiers = {}) {
        QListView* list = m_pView->List();
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualRect(index).center());
    }
    // The rows shown, from `first` to `last`, joined as a copy joins them.
    QString Rows(int first, int last) const {
        QStringList lines;
        for (int row = first; row <= last; ++row)
            lines.append(m_pView->Model()->index(row).data().toString());
        return lines.join(QLatin1Char('\n'));
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    QAction* MenuAction(QMenu* menu, const char* name) {
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr)
            qFatal("no action %s", name);
        return action;
    }

  private slots:
    // A finished search over a small tree: two hits in a file with a blank
    // in its name, a hit in a sub-folder (UTF-8 text), and a file without a
    // hit.
    void init() {
        m_pSandbox = std::make_unique<CUiSandbox>();
        m_strTree = m_pSandbox->Path() + "/tree";
        WriteTestFile(m_strTree + "/my code.c", "one\ntwo needle\nthree needle\n");
        WriteTestFile(m_strTree + "/none.c", "none\n");
        WriteTestFile(m_strTree + "/sub/old.c", "caf\xc3\xa9 needle\n");
        AnswerSearchDialogs("needle", m_strTree);
        m_pApp = std::make_unique<CLorvaneApp>();
        CLorvaneDocument* document = StartAndSearch(*m_pApp);
        QVERIFY(document);
        m_pView = document->Frames().first()->View();
        document->Doc().m_prefs.m_strEditor = "ed +%l %f";
        QGuiApplication::clipboard()->setText(QStringLiteral("(before)"));
        m_pView->List()->setFocus();
    }
    void cleanup() {
        m_pApp.reset();
        m_pSandbox.reset();
    }

    // Ctrl+C copies the selected lines in the listing's order, each as the
    // list shows it, however the selection was made; the list's own Ctrl+C
    // would copy the current line alone.
    void ctrlCCopiesTheSelectedLinesInOrder() {
        QListView* list = m_pView->List();
        const int hit = Row("00002  two needle").row();
        const int old = Row("00001  café needle").row();
        const int failure = Row("     1) --- %1/none.c ... No match Found!").row();
        QCOMPARE(old, hit + 4); // the sub-folder's file comes after the tree's own

        // A click, then Shift+click further down: the run between them.
        Click(m_pView->Model()->index(hit));
        Click(m_pView->Model()->index(old), Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), Rows(hit, old));
        QVERIFY(Clipboard().contains(QStringLiteral("café needle")));

        // Ctrl+click adds a line further away; the menu's Copy does the same.
        Click(m_pView->Model()->index(failure), Qt::ControlModifier);
        const QString expected = Rows(hit, old) + "\n" + Rows(failure, failure);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), expected);
        QGuiApplication::clipboard()->clear();
        QMenu* menu = m_pView->BuildContextMenu(m_pView->Model()->index(failure));
        MenuAction(menu, "CopySelection")->trigger();
        delete menu;
        QCOMPARE(Clipboard(), expected);

        // Shift+Up from the current line selects upwards: still copied
        // top to bottom.
        Click(m_pView->Model()->index(old));
        QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(list->currentIndex().row(), old - 2);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), Rows(old - 2, old));

        // Ctrl+A: the whole frame, header included.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), Rows(0, m_pView->Model()->rowCount() - 1));
        QCOMPARE(Clipboard().count(QLatin1Char('\n')), m_pView->Model()->rowCount() - 1);
    }

    void nothingSelectedCopiesNothing() {
        m_pView->List()->clearSelection();
        QCOMPARE(m_pView->ListCommands().SelectedText(), QString());
        QTest::keyClick(m_pView->List(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("(before)"));
        QMenu* menu = m_pView->BuildContextMenu(QModelIndex());
        QVERIFY(!MenuAction(menu, "CopySelection")->isEnabled());
        delete menu;
    }

    // Each kind of row offers what applies to it; Copy Path gives the real
    // path (a listing line shows it escaped), Open Containing Folder starts
    // xdg-open on its folder and the editor opens it as a double-click does.
    void contextMenuActsOnTheRowItWasOpenedOn_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("path");   // the real file; empty: the row opens none
        QTest::addColumn<QString>("number"); // the editor's line argument
        QTest::newRow("hit") << "00003  three needle"
                             << "%1/my code.c"
                             << "+3";
        QTest::newRow("hit in a sub-folder") << "00001  café needle"
                                             << "%1/sub/old.c"
                                             << "+1";
        QTest::newRow("file line") << "     File --- %1/my code.c"
                                   << "%1/my code.c"
                                   << "+1";
        QTest::newRow("failure line") << "     1) --- %1/none.c ... No match Found!"
                                      << "%1/none.c"
                                      << "+1";
        QTest::newRow("header") << "                    Lorvane -> needle"
                                << ""
                                << "";
    }
    void contextMenuActsOnTheRowItWasOpenedOn() {
        QFETCH(QString, line);
        QFETCH(QString, path);
        QFETCH(QString, number);
        const QModelIndex row = Row(line);
        // The menu acts on its own row, not on the current one.
        m_pView->List()->setCurrentIndex(m_pView->Model()->index(0));
        QMenu* menu = m_pView->BuildContextMenu(row);
        const bool bOpens = !path.isEmpty();
        QCOMPARE(MenuAction(menu, "OpenInEditor")->isEnabled(), bOpens);
        QCOMPARE(MenuAction(menu, "CopyLine")->isEnabled(), true);
        QCOMPARE(MenuAction(menu, "CopyPath")->isEnabled(), bOpens);
        QCOMPARE(MenuAction(menu, "OpenContainingFolder")->isEnabled(), bOpens);
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->text());
        QCOMPARE(texts, (QStringList{"Open in Editor", "", "&Copy", "Copy &Line", "Copy &Path", "",
                                     "Open Containing &Folder"}));

        MenuAction(menu, "CopyLine")->trigger();
        QCOMPARE(Clipboard(), row.data().toString());
        if (!bOpens) {
            delete menu;
            return;
        }
        const QString file = path.arg(m_strTree);
        MenuAction(menu, "CopyPath")->trigger();
        QCOMPARE(Clipboard(), file);
        MenuAction(menu, "OpenContainingFolder")->trigger();
        MenuAction(menu, "OpenInEditor")->trigger();
        delete menu;
        const std::string folder = file.left(file.lastIndexOf(QLatin1Char('/'))).toStdString();
        QCOMPARE(m_pSandbox->m_arrStarted,
                 (std::vector<Words>{{"xdg-open", folder},
                                     {"ed", number.toStdString(), file.toStdString()}}));
        QCOMPARE(m_pSandbox->m_nBeeps, 0);
        QVERIFY(m_pSandbox->m_arrMessages.isEmpty());
    }

    // A file name with a line feed is listed escaped; the copied path and
    // the folder opened are the real ones. A file in the root opens "/".
    void pathsAreTheRealOnes() {
        CLorvaneDocument* document = m_pApp->MainFrame()->Docs().NewDocument();
        CLorvaneDoc& doc = document->Doc();
        for (const char* line : {"h", "h", "h", "h", " ", "     File --- /srv/a\\nb/x\\\\y.txt",
                                 "00001  x", " ", "     File --- /top.txt", "00002  y"})
            doc.m_listing.Append(line);
        doc.m_bStarted = true;
        CLorvaneView* view = document->Frames().first()->View();
        QTRY_VERIFY(view->Pager().m_bFrameBuilt);
        view->ListCommands().OnCopyPath(view->Model()->index(6));
        QCOMPARE(Clipboard(), QStringLiteral("/srv/a\nb/x\\y.txt"));
        view->ListCommands().OnOpenFolder(view->Model()->index(6));
        view->ListCommands().OnOpenFolder(view->Model()->index(9));
        QCOMPARE(m_pSandbox->m_arrStarted,
                 (std::vector<Words>{{"xdg-open", "/srv/a\nb"}, {"xdg-open", "/"}}));
    }

    // xdg-open missing: the folder and the reason are said, nothing is
    // silently lost.
    void aFolderThatCannotBeOpenedIsReported() {
        m_pSandbox->m_nStartError = ENOENT;
        m_pView->ListCommands().OnOpenFolder(Row("00002  two needle"));
        QCOMPARE(
            m_pSandbox->m_arrMessages,
            QStringList{QStringLiteral("Could not open the folder\n%1\nNo such file or directory")
                            .arg(m_strTree)});
    }

    // The current line (the one Enter opens) has the red frame; the other
    // selected lines lie on a light tint of the selection colour, readable
    // in a dark palette too; a line alone selected looks as it always did.
    void theRedFrameMarksTheCurrentLine() {
        QListView* list = m_pView->List();
        QPalette dark = list->palette();
        dark.setColor(QPalette::Base, Qt::black);
        dark.setColor(QPalette::Text, QColor(200, 200, 200));
        dark.setColor(QPalette::Highlight, QColor(40, 90, 200));
        list->setPalette(dark);
        const int first = Row("00002  two needle").row(); // then a hit, a blank line
        auto look = [&](int row) {
            const QImage image = list->viewport()->grab().toImage();
            const QRect r = list->visualRect(m_pView->Model()->index(row));
            // The row's top edge at its left end, and a point of its
            // background right of its (short) text.
            const int right = std::min(r.right(), image.width() - 1) - 3;
            return std::pair(QColor(image.pixel(std::max(r.left(), 0) + 1, r.top())),
                             QColor(image.pixel(right, r.center().y())));
        };
        const QColor red(255, 0, 0);
        const QColor black(0, 0, 0);

        Click(m_pView->Model()->index(first));
        QCOMPARE(look(first).first, red);
        QCOMPARE(look(first).second, black); // no highlight colours
        QCOMPARE(look(first + 1).first, black);

        Click(m_pView->Model()->index(first + 1), Qt::ShiftModifier);
        QCOMPARE(list->currentIndex().row(), first + 1);
        QCOMPARE(look(first + 1).first, red);
        QCOMPARE(look(first + 1).second, black);
        const auto [edge, background] = look(first);
        QVERIFY(edge != red);
        QVERIFY(background != black && background != red);
        // A tint, not the full selection colour: the text stays readable.
        QVERIFY(background.blue() < dark.color(QPalette::Highlight).blue() / 2);
        QCOMPARE(look(first + 2).second, black);

        // A current line taken out of the selection keeps a dashed frame.
        Click(m_pView->Model()->index(first + 1), Qt::ControlModifier);
        QCOMPARE(list->currentIndex().row(), first + 1);
        QVERIFY(!list->selectionModel()->isSelected(list->currentIndex()));
        QCOMPARE(look(first + 1).second, black);
        const QImage image = list->viewport()->grab().toImage();
        const QRect r = list->visualRect(list->currentIndex());
        int nRed = 0;
        for (int x = std::max(r.left(), 0); x < std::min(r.right(), image.width()); ++x)
            nRed += QColor(image.pixel(x, r.top())) == red;
        QVERIFY(nRed > 0);
        QVERIFY(nRed < std::min(r.right(), image.width()) - std::max(r.left(), 0));
        Click(m_pView->Model()->index(first + 1), Qt::ControlModifier);

        // Enter opens the current line, whatever else is selected.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_pSandbox->m_arrStarted,
                 (std::vector<Words>{{"ed", "+3", (m_strTree + "/my code.c").toStdString()}}));
    }
};

REGISTER_UI_TEST(CListCommandsTest);

#include "ListCommandsTest.moc"
