/*
 * Copy and context-menu commands for the view's list. The constructor filters the list's key
 * presses so that Ctrl+C reaches OnCopy. BuildContextMenu makes a new menu on each request, and
 * its actions call the same commands with a persistent index of the clicked row. Row text comes
 * from the model's display role, and the path and folder commands need the model's HitTarget for
 * the row.
 */
#include "ui/ListCommands.h"

#include "platform/Paths.h"
#include "platform/ProgramStart.h"
#include "search/ListingText.h"
#include "ui/ListingModel.h"
#include "ui/LocalText.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPersistentModelIndex>

#include <algorithm>
#include <cstring>

// Parented to the view, so it is deleted along with the view.
CListCommands::CListCommands(CLorvaneView& view) : QObject(&view), m_view(view) {
    // The list's own Ctrl+C would copy the current row alone.
    m_view.List()->installEventFilter(this);
}

QString CListCommands::RowText(int row) const {
    // The model reads the store line and turns its bytes into the text shown.
    return m_view.Model()->index(row).data(Qt::DisplayRole).toString();
}

QString CListCommands::SelectedText() const {
    const QItemSelectionModel* selection = m_view.List()->selectionModel();
    if (selection == nullptr)
        return {};
    // The selection keeps its ranges in the order they were made: the copy
    // follows the listing.
    QList<int> rows;
    // Rows selected as 7, then 2, then 5 are copied in the order 2, 5, 7.
    for (const QModelIndex& index : selection->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    lines.reserve(rows.size());
    for (int row : rows)
        lines.append(RowText(row));
    // The lines are joined with line feeds, with none after the last line.
    return lines.join(QLatin1Char('\n'));
}

void CListCommands::OnCopy() {
    // With nothing selected, the clipboard keeps what it had.
    if (!m_view.List()->selectionModel()->hasSelection())
        return;
    QGuiApplication::clipboard()->setText(SelectedText());
}

void CListCommands::OnCopyLine(const QModelIndex& index) {
    // The index may come from a menu opened before the list changed, so a row at or past the
    // model's end copies nothing.
    if (index.isValid() && index.row() < m_view.Model()->rowCount())
        QGuiApplication::clipboard()->setText(RowText(index.row()));
}

void CListCommands::OnCopyPath(const QModelIndex& index) {
    if (const std::optional<SHitTarget> target = m_view.Model()->HitTarget(index))
        QGuiApplication::clipboard()->setText(
            QFile::decodeName(QByteArray::fromStdString(target->strPath)));
}

void CListCommands::OnOpenFolder(const QModelIndex& index) {
    const std::optional<SHitTarget> target = m_view.Model()->HitTarget(index);
    if (!target) {
        SoundBeep();
        return;
    }
    // For /a/b.txt the folder is /a; for /b.txt the folder comes back empty and is opened as /.
    std::string folder = SplitAtLastSlash(target->strPath).strDir;
    if (folder.empty())
        folder.push_back('/'); // a file in the root
    // A nonzero result is an error number, shown through strerror.
    const int nError = StartDetachedProgram({"xdg-open", folder});
    if (nError != 0)
        ShowMessageBox(&m_view,
                       QStringLiteral("Could not open the folder\n%1\n%2")
                           .arg(FromLocal(EscapeName(folder)), FromLocal(std::strerror(nError))));
}

QMenu* CListCommands::BuildContextMenu(const QModelIndex& index) {
    auto* menu = new QMenu(&m_view);
    menu->setObjectName(QStringLiteral("ListContextMenu"));
    // The menu deletes itself once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu stays open while the list may change (a running search adds
    // rows, a frame change replaces them): a row that is gone does nothing.
    const QPersistentModelIndex row(index);
    // Worked out once, when the menu is built: the enabled states are not refreshed while the menu
    // stays open.
    const bool bOpens = m_view.Model()->HitTarget(index).has_value();
    // Each action is connected with this object as its context, so its slot is dropped if this
    // object goes first.
    auto add = [&](const char* name, const QString& text, bool bEnabled, auto&& slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(bEnabled);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Open in Editor is also disabled while a search runs.
    add("OpenInEditor", QStringLiteral("Open in Editor"),
        bOpens && !m_view.Document().Doc().IsSearching(),
        [this, row] { m_view.OnDblclkList(row); });
    menu->addSeparator();
    QAction* copy = add("CopySelection", QStringLiteral("&Copy"),
                        m_view.List()->selectionModel()->hasSelection(), [this] { OnCopy(); });
    // The shortcut appears in the menu as a reminder; the key itself reaches OnCopy through
    // eventFilter.
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutVisibleInContextMenu(true);
    add("CopyLine", QStringLiteral("Copy &Line"), index.isValid(),
        [this, row] { OnCopyLine(row); });
    add("CopyPath", QStringLiteral("Copy &Path"), bOpens, [this, row] { OnCopyPath(row); });
    menu->addSeparator();
    add("OpenContainingFolder", QStringLiteral("Open Containing &Folder"), bOpens,
        [this, row] { OnOpenFolder(row); });
    return menu;
}

bool CListCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view.List() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        OnCopy();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
