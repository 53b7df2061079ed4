// The application: where its settings live, start-up from the command line,
// the main window and the commands of the application itself.
#pragma once

#include "display/DisplayFrames.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>

class CMainFrame;

// How the main window is first shown.
enum class EShowCommand { Normal, Maximized, MinimizedNoActivate };

class CLorvaneApp : public QObject {
    Q_OBJECT
  public:
    CLorvaneApp();
    ~CLorvaneApp() override;

    // The start-up sequence: settings paths, the main window, a settings-file
    // argument, the placement, then a first document (or the file named on
    // the command line). Returns false when the program is to end at once.
    bool InitInstance(const QStringList& args);
    // Writes the recent files and the preview page count to the default
    // settings file. Called once the main window has closed.
    void ExitInstance();

    // Reads "Last Window Data" once and applies it to the main window;
    // `show` gets the show command the window is to be shown with.
    void RestoreWindowPlacement(EShowCommand& show);
    // Linux is not Windows NT: the Display Frame size stays kDisplayFrameSize.
    void DetectPlatform() {}

    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    EShowCommand ShowCommand() const { return m_showCommand; }

    bool m_bRestorePlacement = true;
    std::string m_strIniFile;         // the active settings file
    std::string m_strDefaultIniFile;  // where the framework's own entries go
    int m_nDisplayFrameSize = kDisplayFrameSize;
    QStringList m_arrRecentFiles;
    int m_nPreviewPages = 1;

    // Opens the result file `path` in a new document; false (after its
    // report) when it could not be read.
    bool OpenResultFile(const QString& path);
    // Puts `path` at the top of the recent files (four at most).
    void AddRecentFile(const QString& path);

  private:

    std::unique_ptr<CMainFrame> m_pMainFrame;
    EShowCommand m_showCommand = EShowCommand::Normal;
};

// The one application object (nullptr when none exists).
CLorvaneApp* TheApp();
