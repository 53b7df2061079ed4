/*
 * Shows, under a window's listing, the file line chosen in the listing. ShowRow records the row
 * and marks it stale. Refresh then turns it into a blank pane, a failure reason or an
 * SPreviewRequest for the background CPreviewReader, whose answer comes back through
 * OnPreviewRead. A hidden pane reads nothing; showEvent or SetShown picks up the stale row later.
 * The context spin box and the splitter sizes are kept in the settings file's Preferences section.
 */
#include "ui/PreviewPane.h"

#include "platform/ProfileFile.h"
#include "search/LineStore.h"
#include "search/MatchSpanFinder.h"
#include "ui/DisplayText.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneDocument.h"
#include "ui/PreviewReader.h"
#include "ui/PreviewText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kSection = "Preferences";
constexpr int kDefaultContext = 3;
constexpr int kMaxContext = 50;

} // namespace

CPreviewPane::CPreviewPane(CLorvaneDocument& document, std::string strSettingsFile, QWidget* parent)
    : QWidget(parent), m_document(document), m_strSettingsFile(std::move(strSettingsFile)),
      m_pNotice(new QLabel(this)), m_pContext(new QSpinBox(this)), m_pText(new CPreviewText(this)),
      m_pReader(new CPreviewReader([this](SPreview preview) { OnPreviewRead(std::move(preview)); },
                                   this)),
      m_pSaveSizes(new QTimer(this)) {
    setObjectName(QStringLiteral("PreviewPane"));
    m_pNotice->setObjectName(QStringLiteral("PreviewNotice"));
    m_pNotice->setTextFormat(Qt::PlainText);
    m_pContext->setObjectName(QStringLiteral("PreviewContext"));
    m_pContext->setRange(0, kMaxContext);
    // A stored value outside 0 .. 50 is clamped rather than refused, so a hand-edited -5 becomes 0
    // and 80 becomes 50.
    m_pContext->setValue(std::clamp(
        GetPrivateProfileIntA(kSection, "PreviewContext", kDefaultContext, m_strSettingsFile), 0,
        kMaxContext));
    m_pContext->setToolTip(QStringLiteral("Lines shown before and after the hit"));
    auto* label = new QLabel(QStringLiteral("Context lines:"), this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_pNotice, 1);
    bar->addWidget(label);
    bar->addWidget(m_pContext);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_pText, 1);
    connect(m_pContext, &QSpinBox::valueChanged, this, &CPreviewPane::OnContextChanged);
    // The splitter's sizes are written once the user has let go of it.
    m_pSaveSizes->setSingleShot(true);
    // Each splitterMoved restarts this single-shot timer, so a drag writes the sizes once, 500 ms
    // after the last move.
    m_pSaveSizes->setInterval(500);
    connect(m_pSaveSizes, &QTimer::timeout, this, &CPreviewPane::SaveSplitterSizes);
    // Nothing is read here: m_bStale is still false, so a pane shown at start stays empty until
    // ShowRow.
    setHidden(!ShownSetting(m_strSettingsFile));
}

CPreviewPane::~CPreviewPane() = default;

bool CPreviewPane::ShownSetting(const std::string& strSettingsFile) {
    return GetPrivateProfileIntA(kSection, "ShowPreview", 0, strSettingsFile) != 0;
}

void CPreviewPane::WriteShownSetting(const std::string& strSettingsFile, bool bShown) {
    WritePrivateProfileStringA(kSection, "ShowPreview", bShown ? "1" : "0", strSettingsFile);
}

QSplitter* CPreviewPane::PlaceBelow(QWidget* list) {
    // The splitter takes the pane's current parent; addWidget below then reparents both the list
    // and this pane into it.
    m_pSplitter = new QSplitter(Qt::Vertical, parentWidget());
    m_pSplitter->setObjectName(QStringLiteral("PreviewSplitter"));
    m_pSplitter->addWidget(list);
    m_pSplitter->addWidget(this);
    // A larger window gives its room to the list.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->setChildrenCollapsible(false);
    const std::string sizes =
        GetPrivateProfileStringA(kSection, "PreviewSplitter", "", m_strSettingsFile);
    const QStringList parts = QString::fromStdString(sizes).split(QLatin1Char(','));
    // Only two positive integers restore the sizes. For example " 400, 150" gives {400, 150},
    // while "400", "0,150" or "" keep Qt's default split.
    if (parts.size() == 2) {
        bool bListOk = false;
        bool bPaneOk = false;
        const int nList = parts[0].trimmed().toInt(&bListOk);
        const int nPane = parts[1].trimmed().toInt(&bPaneOk);
        if (bListOk && bPaneOk && nList > 0 && nPane > 0)
            m_pSplitter->setSizes({nList, nPane});
    }
    connect(m_pSplitter, &QSplitter::splitterMoved, m_pSaveSizes,
            static_cast<void (QTimer::*)()>(&QTimer::start));
    return m_pSplitter;
}

void CPreviewPane::SaveSplitterSizes() {
    // A hidden pane's sizes are not saved, so the last visible split is what comes back.
    if (m_pSplitter == nullptr || isHidden())
        return;
    const QList<int> sizes = m_pSplitter->sizes();
    if (sizes.size() != 2 || sizes[0] <= 0 || sizes[1] <= 0)
        return;
    WritePrivateProfileStringA(kSection, "PreviewSplitter",
                               std::to_string(sizes[0]) + "," + std::to_string(sizes[1]),
                               m_strSettingsFile);
}

void CPreviewPane::ShowRow(const CListingModel& model, const QModelIndex& index) {
    m_target = model.HitTarget(index);
    m_strRowText.clear();
    if (m_target) {
        const CLineStore& store = m_document.Doc().m_listing.Lines();
        // The store is indexed from the model's first line. A row past the stored lines leaves
        // m_strRowText empty, which Refresh treats as a line that shows nothing.
        const auto nLine = static_cast<std::size_t>(model.FirstLine() + index.row());
        if (nLine < store.Count())
            m_strRowText = store.Line(nLine);
    }
    m_bStale = true;
    Refresh();
}

void CPreviewPane::SetShown(bool bShown) {
    // showEvent also calls Refresh. Because Refresh clears m_bStale, the row is requested only
    // once.
    setHidden(!bShown);
    if (bShown)
        Refresh();
}

void CPreviewPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void CPreviewPane::SetTextFont(const QFont& font) {
    m_pText->SetTextFont(font);
}

int CPreviewPane::Context() const {
    return m_pContext->value();
}

QSize CPreviewPane::sizeHint() const {
    // For example, a line spacing of 16, a frame width of 1 and a document margin of 4 give 7 × 16
    // + 2 + 8 = 122. The bar's height and the 2-pixel top margin are added to that.
    const int nLines = 2 * kDefaultContext + 1;
    const int nText = nLines * m_pText->fontMetrics().lineSpacing() + 2 * m_pText->frameWidth() +
                      2 * static_cast<int>(m_pText->document()->documentMargin());
    return {QWidget::sizeHint().width(), m_pContext->sizeHint().height() + 2 + nText};
}

bool CPreviewPane::IsReading() const {
    return m_pReader->IsReading();
}

void CPreviewPane::OnContextChanged(int nLines) {
    // Every step of the spin box is written at once and re-reads the row with the new context.
    WritePrivateProfileStringA(kSection, "PreviewContext", std::to_string(nLines),
                               m_strSettingsFile);
    m_bStale = true;
    Refresh();
}

std::shared_ptr<const CMatchSpanFinder> CPreviewPane::Finder() {
    if (!m_pFinder) {
        // The criteria stay as they were once the search has begun.
        const CLorvaneDoc& doc = m_document.Doc();
        const SSearchCriteria& criteria = doc.m_criteria;
        // Nothing is cached while this returns nullptr, so a later call can still build the finder
        // once the search has started.
        if (!doc.m_bStarted || criteria.m_strFindString.empty())
            return nullptr;
        m_pFinder = std::make_shared<const CMatchSpanFinder>(criteria);
        const SPreparedFindString& prepared = m_pFinder->Prepared();
        // Each line feed in the prepared Find String lets a hit reach one more line. The reader
        // widens its window by this many lines on each side, so one line feed means one extra line
        // before and one after.
        m_nHitLineFeeds = static_cast<unsigned>(
            std::count(prepared.strBytes.begin(), prepared.strBytes.end(), '\n'));
    }
    return m_pFinder;
}

void CPreviewPane::Refresh() {
    if (!m_bStale || isHidden())
        return;
    // The flag is cleared first, so a later ShowRow or context change sets it again and is not
    // lost.
    m_bStale = false;
    const SListingLine line = RecogniseListingLine(m_strRowText);
    if (!m_target || line.eKind == EListingLineKind::Other) {
        // Cancelling raises the reader's ticket, so a read still under way is dropped and cannot
        // overwrite the cleared pane.
        m_pReader->Cancel();
        m_pNotice->clear();
        m_pText->ShowMessage(QString());
        return;
    }
    if (line.eKind == EListingLineKind::Failure) {
        // The reason is all a failure line has to say; its file is not read.
        const std::size_t mark = m_strRowText.rfind(kReasonMark);
        m_pReader->Cancel();
        m_pNotice->clear();
        m_pText->ShowMessage(
            mark == std::string::npos
                ? QString()
                : DisplayText(std::string_view(m_strRowText).substr(mark + kReasonMark.size())));
        return;
    }
    const CLorvaneDoc& doc = m_document.Doc();
    SPreviewRequest request;
    request.strPath = m_target->strPath;
    request.nHitLine = line.eKind == EListingLineKind::Hit ? m_target->nLine : 0;
    request.strListed = m_strRowText;
    request.nContext = m_pContext->value();
    request.nExpandTab = doc.m_prefs.m_nExpandTab;
    // This time lets the reader report the file as changed when it was modified after the search
    // began.
    request.since = m_document.SearchStart();
    request.pFinder = Finder();
    request.nHitLineFeeds = m_nHitLineFeeds;
    // The view gets the same tab width as the request, so tabs in the shown text line up the way
    // the listing expands them.
    m_pText->SetTabSpaces(doc.m_prefs.m_nExpandTab);
    m_pReader->Request(std::move(request));
}

void CPreviewPane::OnPreviewRead(SPreview preview) {
    switch (preview.eNotice) {
    case EPreviewNotice::None:
        m_pNotice->clear();
        break;
    case EPreviewNotice::Changed:
        m_pNotice->setText(QString::fromLatin1(kPreviewChanged));
        break;
    case EPreviewNotice::Gone:
        m_pNotice->setText(QString::fromLatin1(kPreviewGone));
        break;
    case EPreviewNotice::Unreadable:
        // An errno of 0 only comes from a file that opened but is not a regular file.
        m_pNotice->setText(preview.nErrno != 0
                               ? QStringLiteral("The file cannot be read: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(preview.nErrno)))
                               : QStringLiteral("The file is not a regular file."));
        break;
    }
    if (preview.arrLines.empty()) {
        // The notice set above stays, so a gone or unreadable file shows only its note above an
        // empty text.
        m_pText->ShowMessage(QString());
        return;
    }
    m_pText->ShowLines(preview.nFirstLine, std::move(preview.arrLines), preview.nMarkFirst,
                       preview.nMarkLast);
}
