/*
 * Forwards Print and Print Preview to the view the activeView callback returns, doing nothing when
 * it returns nullptr, on one QPrinter made on first use and kept for this object's life, so Print
 * Setup, which opens a print dialog on that same printer, carries its choices into later prints.
 */
#include "ui/PrintCommands.h"

#include "ui/LorvaneView.h"
#include "ui/MessageBox.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

CPrintCommands::CPrintCommands(std::function<CLorvaneView*()> activeView, QWidget& window)
    : QObject(&window), m_activeView(std::move(activeView)), m_window(window) {}

// Defined here, where QPrinter is complete, so the unique_ptr can delete it.
CPrintCommands::~CPrintCommands() = default;

void CPrintCommands::OnFilePrint() {
    if (CLorvaneView* view = m_activeView())
        view->OnFilePrint(Printer());
}

void CPrintCommands::OnFilePrintPreview() {
    if (CLorvaneView* view = m_activeView())
        view->OnFilePrintPreview(Printer(), m_nPreviewPages);
}

QPrinter& CPrintCommands::Printer() {
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_pPrinter->setCreator(QStringLiteral("Lorvane"));
    }
    return *m_pPrinter;
}

void CPrintCommands::OnFilePrintSetup() {
    QPrintDialog dialog(&Printer(), &m_window);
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
