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
    // the command line). Returns false when the program is to end at once,
    // with ExitCode() its exit status. A print switch (-p FILE, -pt PRINTER
    // FILE) prints the file instead, with no window and no dialog, writes
    // what went wrong to standard error and returns false.
    bool InitInstance(const QStringList& args);
    // The exit status of a program whose start ended it: 0 after a print
    // switch printed its file, else 1.
    int ExitCode() const { return m_nExitCode; }
    // Writes the recent files and the preview page count to the default
    // settings file. Called once the main window has closed.
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    EShowCommand ShowCommand() const { return m_showCommand; }

    std::string m_strIniFile; // the active settings file
    int m_nDisplayFrameSize = kDisplayFrameSize;
    QStringList m_arrRecentFiles;

    // Opens the result file `path` in a new document; false (after its
    // report) when it could not be read.
    bool OpenResultFile(const QString& path);

  private:
    // Reads "Last Window Data" once and applies it to the main window;
    // `show` gets the show command the window is to be shown with.
    void RestoreWindowPlacement(EShowCommand& show);
    // Linux is not Windows NT: the Display Frame size stays kDisplayFrameSize.
    void DetectPlatform() {}

    void OnFileNew();
    void OnFileOpen();
    // The About box, modal to the main window; returns at once (a search
    // running meanwhile goes on while the box is shown).
    void OnAppAbout();

    // Puts `path` at the top of the recent files (four at most).
    void AddRecentFile(const QString& path);

    bool m_bRestorePlacement = true;
    std::string m_strDefaultIniFile; // where the framework's own entries go
    int m_nPreviewPages = 1;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    EShowCommand m_showCommand = EShowCommand::Normal;
    int m_nExitCode = 1;
};

// The one application object (nullptr when none exists).
CLorvaneApp* TheApp();
