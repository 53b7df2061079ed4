/*
 * Starts and ends the application. InitInstance reads the recent files and preview page count from
 * the default settings file. Print switches run a command-line print and stop the start there.
 * Otherwise it uses a settings file named by the first non-switch argument, builds the main frame
 * and wires its File and About commands. It then restores the window placement and opens a new
 * document or the named listing before showing the window. AddRecentFile keeps the recent list,
 * which ExitInstance writes back together with the preview page count. TheApp reaches the one
 * application object while it lives.
 */
#include "ui/LorvaneApp.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "res/resource.h"
#include "search/LorvaneDoc.h"
#include "ui/AboutDlg.h"
#include "ui/CommandLinePrint.h"
#include "ui/DocManager.h"
#include "ui/FileCommands.h"
#include "ui/MainFrame.h"
#include "ui/MainMenus.h"
#include "ui/MessageBox.h"
#include "ui/PrintCommands.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

namespace {

// Set by the constructor. The destructor clears it only while it still points to that object.
CLorvaneApp* g_pApp = nullptr;

constexpr int kRecentFiles = 4;

// The size the criteria dialog takes on this screen and in this font.
QSize CriteriaDialogSize() {
    // Measured once, by building a throwaway dialog on an empty document. Later calls return the
    // cached size, so a font or screen change after the first call is not seen.
    static const QSize size = [] {
        CLorvaneDoc doc;
        CSearchCriteriaDlg dialog(doc, std::string());
        return dialog.sizeHint();
    }();
    return size;
}

// Says once, at start-up, that a settings file is too large to be used.
void ReportOversizedSettingsFile(const std::string& path) {
    if (!IsProfileFileTooLarge(path))
        return;
    ShowMessageBox(
        nullptr,
        QStringLiteral("The settings file\n%1\nis larger than 1 MiB, so it is not read: Lorvane "
                       "starts with its default settings and saves no settings to it.")
            .arg(QString::fromStdString(path)));
}

} // namespace

CLorvaneApp* TheApp() {
    return g_pApp;
}

CLorvaneApp::CLorvaneApp() {
    g_pApp = this;
}

CLorvaneApp::~CLorvaneApp() {
    // The main frame is destroyed before the global pointer is cleared, so code run during its
    // teardown can still reach the application through TheApp.
    m_pMainFrame.reset();
    if (g_pApp == this)
        g_pApp = nullptr;
}

bool CLorvaneApp::InitInstance(const QStringList& args) {
    m_strDefaultIniFile = DefaultSettingsFile();
    m_strIniFile = m_strDefaultIniFile;
    // Keys File1 to File4 are read in order. Empty ones are skipped, so gaps close up.
    for (int i = 1; i <= kRecentFiles; ++i) {
        std::string file = GetPrivateProfileStringA("Recent File List", "File" + std::to_string(i),
                                                    "", m_strDefaultIniFile);
        if (!file.empty())
            m_arrRecentFiles.append(QString::fromStdString(file));
    }
    // Recent files and preview pages always come from the default settings file, even when another
    // settings file is named below.
    m_nPreviewPages = GetPrivateProfileIntA("Settings", "PreviewPages", 1, m_strDefaultIniFile);

    // A print switch prints its file and ends the program: no window opens,
    // and the file is a listing whatever its name.
    if (const std::optional<SPrintRequest> request = ParsePrintSwitches(args)) {
        QString errors;
        m_nExitCode = RunCommandLinePrint(*request, m_strIniFile, errors);
        // The print run's reports go to standard error. Returning false ends the start, with
        // m_nExitCode holding the print's result.
        std::fputs(errors.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return false;
    }

    // The first argument that is not a switch names a file (other switches
    // are passed over).
    QString fileArg;
    for (const QString& arg : args) {
        if (!arg.startsWith(QLatin1Char('-')) && fileArg.isEmpty())
            fileArg = arg;
    }
    bool bIniNamed = false;
    if (!fileArg.isEmpty()) {
        // An argument that names a settings file switches the settings the main frame uses. No
        // listing is opened then; a new document starts instead.
        if (auto ini = SettingsFileFromArgument(fileArg.toStdString(), CurrentDirectory())) {
            m_strIniFile = *ini;
            bIniNamed = true;
        }
    }

    ReportOversizedSettingsFile(m_strIniFile);
    // The default file is checked too when it differs, since recent files and preview pages are
    // read from it.
    if (m_strDefaultIniFile != m_strIniFile)
        ReportOversizedSettingsFile(m_strDefaultIniFile);

    m_pMainFrame = std::make_unique<CMainFrame>(m_strIniFile, m_strDefaultIniFile);
    m_pMainFrame->Menus().SetRecentFiles(m_arrRecentFiles);
    m_pMainFrame->Printing().SetPreviewPages(m_nPreviewPages);
    m_pMainFrame->Docs().SetDisplayFrameSize(m_nDisplayFrameSize);
    // The application's own commands.
    connect(m_pMainFrame->Action(ID_FILE_NEW), &QAction::triggered, this, &CLorvaneApp::OnFileNew);
    connect(m_pMainFrame->Action(ID_FILE_OPEN), &QAction::triggered, this,
            &CLorvaneApp::OnFileOpen);
    connect(&m_pMainFrame->Menus(), &CMainMenus::RecentFileRequested, this,
            &CLorvaneApp::OpenResultFile);
    connect(&m_pMainFrame->Docs(), &CDocManager::ResultFileUsed, this, &CLorvaneApp::AddRecentFile);
    connect(m_pMainFrame->Action(ID_APP_ABOUT), &QAction::triggered, this,
            &CLorvaneApp::OnAppAbout);

    DetectPlatform();
    EShowCommand show = EShowCommand::Normal;
    // The placement is restored before the window is first shown, so it opens at its stored
    // geometry and state.
    RestoreWindowPlacement(show);
    m_showCommand = show;

    if (bIniNamed || fileArg.isEmpty()) {
        OnFileNew();
    } else if (!OpenResultFile(QString::fromLocal8Bit(
                   MakeAbsolutePath(fileArg.toLocal8Bit().toStdString(), CurrentDirectory())))) {
        // A listing named on the command line that cannot be read ends the
        // start (its report has been shown).
        return false;
    }

    switch (show) {
    case EShowCommand::Maximized:
        m_pMainFrame->showMaximized();
        break;
    case EShowCommand::MinimizedNoActivate:
        // A window stored as minimized comes up minimized without taking focus.
        m_pMainFrame->setAttribute(Qt::WA_ShowWithoutActivating);
        m_pMainFrame->showMinimized();
        break;
    case EShowCommand::Normal:
        m_pMainFrame->show();
        break;
    }
    return true;
}

void CLorvaneApp::RestoreWindowPlacement(EShowCommand& show) {
    // Runs at most once per application object: the flag is cleared before anything is read.
    if (!m_bRestorePlacement)
        return;
    m_bRestorePlacement = false;
    const char* section = "Last Window Data";
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 screen is assumed for clamping.
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
    SPlacementRect rect;
    if (auto stored =
            ParseCoordinates(GetPrivateProfileStringA(section, "Coordinates", "", m_strIniFile))) {
        // Stored coordinates are clamped to this screen, so a window saved on a larger screen
        // still opens inside it.
        rect = ClampToScreen(*stored, size.width(), size.height());
    } else {
        // A first start opens large enough for the criteria dialog and a
        // listing under it, not at the classic small default.
        const QRect available =
            screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), size);
        rect = FirstStartPlacement(available.left(), available.top(), available.width(),
                                   available.height(), CriteriaDialogSize().width(),
                                   CriteriaDialogSize().height());
    }
    const bool bIconized = GetPrivateProfileIntA(section, "Iconized", 0, m_strIniFile) != 0;
    const bool bMaximized = GetPrivateProfileIntA(section, "Maximized", 0, m_strIniFile) != 0;
    // Iconized wins over Maximized for how the window first shows. With both set, it is minimized
    // now and maximized once restored.
    if (bIconized)
        show = EShowCommand::MinimizedNoActivate;
    else if (bMaximized)
        show = EShowCommand::Maximized;
    else
        show = EShowCommand::Normal;

    // The rectangle is stored as edges; it is turned into width and height here.
    m_pMainFrame->setGeometry(rect.nLeft, rect.nTop, rect.nRight - rect.nLeft,
                              rect.nBottom - rect.nTop);
    // A window minimized from the maximized state comes back maximized.
    if (bIconized && bMaximized)
        m_pMainFrame->setWindowState(Qt::WindowMaximized);
    // Each bar shows unless the settings hold 0 for it.
    const bool bToolBar = GetPrivateProfileIntA(section, "ToolBar", 1, m_strIniFile) != 0;
    const bool bStatusLine = GetPrivateProfileIntA(section, "StatusLine", 1, m_strIniFile) != 0;
    m_pMainFrame->ShowBars(bToolBar, bStatusLine);
}

void CLorvaneApp::OnFileNew() {
    m_pMainFrame->Docs().NewDocument();
}

void CLorvaneApp::OnFileOpen() {
    // The chooser starts at the most recent file, or at the current directory when there is none.
    const QString start = m_arrRecentFiles.isEmpty() ? QString::fromLocal8Bit(CurrentDirectory())
                                                     : m_arrRecentFiles.first();
    const QString path = m_pMainFrame->Files().ChooseFile(false, start);
    if (!path.isEmpty())
        OpenResultFile(path);
}

bool CLorvaneApp::OpenResultFile(const QString& path) {
    // Returns false when OpenDocument gives no document.
    return m_pMainFrame->Docs().OpenDocument(path.toLocal8Bit().toStdString()) != nullptr;
}

void CLorvaneApp::AddRecentFile(const QString& path) {
    // An existing entry moves to the front instead of being duplicated. A,B,C,D with C gives
    // C,A,B,D; with a new E it gives E,A,B,C, and D is dropped.
    m_arrRecentFiles.removeAll(path);
    m_arrRecentFiles.prepend(path);
    while (m_arrRecentFiles.size() > kRecentFiles)
        m_arrRecentFiles.removeLast();
    m_pMainFrame->Menus().SetRecentFiles(m_arrRecentFiles);
}

void CLorvaneApp::OnAppAbout() {
    // Nobody waits for the box's answer: a search going on meanwhile is not
    // held while it is shown.
    OpenDialog(std::make_unique<CAboutDlg>(m_pMainFrame.get()));
}

void CLorvaneApp::ExitInstance() {
    // All four keys are written each time. Keys past the list's end get no value (std::nullopt)
    // instead of a name.
    for (int i = 0; i < kRecentFiles; ++i) {
        const std::string key = "File" + std::to_string(i + 1);
        if (i < m_arrRecentFiles.size())
            WritePrivateProfileStringA("Recent File List", key, m_arrRecentFiles[i].toStdString(),
                                       m_strDefaultIniFile);
        else
            WritePrivateProfileStringA("Recent File List", key, std::nullopt, m_strDefaultIniFile);
    }
    // The frame's current count is used while the frame exists; otherwise the value read at start
    // is written back.
    if (m_pMainFrame)
        m_nPreviewPages = m_pMainFrame->Printing().PreviewPages();
    WritePrivateProfileStringA("Settings", "PreviewPages", std::to_string(m_nPreviewPages),
                               m_strDefaultIniFile);
}
