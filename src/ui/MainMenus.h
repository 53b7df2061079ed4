// The main window's commands as actions, the two menu sets of its menu bar
// and the recent files in the File menu.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;

class CMainMenus : public QObject {
    Q_OBJECT
  public:
    // Makes every command's action (owned by `window`, off where it waits
    // for a listing) and fills `window`'s menu bar; `documentOpen` tells
    // which menu set it gets.
    CMainMenus(QMainWindow& window, std::function<bool()> documentOpen);

    // The action of command `nCommand` (e.g. ID_FILE_NEW), or nullptr.
    QAction* Action(int nCommand) const { return m_mapActions.value(nCommand); }
    // 128 while no document is open, 129 while one is.
    int MenuSet() const { return m_nMenuSet; }
    // Fills the menu bar again with the menu set for whether a document is
    // open now.
    void Build();
    // Shows the recent result files (the first four) in the File menu.
    void SetRecentFiles(const QStringList& files);

  signals:
    // A recent file was chosen in the File menu.
    void RecentFileRequested(const QString& path);
    // The Window menu is about to show: its list of windows is to be filled.
    void WindowMenuAboutToShow(QMenu* menu);

  private:
    QAction* AddAction(int nCommand, const char* name, const QString& text, const QString& prompt);
    void BuildActions();
    QMenu* BuildFileMenu(bool bDocumentOpen);

    QMainWindow& m_window;
    std::function<bool()> m_documentOpen;
    QHash<int, QAction*> m_mapActions;
    QList<QAction*> m_arrRecentActions;
    QStringList m_arrRecentFiles;
    int m_nMenuSet = 0;
};
