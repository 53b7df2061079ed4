// The commands of a view's list beside opening a line: copying the selected
// lines, one line or the path of a line's file, opening the folder that
// holds that file, and the context menu that offers them.
#pragma once

#include <QObject>
#include <QString>

class CLorvaneView;
class QEvent;
class QMenu;
class QModelIndex;

class CListCommands : public QObject {
    Q_OBJECT
  public:
    // Commands on the list of `view`, which owns this object. Ctrl+C on the
    // list copies its selected lines.
    explicit CListCommands(CLorvaneView& view);

    // The store lines of the selected rows, in row order, joined with "\n"
    // (each as the list shows it); empty when no row is selected. Never
    // fails; does not pump events.
    QString SelectedText() const;

    // Copy: SelectedText() to the clipboard; nothing happens when no row is
    // selected. Copy Line: the line of row `index`. Copy Path: the real path
    // (not its escaped form) of the file row `index` opens. A row that gives
    // nothing leaves the clipboard as it was. Do not pump events.
    void OnCopy();
    void OnCopyLine(const QModelIndex& index);
    void OnCopyPath(const QModelIndex& index);
    // Open Containing Folder: starts `xdg-open` on the folder of the file
    // row `index` opens, detached and without a shell (through the program
    // start seam). A start that fails is reported in a message box naming
    // the folder and the system's reason; a row that opens no file only
    // beeps. Pumps events while a message box is shown.
    void OnOpenFolder(const QModelIndex& index);

    // The context menu for row `index` (deleted when it closes): Open in
    // Editor, Copy, Copy Line, Copy Path and Open Containing Folder, each
    // enabled when it applies to the row (Copy: to the selection).
    QMenu* BuildContextMenu(const QModelIndex& index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The store line of row `row` of the list, as the list shows it.
    QString RowText(int row) const;

    CLorvaneView& m_view;
};
