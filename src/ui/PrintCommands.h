// The main window's print commands: Print and Print Preview of the active
// view, on the session's printer, and Print Setup, which chooses it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class CLorvaneView;
class QPrinter;
class QWidget;

class CPrintCommands : public QObject {
    Q_OBJECT
  public:
    // `activeView` tells the view of the active window (nullptr with none);
    // `window` (the main window) owns this object and parents Print Setup.
    CPrintCommands(std::function<CLorvaneView*()> activeView, QWidget& window);
    ~CPrintCommands() override;

    // Print and Print Preview: the active view's, on Printer(); nothing
    // without an active view. Pump events while their dialogs are shown.
    void OnFilePrint();
    void OnFilePrintPreview();
    // The printer that Print and Print Preview use for the rest of the
    // session: the default printer (or a PDF file when there is none) until
    // Print Setup chooses another.
    QPrinter& Printer();
    // Print Setup: the print dialog on the session's printer, to choose the
    // printer and its page setup. Pumps events while it is shown.
    void OnFilePrintSetup();
    // The pages Print Preview shows side by side when it opens; a preview
    // keeps the number it was closed with ("PreviewPages").
    int PreviewPages() const { return m_nPreviewPages; }
    void SetPreviewPages(int nPages) { m_nPreviewPages = nPages; }

  private:
    std::function<CLorvaneView*()> m_activeView;
    QWidget& m_window;
    std::unique_ptr<QPrinter> m_pPrinter; // made when first asked for
    int m_nPreviewPages = 1;
};
