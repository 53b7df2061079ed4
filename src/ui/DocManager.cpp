#include "ui/DocManager.h"

#include "display/ResultFile.h"
#include "display/ResultFileReader.h"
#include "platform/Paths.h"
#include "search/ListingText.h"
#include "ui/ChildFrame.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MessageBox.h"
#include "ui/PreviewReader.h"
#include "ui/ReadHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace {

// Where a new window goes in an area of `area`: every window has the same
// size, three quarters of the area, and stands at a cascade place, each one
// title bar below and to the right of the one before; a run that reaches
// the bottom starts again at the top, one step further right, and after the
// last run the places repeat. The first place no open window stands at is
// taken, so a new window never hides an earlier one exactly.
QRect NewWindowPlace(const QMdiArea& mdi, const QMdiSubWindow& frame, QSize area) {
    const QSize size(std::max(frame.minimumWidth(), area.width() * 3 / 4),
                     std::max(frame.minimumHeight(), area.height() * 3 / 4));
    const QStyle* style = frame.style();
    const int step =
        std::max(1, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame) +
                        style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &frame));
    const int nRoomX = std::max(0, area.width() - size.width());
    const int nRoomY = std::max(0, area.height() - size.height());
    const int nPerRun = nRoomY / step + 1;
    const int nRuns = std::max(1, nRoomX / step + 1 - (nPerRun - 1));
    const int nPlaces = nPerRun * nRuns;
    auto place = [&](int k) {
        const int x = std::min(nRoomX, (k % nPerRun + (k / nPerRun) % nRuns) * step);
        return QPoint(x, (k % nPerRun) * step);
    };
    QList<QPoint> taken;
    for (const QMdiSubWindow* window : mdi.subWindowList()) {
        if (window != &frame && !window->isMinimized() && !window->isMaximized())
            taken.append(window->pos());
    }
    int k = 0;
    while (k < nPlaces && taken.contains(place(k)))
        ++k;
    if (k == nPlaces)
        k = static_cast<int>(taken.size()) % nPlaces;
    return QRect(place(k), size);
}

} // namespace

CDocManager::CDocManager(QMdiArea& area, std::string strSettingsFile, CRunPacer::PaneWriter writer)
    : m_area(area), m_strSettingsFile(std::move(strSettingsFile)), m_writer(std::move(writer)) {}

CDocManager::~CDocManager() = default;

CLorvaneDocument* CDocManager::NewDocument() {
    auto document =
        std::make_shared<CLorvaneDocument>(QStringLiteral("Lorvane%1").arg(m_nNextNumber++));
    document->Doc().OnNewDocument(m_strSettingsFile, CurrentDirectory());
    CLorvaneDocument* raw = document.get();
    m_arrDocuments.push_back(std::move(document));
    NewWindow(*raw);
    emit DocumentsChanged(Count());
    return raw;
}

CChildFrame* CDocManager::NewWindow(CLorvaneDocument& document) {
    auto it = std::find_if(m_arrDocuments.begin(), m_arrDocuments.end(),
                           [&](const auto& d) { return d.get() == &document; });
    auto* frame = new CChildFrame(
        *it, SViewSettings{m_strSettingsFile, m_nDisplayFrameSize, m_writer},
        [this](CChildFrame& closing, bool bViewBusy) { return CanCloseFrame(closing, bViewBusy); });
    connect(frame, &CChildFrame::BusyEnded, this,
            [this, frame] { CloseIfRequested(frame->Document()); });
    // A saved "Border" shows at once in every window of the document,
    // without waiting for a size change.
    connect(frame, &CChildFrame::PreferencesSaved, this, [frame] {
        for (CChildFrame* window : frame->Document().Frames())
            window->View()->ApplyBorder();
    });
    document.Frames().append(frame);
    UpdateTitles(document);
    m_area.addSubWindow(frame);
    // Before the main window is first shown its area is not laid out yet;
    // the main window's own size stands in for it then.
    QSize area = m_area.viewport()->size();
    if (!m_area.window()->isVisible())
        area = m_area.window()->size() - QSize(20, 110);
    frame->setGeometry(NewWindowPlace(m_area, *frame, area));
    frame->show();
    return frame;
}

void CDocManager::UpdateTitles(CLorvaneDocument& document) {
    const int nWindows = static_cast<int>(document.Frames().size());
    if (nWindows == 1) {
        document.Frames().first()->setWindowTitle(document.Title());
        return;
    }
    // With several windows each title says which one it is.
    for (int i = 0; i < nWindows; ++i)
        document.Frames()[i]->setWindowTitle(
            QStringLiteral("%1:%2").arg(document.Title()).arg(i + 1));
}

namespace {

QString FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return QString::fromLocal8Bit(
        EscapeName(slash == std::string::npos ? path : path.substr(slash + 1)));
}

QString Report(const char* text, const std::string& path, const std::string& reason) {
    return QStringLiteral("%1\n%2\n%3")
        .arg(QString::fromLatin1(text), QString::fromLocal8Bit(EscapeName(path)),
             QString::fromLocal8Bit(reason));
}

} // namespace

CLorvaneDocument* CDocManager::OpenDocument(const std::string& path) {
    auto document = std::make_shared<CLorvaneDocument>(FileNameOf(path));
    CLorvaneDoc& doc = document->Doc();
    doc.OnNewDocument(m_strSettingsFile, CurrentDirectory());
    CLorvaneDocument* raw = document.get();
    // Listed while it is read, so an exit or Close All meanwhile closes it
    // in order: the read stops at its next report and the document goes.
    m_arrDocuments.push_back(document);
    raw->EnterBusy();
    std::string reason;
    EReadOutcome outcome;
    {
        CReadHost host(m_area.window(), m_writer);
        outcome = ReadResultFile(doc, path, host, reason);
    }
    raw->LeaveBusy();
    if (outcome != EReadOutcome::Read) {
        if (outcome == EReadOutcome::CannotOpen)
            ShowMessageBox(m_area.window(), Report("Failed to open document.", path, reason));
        Forget(*raw);
        return nullptr;
    }
    if (raw->IsCloseRequested() || doc.m_bClosing) {
        Forget(*raw);
        return nullptr;
    }
    raw->SetPathName(path);
    raw->SetSearchStart(FileModificationTime(path));
    NewWindow(*raw);
    emit DocumentsChanged(Count());
    emit ResultFileUsed(QString::fromLocal8Bit(path));
    return raw;
}

bool CDocManager::SaveDocument(CLorvaneDocument& document, const std::string& path) {
    std::string reason;
    if (!SaveResultFile(document.Doc().m_listing.Lines(), path, reason)) {
        ShowMessageBox(m_area.window(), Report("Failed to save document.", path, reason));
        return false;
    }
    document.Doc().SetModifiedFlag(false);
    document.SetPathName(path);
    document.SetTitle(FileNameOf(path));
    if (!document.Frames().isEmpty())
        UpdateTitles(document);
    emit ResultFileUsed(QString::fromLocal8Bit(path));
    return true;
}

bool CDocManager::SaveModified(CLorvaneDocument& document) {
    CLorvaneDoc& doc = document.Doc();
    if (doc.IsSearching()) {
        ShowMessageBox(
            m_area.window(),
            QStringLiteral("Currently processing files.  Won't CLOSE until search is COMPLETE!\n"
                           "If you wish to abort the find operation, double click on one of\n"
                           "the DISPLAYED lines in the ACTIVE Lorvane window!!!!"));
        return false;
    }
    doc.m_bClosing = true;
    return true;
}

bool CDocManager::CanCloseFrame(CChildFrame& frame, bool bViewBusy) {
    CLorvaneDocument& document = frame.Document();
    // Another window of the document may close, unless its view is the one
    // whose search or frame build is under way.
    if (document.Frames().size() > 1 && !bViewBusy) {
        document.Frames().removeAll(&frame);
        return true;
    }
    if (!SaveModified(document))
        return false;
    if (document.IsBusy()) {
        // The operation stops at its next look at the closing flag; the
        // document goes once it has unwound.
        document.RequestClose();
        return false;
    }
    document.Frames().removeAll(&frame);
    Forget(document);
    return true;
}

void CDocManager::CloseIfRequested(CLorvaneDocument& document) {
    if (!document.IsCloseRequested() || document.IsBusy())
        return;
    // Closed from the event loop, once the view's own call has returned.
    QMetaObject::invokeMethod(
        this, [this, &document] { Forget(document); }, Qt::QueuedConnection);
}

void CDocManager::Forget(CLorvaneDocument& document) {
    auto it = std::find_if(m_arrDocuments.begin(), m_arrDocuments.end(),
                           [&](const auto& d) { return d.get() == &document; });
    if (it == m_arrDocuments.end())
        return;
    // The windows keep the document alive until they are gone; nothing of
    // theirs runs for it any more.
    std::shared_ptr<CLorvaneDocument> owned = std::move(*it);
    m_arrDocuments.erase(it);
    owned->Doc().m_bClosing = true;
    for (CChildFrame* frame : owned->Frames())
        frame->deleteLater();
    owned->Frames().clear();
    emit DocumentsChanged(Count());
}

CLorvaneDocument* CDocManager::FirstSearching() const {
    for (const auto& document : m_arrDocuments) {
        if (document->Doc().IsSearching())
            return document.get();
    }
    return nullptr;
}

void CDocManager::CloseOrDefer(CLorvaneDocument& document) {
    document.Doc().m_bClosing = true;
    if (document.IsBusy())
        document.RequestClose(); // goes once its frame build or file read has unwound
    else
        Forget(document);
}

bool CDocManager::CloseAllDocuments() {
    // One searching document refuses the whole exit before any other is
    // marked as closing, so a refused exit leaves every document as it was.
    if (CLorvaneDocument* searching = FirstSearching()) {
        SaveModified(*searching);
        return false;
    }
    CloseAll();
    return m_arrDocuments.empty();
}

void CDocManager::CloseAll() {
    CLorvaneDocument* searching = FirstSearching();
    std::vector<CLorvaneDocument*> closing;
    for (const auto& document : m_arrDocuments) {
        if (!document->Doc().IsSearching())
            closing.push_back(document.get());
    }
    for (CLorvaneDocument* document : closing)
        CloseOrDefer(*document);
    // A window whose search runs stays open; the close guard says why.
    if (searching != nullptr)
        SaveModified(*searching);
}

bool CDocManager::HasDeferredCloses() const {
    return std::any_of(m_arrDocuments.begin(), m_arrDocuments.end(),
                       [](const auto& document) { return document->IsCloseRequested(); });
}
