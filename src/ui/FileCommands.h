// The main window's file commands: Save, Save As and the file dialogs.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class CDocManager;
class CLorvaneView;
class QWidget;

class CFileCommands : public QObject {
    Q_OBJECT
  public:
    // Commands on the documents of `docs`; `activeView` tells the view of the
    // active window (nullptr with none). `window` (the main window) owns this
    // object and parents its dialogs.
    CFileCommands(CDocManager& docs, std::function<CLorvaneView*()> activeView, QWidget& window);

    // Save: the active document to the file it came from or was saved to;
    // one never saved goes to Save As.
    void OnFileSave();
    // Save As: the active document to a file chosen in a file dialog.
    void OnFileSaveAs();
    // Asks for a file in a file dialog: an existing one to open, or a name
    // to save to. Empty when cancelled. Pumps events while it is shown.
    QString ChooseFile(bool bSave, const QString& strStart);

  private:
    CLorvaneView* ActiveView() const { return m_activeView(); }

    CDocManager& m_docs;
    std::function<CLorvaneView*()> m_activeView;
    QWidget& m_window;
};
