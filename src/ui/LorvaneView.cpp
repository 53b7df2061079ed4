#include "ui/LorvaneView.h"

#include "platform/ProfileFile.h"

#include "display/DisplayFrames.h"
#include "display/EditorCommand.h"
#include "display/PrintPages.h"
#include "platform/ProgramStart.h"
#include "search/LineStore.h"
#include "search/ListingText.h"
#include "ui/DisplayText.h"
#include "ui/FileFiltersDlg.h"
#include "ui/HitHighlighter.h"
#include "ui/ListCommands.h"
#include "ui/ListingDelegate.h"
#include "ui/ListingFont.h"
#include "ui/ListingModel.h"
#include "ui/ListingPrinter.h"
#include "ui/LocalText.h"
#include "ui/LorvaneDocument.h"
#include "ui/MessageBox.h"
#include "ui/PreferencesDlg.h"
#include "ui/PreviewPane.h"
#include "ui/SearchAgain.h"
#include "ui/SearchCriteriaDlg.h"
#include "ui/StartDirFilterDlg.h"
#include "ui/StickyHeader.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

CLorvaneView::CLorvaneView(CLorvaneDocument& document, const SViewSettings& settings,
                           QWidget* parent)
    : QWidget(parent), m_document(document), m_strSettingsFile(settings.strSettingsFile),
      m_host(*this, document, settings.nFrameSize, settings.writer,
             {[this](int nIndex) { OnLineAppended(nIndex); }, [this] { FlushRows(); }}),
      m_run(document.Doc(), m_host),
      m_pModel(new CListingModel(document.Doc().m_listing.Lines(), this)),
      m_pDelegate(new CListingDelegate(this)), m_pList(new CListingList(this)),
      m_pCommands(new CListCommands(*this)),
      m_pPreview(new CPreviewPane(document, settings.strSettingsFile, this)),
      m_nFrameSize(settings.nFrameSize),
      m_pager([this] { return IsBusy(); },
              [this](int nFrame, bool bSelectLast) { ShowFrame(nFrame, bSelectLast); }, *this),
      m_pHighlighter(std::make_unique<CHitHighlighter>(document.Doc().m_listing.Lines(),
                                                       document.Doc().m_criteria)),
      m_pStickyHeader(new CStickyHeader(*m_pList, *m_pModel, document.Doc().m_listing.Lines())) {
    setObjectName(QStringLiteral("CLorvaneView"));
    m_pList->setObjectName(QStringLiteral("m_wndList"));
    m_pList->setModel(m_pModel);
    m_pList->setItemDelegate(m_pDelegate);
    m_pList->setUniformItemSizes(true);
    // Shift and Ctrl with clicks or arrows, and Ctrl+A, select lines to copy;
    // the current line is the one a double-click or Enter opens.
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_pDelegate->SetHighlighter(m_pHighlighter.get());
    m_pList->SetHeader(m_pStickyHeader);
    m_fontProportional = m_pList->font();
    m_pDelegate->Measure(m_pList->font());
    // The preview shows its text in the listing's font, whichever it is.
    connect(this, &CLorvaneView::ListingFontChanged, m_pPreview, &CPreviewPane::SetTextFont);
    if (ReadFixedPitchFont(m_strSettingsFile))
        SetFixedPitchFont(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPreview->PlaceBelow(m_pList));
    m_pPreview->SetTextFont(m_pList->font());
    connect(m_pList->selectionModel(), &QItemSelectionModel::currentChanged, m_pPreview,
            [this](const QModelIndex& index) { m_pPreview->ShowRow(*m_pModel, index); });
    connect(m_pList, &QListView::doubleClicked, this, &CLorvaneView::OnDblclkList);
    // Keyboard users open the selected line with Enter; a context menu
    // offers the same.
    m_pList->installEventFilter(this);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = BuildContextMenu(m_pList->indexAt(pos));
        menu->popup(m_pList->viewport()->mapToGlobal(pos));
    });
    LayoutList();
}

CLorvaneView::~CLorvaneView() {
    // The highlighter goes before the list and its delegate (Qt deletes
    // children after the members).
    m_pDelegate->SetHighlighter(nullptr);
}

void CLorvaneView::EnterBusy() {
    ++m_nBusy;
    m_document.EnterBusy();
    m_host.Pacer().BeginPacing();
}

void CLorvaneView::LeaveBusy() {
    --m_nBusy;
    m_document.LeaveBusy();
    m_host.Pacer().EndPacing();
    m_host.Pacer().ApplyWaitCursor();
    emit StateChanged();
    // A close accepted while the view was busy happens now.
    emit BusyEnded();
}

void CLorvaneView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_bFirstDraw)
        return;
    m_bFirstDraw = false;
    QTimer::singleShot(0, this, &CLorvaneView::OnFirstDraw);
}

void CLorvaneView::OnFirstDraw() {
    CLorvaneDoc& doc = m_document.Doc();
    if (doc.m_bClosing)
        return;
    LayoutList();
    if (doc.m_listing.LineCount() == 0) {
        StartSearch();
        return;
    }
    // A listing read from a file (or another window on a finished listing)
    // shows its first frame.
    if (!doc.IsSearching() && !m_pager.m_bFrameBuilt && !m_document.IsBusy()) {
        m_pager.m_nFrameCount = FrameCount(doc.m_listing.LineCount(), m_nFrameSize);
        m_pager.m_bBuildingFrame = true;
        BuildFrame(0, std::min(doc.m_listing.LineCount(), m_nFrameSize));
        if (doc.m_bClosing)
            return;
        doc.m_bFramePending = false;
        doc.m_bStarted = true;
        if (m_pModel->rowCount() > 0)
            m_pList->setCurrentIndex(m_pModel->index(0));
    }
}

void CLorvaneView::StartSearch() {
    CLorvaneDoc& doc = m_document.Doc();
    CSearchCriteriaDlg dialog(doc, m_strSettingsFile, this);
    if (doc.m_bStarted)
        return;
    doc.m_bStarted = true;
    if (const auto& repeated = m_document.RepeatedCriteria()) {
        dialog.StartWith(*repeated);
    } else {
        // Every search starts with an empty Lorvane and the two case options off.
        dialog.m_strFind.clear();
        dialog.m_bDlgWholeWord = false;
        dialog.m_bDlgMatchCase = false;
    }
    m_bAskingCriteria = true;
    const int nResult = RunDialog(dialog);
    m_bAskingCriteria = false;
    if (nResult != QDialog::Accepted) {
        LayoutList();
        update();
        return;
    }
    EnterBusy();
    if (!doc.m_criteria.m_bSelectFiles)
        AskStartDirectory();
    m_host.SetWaitCursor(true);
    m_document.AskToStop(false);
    m_document.SetSearchStart(std::chrono::system_clock::now());
    const SRunSummary summary = m_run.RunSearch();
    RememberLastPath(summary.strLastPath);
    m_pModel->SetHeaderLines(summary.nHeaderLines);
    FlushRows();
    m_host.SetWaitCursor(false);
    m_pager.m_nFrameCount = FrameCount(summary.nLinesListed, m_nFrameSize);
    if (m_pModel->rowCount() > 0)
        m_pList->setCurrentIndex(m_pModel->index(0));
    LayoutList();
    update();
    LeaveBusy();
}

void CLorvaneView::AskStartDirectory() {
    CLorvaneDoc& doc = m_document.Doc();
    CStartDirFilterDlg dialog(StartDirChoiceFor(m_document), m_strSettingsFile, this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        doc.m_criteria.m_bStartDirCancelled = true;
        return;
    }
    SStartDir& start = doc.m_criteria.m_startDir;
    start.m_strStartDir = ToLocal(dialog.m_strStartDir);
    start.m_strFilter = ToLocal(dialog.m_strFilter);
    start.m_bSubDirs = dialog.m_bSubDirs;
    start.m_strExclude = ToLocal(dialog.m_strExclude);
    start.m_bGitIgnore = dialog.m_bGitIgnore;
    start.m_bHidden = dialog.m_bHidden;
    // The document offers the same choices to its next search.
    doc.m_prefs.m_strLastFilter = start.m_strFilter;
    doc.m_prefs.m_strLastExclude = start.m_strExclude;
    doc.m_prefs.m_arrExcludeHistory = dialog.m_arrExcludeHistory;
    doc.m_prefs.m_bGitIgnore = dialog.m_bGitIgnore;
    doc.m_prefs.m_bHidden = dialog.m_bHidden;
    RememberLastPath(start.m_strStartDir);
}

void CLorvaneView::RememberLastPath(const std::string& strPath) {
    if (strPath.empty())
        return;
    m_document.Doc().m_prefs.m_strLastPath = strPath;
    WritePrivateProfileStringA("Preferences", "LastPath", strPath, m_strSettingsFile);
}

void CLorvaneView::LayoutList() {
    ApplyBorder();
    m_pList->doItemsLayout();
    m_pList->viewport()->update();
}

void CLorvaneView::ApplyBorder() {
    // The border band is m_nBorder window borders (one pixel each) wide.
    const int border = std::max(0, m_document.Doc().m_prefs.m_nBorder);
    if (layout()->contentsMargins() != QMargins(border, border, border, border))
        layout()->setContentsMargins(border, border, border, border);
}

void CLorvaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the band: the list lays its rows out for its new size by itself,
    // which a listing of many rows would not want done twice.
    if (m_document.Doc().m_bStarted)
        ApplyBorder();
}

void CLorvaneView::FlushRows() {
    const int nShown = m_pModel->rowCount();
    if (m_nPendingRows <= nShown)
        return;
    m_pModel->ShowRows(m_nPendingRows);
    MeasureRows(nShown, m_nPendingRows);
    // New rows throw the list's layout away until its delayed layout runs;
    // a paint before that would show a blank list. Laying out now lets the
    // pump that follows paint the rows.
    m_pList->doItemsLayout();
}

void CLorvaneView::MeasureRows(int nFirstRow, int nEndRow) {
    // In fractions of a pixel: a font whose advances are not whole pixels
    // (a fixed-pitch one at 7.2) would otherwise come out short of its end.
    const QFontMetricsF metrics(m_pList->font());
    if (m_arrAsciiWidths[0] < 0) {
        // Plain ASCII text is measured by adding the widths of its
        // characters: shaping every listing line would cost more than the
        // search that found it.
        for (int c = 0; c < 128; ++c)
            m_arrAsciiWidths[c] = metrics.horizontalAdvance(QChar(c < 32 ? ' ' : c));
        m_dWidestAscii =
            *std::max_element(std::begin(m_arrAsciiWidths), std::end(m_arrAsciiWidths));
    }
    const CLineStore& store = m_document.Doc().m_listing.Lines();
    const int nFirstLine = m_pModel->FirstLine();
    int nWidest = m_nMaxLinePixels;
    for (int row = nFirstRow; row < nEndRow; ++row) {
        const std::string_view text = store.Line(static_cast<std::size_t>(nFirstLine + row));
        if (static_cast<qreal>(text.size()) * m_dWidestAscii <= nWidest)
            continue;
        qreal dWidth = 0;
        for (const char ch : text) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte >= 128) {
                dWidth = metrics.horizontalAdvance(DisplayText(text)); // other scripts are shaped
                break;
            }
            dWidth += m_arrAsciiWidths[byte];
        }
        nWidest = std::max(nWidest, static_cast<int>(std::ceil(dWidth)));
    }
    m_nMaxLinePixels = nWidest;
    m_pDelegate->SetMaxLineWidth(nWidest);
}

QFont CLorvaneView::ListingFont() const {
    return m_pList->font();
}

void CLorvaneView::SetFixedPitchFont(bool bFixedPitch) {
    const QFont font = ListingFontOf(bFixedPitch, m_fontProportional);
    if (font == m_pList->font())
        return;
    m_pList->setFont(font);
    m_pDelegate->Measure(font);
    // Every shown row measured again in the new font.
    m_arrAsciiWidths[0] = -1;
    m_nMaxLinePixels = 0;
    MeasureRows(0, m_pModel->rowCount());
    m_pList->doItemsLayout();
    m_pList->viewport()->update();
    emit ListingFontChanged(font);
}

void CLorvaneView::OnLineAppended(int nIndex) {
    // Rows reach the list in batches, before each pump and at the end.
    m_nPendingRows = std::max(m_nPendingRows, nIndex + 1 - m_pModel->FirstLine());
}

void CLorvaneView::BuildFrame(int nFirst, int nEnd) {
    EnterBusy();
    m_host.SetWaitCursor(true);
    ShowFrameProgress(0);
    m_pModel->Clear(nFirst);
    m_nPendingRows = 0;
    m_nMaxLinePixels = 0;
    m_pDelegate->SetMaxLineWidth(0);
    const int n = nEnd - nFirst;
    const int step = n / 10;
    int threshold = nFirst + step;
    int percent = 0;
    const CLorvaneDoc& doc = m_document.Doc();
    for (int i = nFirst; i < nEnd && !doc.m_bClosing; ++i) {
        m_nPendingRows = i - nFirst + 1;
        if (i > threshold) {
            threshold += step;
            percent += 10;
            FlushRows();
            ShowFrameProgress(percent);
        }
    }
    if (doc.m_bClosing) {
        m_host.SetWaitCursor(false);
        LeaveBusy();
        return;
    }
    FlushRows();
    m_pager.m_bFrameBuilt = true;
    m_pager.m_bBuildingFrame = false;
    ShowFrameProgress(110);
    m_host.SetWaitCursor(false);
    m_pList->viewport()->update();
    LeaveBusy();
}

void CLorvaneView::ShowFrameProgress(int nPercent) {
    m_host.SetStatusText(0, FrameProgressPane0(nPercent, m_pager.m_nCurrentFrame));
    m_host.SetStatusText(1, FrameProgressPane1(nPercent));
    m_host.SetStatusText(2, "");
    PumpWithCursorLifted();
}

void CLorvaneView::PumpWithCursorLifted() {
    m_host.SetWaitCursor(false);
    m_host.PumpMessages();
    m_host.SetWaitCursor(true);
}

void CLorvaneView::ShowFrameStatus() {
    const int nLines = m_document.Doc().m_listing.LineCount();
    m_host.SetStatusText(
        1, FrameLinesText(m_pager.m_nCurrentFrame, m_pager.m_nFrameCount, nLines, m_nFrameSize));
    m_host.SetStatusText(2, FrameNumberText(m_pager.m_nCurrentFrame, m_pager.m_nFrameCount));
}

bool CLorvaneView::HasFrameStatus() const {
    return m_document.Doc().m_bStarted && !m_bAskingCriteria;
}

void CLorvaneView::ShowFrame(int nFrame, bool bSelectLast) {
    m_pager.m_nCurrentFrame = nFrame;
    const SFrameRange range =
        FrameRange(nFrame, m_document.Doc().m_listing.LineCount(), m_nFrameSize);
    m_pager.m_bBuildingFrame = true;
    BuildFrame(range.nFirst, range.nEnd);
    if (m_document.Doc().m_bClosing)
        return;
    const int rows = m_pModel->rowCount();
    if (rows > 0)
        m_pList->setCurrentIndex(m_pModel->index(bSelectLast ? rows - 1 : 0));
    ShowFrameStatus();
}

void CLorvaneView::OnDblclkList(const QModelIndex& index) {
    CLorvaneDoc& doc = m_document.Doc();
    // Any window of a searching document takes the double-click that
    // stops its search.
    if (doc.IsSearching()) {
        m_document.AskToStop(true);
        return;
    }
    // The model knows what a row opens; a row that opens nothing (a header or
    // blank line, a hit without a file line, a path not beginning with "/")
    // only beeps.
    const std::optional<SHitTarget> target = m_pModel->HitTarget(index);
    if (!target) {
        m_host.Beep();
        return;
    }
    const std::vector<std::string> args =
        EditorArguments(doc.m_prefs.m_strEditor, target->strPath, target->nLine);
    if (args.empty()) {
        m_host.Beep();
        return;
    }
    m_host.SetWaitCursor(true);
    const int nError = StartDetachedProgram(args);
    m_host.SetWaitCursor(false);
    m_host.Pacer().ApplyWaitCursor();
    if (nError != 0)
        ShowMessageBox(
            this, QStringLiteral("Could not start the editor\n%1\n%2")
                      .arg(FromLocal(EscapeName(args.front())), FromLocal(std::strerror(nError))));
}

QMenu* CLorvaneView::BuildContextMenu(const QModelIndex& index) {
    return m_pCommands->BuildContextMenu(index);
}

bool CLorvaneView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnDblclkList(m_pList->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CLorvaneView::OnPreferences() {
    CPreferencesDlg dialog(m_document.Doc(), m_strSettingsFile, this);
    const bool bSaved = RunDialog(dialog) == QDialog::Accepted;
    // A saved "Border" shows at once in every window of this document
    // (their owner applies it), without waiting for a size change.
    if (bSaved)
        emit PreferencesSaved();
    // Whatever button closed it, the whole view is repainted.
    update();
    m_pList->viewport()->update();
}

void CLorvaneView::OnFileFilters() {
    CFileFiltersDlg dialog(m_document.Doc(), m_strSettingsFile, this);
    RunDialog(dialog);
}

bool CLorvaneView::OnPreparePrinting(QPrinter& printer, bool bDialog) {
    CLorvaneDoc& doc = m_document.Doc();
    if (PreparePrintPages(doc) == 0)
        return false;
    // Each job starts with every page chosen, whatever the last one printed.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setDocName(m_document.Title());
    if (!bDialog)
        return true;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, doc.m_nPrintPages);
    // Its page range offers the whole listing, not just page 1.
    dialog.setFromTo(1, doc.m_nPrintPages);
    return RunDialog(dialog) == QDialog::Accepted;
}

void CLorvaneView::OnFilePrint(QPrinter& printer) {
    // Held busy while the dialog lets events through, so the document stays.
    EnterBusy();
    if (OnPreparePrinting(printer, true)) {
        const CLorvaneDoc& doc = m_document.Doc();
        QString error;
        m_host.SetWaitCursor(true);
        const bool bPrinted =
            CListingPrinter(doc.m_listing.Lines(), doc.m_nPrintPageLines).Print(printer, error);
        m_host.SetWaitCursor(false);
        if (!bPrinted)
            ShowMessageBox(this, error, EMessageIcon::Stop);
    }
    LeaveBusy();
}

void CLorvaneView::OnFilePrintPreview(QPrinter& printer, int& nPreviewPages) {
    if (!OnPreparePrinting(printer, false))
        return;
    EnterBusy();
    {
        const CLorvaneDoc& doc = m_document.Doc();
        const CListingPrinter pages(doc.m_listing.Lines(), doc.m_nPrintPageLines);
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
        // The preview asks for every page; a print from its own Print button
        // asks for the pages chosen there.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [&pages](QPrinter* target) { pages.DrawJob(*target); });
        const char* mode = nPreviewPages >= 2 ? "facingModeAction" : "singleModeAction";
        if (auto* action = dialog.findChild<QAction*>(QLatin1String(mode)))
            action->trigger();
        RunDialog(dialog);
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
            // The overview of all pages has no count of its own: the last
            // count stays.
            if (preview->viewMode() == QPrintPreviewWidget::SinglePageView)
                nPreviewPages = 1;
            else if (preview->viewMode() == QPrintPreviewWidget::FacingPagesView)
                nPreviewPages = 2;
        }
    }
    LeaveBusy();
}
