/*
 * Carries out Save and Save As for the active window's document: Save As picks a target in a
 * non-native file dialog, and both hand the write to the document manager. Save goes to Save As
 * when the document has no path. Both do nothing when no view is active or the listing has no
 * lines.
 */
#include "ui/FileCommands.h"

#include "search/LineStore.h"
#include "ui/DocManager.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFileDialog>

CFileCommands::CFileCommands(CDocManager& docs, std::function<CLorvaneView*()> activeView,
                             QWidget& window)
    : QObject(&window), m_docs(docs), m_activeView(std::move(activeView)), m_window(window) {}

// Open mode accepts only an existing file and Save mode any name; the result is the first selected
// file, or empty when the dialog is cancelled.
QString CFileCommands::ChooseFile(bool bSave, const QString& strStart) {
    QFileDialog dialog(&m_window, bSave ? QStringLiteral("Save As") : QStringLiteral("Open"),
                       strStart);
    dialog.setObjectName(bSave ? QStringLiteral("SaveAsDialog") : QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("All Files (*)"));
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void CFileCommands::OnFileSave() {
    CLorvaneView* view = ActiveView();
    if (view == nullptr || view->Document().Doc().m_listing.Lines().Count() == 0)
        return;
    CLorvaneDocument& document = view->Document();
    if (document.PathName().empty()) {
        OnFileSaveAs();
        return;
    }
    // SaveDocument shows its own failure report, so its result is not checked here.
    m_docs.SaveDocument(document, document.PathName());
}

void CFileCommands::OnFileSaveAs() {
    CLorvaneView* view = ActiveView();
    if (view == nullptr || view->Document().Doc().m_listing.Lines().Count() == 0)
        return;
    CLorvaneDocument& document = view->Document();
    // A listing never saved starts in the current folder, under its title.
    const QString start = document.PathName().empty() ? QDir::current().filePath(document.Title())
                                                      : QString::fromLocal8Bit(document.PathName());
    const QString path = ChooseFile(true, start);
    // The path goes back in the local 8-bit encoding that PathName was read with when the dialog
    // was started.
    if (!path.isEmpty())
        m_docs.SaveDocument(document, path.toLocal8Bit().toStdString());
}
