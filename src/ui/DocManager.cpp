#include "ui/DocManager.h"

#include "display/ResultFile.h"
#include "display/ResultFileReader.h"
#include "platform/Paths.h"
#include "search/ListingText.h"
#include "ui/ChildFrame.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MessageBox.h"
#include "ui/ReadHost.h"

#include <QMdiArea>
#include <algorithm>

CDocManager::CDocManager(QMdiArea& area, std::string strSettingsFile)
    : m_area(area), m_strSettingsFile(std::move(strSettingsFile)) {}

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
    auto* frame = new CChildFrame(*it, *this);
    document.Frames().append(frame);
    UpdateTitles(document);
    m_area.addSubWindow(frame);
    // A new window takes most of the area, each a little further in.
    // Before the main window is first shown its area is not laid out yet;
    // the main window's own size stands in for it then.
    QSize area = m_area.viewport()->size();
    if (!m_area.window()->isVisible())
        area = m_area.window()->size() - QSize(20, 110);
    const int offset = 24 * ((static_cast<int>(m_area.subWindowList().size()) - 1) % 6);
    frame->setGeometry(offset, offset, std::max(240, area.width() * 9 / 10 - offset),
                       std::max(150, area.height() * 9 / 10 - offset));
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
        CReadHost host(m_area.window(), m_strSettingsFile);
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
    NewWindow(*raw);
    emit DocumentsChanged(Count());
    emit ResultFileUsed(QString::fromLocal8Bit(path));
    return raw;
}

bool CDocManager::SaveDocument(CLorvaneDocument& document, const std::string& path) {
    std::string reason;
    if (!SaveResultFile(*document.Doc().m_pLines, path, reason)) {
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

bool CDocManager::CanCloseFrame(CChildFrame* frame) {
    CLorvaneDocument& document = frame->Document();
    // Another window of the document may close, unless its view is the one
    // whose search or frame build is under way.
    if (document.Frames().size() > 1 && !frame->View()->IsBusy()) {
        document.Frames().removeAll(frame);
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
    document.Frames().removeAll(frame);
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
