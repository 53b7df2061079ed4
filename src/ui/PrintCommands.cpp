// Printing from the desktop: the view's Print and Print Preview, and the
// main window's Print Setup, which chooses the printer both then use.
#include "display/PrintPages.h"
#include "ui/ListingPrinter.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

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
        SetWaitCursor(true);
        const bool bPrinted =
            CListingPrinter(doc.m_listing.Lines(), doc.m_nPrintPageLines).Print(printer, error);
        SetWaitCursor(false);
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

QPrinter& CMainFrame::Printer() {
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_pPrinter->setCreator(QStringLiteral("Lorvane"));
    }
    return *m_pPrinter;
}

void CMainFrame::OnFilePrintSetup() {
    QPrintDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Only the printer and its page setup are chosen here; nothing prints.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    RunDialog(dialog);
}
