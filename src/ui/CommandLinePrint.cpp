/*
 * Prints a result file from the command line. ParsePrintSwitches turns the arguments into a
 * request. RunCommandLinePrint then picks a QPrinter (a PDF file, a named printer or the default)
 * and reads the file into a fresh CLorvaneDoc through a host that only collects messages. It
 * prepares the print pages and hands the listing lines to CListingPrinter. Each failure appends a
 * line to the caller's error text and returns 1.
 */
#include "ui/CommandLinePrint.h"

#include "display/DisplayFrames.h"
#include "display/PrintPages.h"
#include "display/ResultFileReader.h"
#include "platform/Paths.h"
#include "search/ListingText.h"
#include "search/LorvaneDoc.h"
#include "ui/ListingPrinter.h"
#include "ui/LocalText.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace {

const QLatin1String kPrint("-p");
const QLatin1String kPrintTo("-pt");

// The reader's window while a result file is read for printing: there is
// none; its messages are kept for standard error.
class CPrintReadHost : public CSilentSearchHost {
  public:
    void ShowMessage(std::string_view text, EMessageIcon) override {
        // Messages are appended as they come, so several run together in their order.
        m_strMessages += FromLocal(text);
    }

    const QString& Messages() const { return m_strMessages; }

  private:
    QString m_strMessages;
};

QString Shown(const std::string& path) {
    return QString::fromLocal8Bit(EscapeName(path));
}

// "There is no printer named X" with the printers there are.
QString NoSuchPrinter(const QString& name) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return QStringLiteral(
               "there is no printer named \"%1\" (%2); a name ending in \".pdf\" writes a PDF file")
        .arg(name, names.isEmpty()
                       ? QStringLiteral("no printer is set up")
                       : QStringLiteral("printers: ") + names.join(QStringLiteral(", ")));
}

} // namespace

std::optional<SPrintRequest> ParsePrintSwitches(const QStringList& args) {
    SPrintRequest request;
    bool bPrint = false;
    bool bFile = false;
    // With "-pt Office out.res", Office becomes the printer (++i then skips it) and out.res
    // becomes the file. With "a.res -p b.res", a.res is kept, since it is the first non-switch.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == kPrint) {
            bPrint = true;
        } else if (arg == kPrintTo) {
            bPrint = true;
            request.bNamedPrinter = true;
            if (i + 1 >= args.size()) {
                request.strError = QStringLiteral(
                    "-pt needs a printer and a result file: lorvane -pt PRINTER FILE");
                // A -pt with nothing after it returns at once, before any file is looked for.
                return request;
            }
            request.strPrinter = args[++i];
        } else if (!arg.startsWith(QLatin1Char('-')) && !bFile) {
            request.strFile = arg;
            bFile = true;
        }
    }
    // Without -p or -pt this is not a print command line, even when a file was named.
    if (!bPrint)
        return std::nullopt;
    if (!bFile) {
        request.strError =
            request.bNamedPrinter
                ? QStringLiteral("-pt needs a printer and a result file: lorvane -pt PRINTER FILE")
                : QStringLiteral("-p needs a result file: lorvane -p FILE");
    }
    return request;
}

bool HasPrintSwitch(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // argv[0] is skipped, and the raw arguments are compared as Latin-1 bytes, which needs no
        // application object.
        const QLatin1String arg(argv[i]);
        if (arg == kPrint || arg == kPrintTo)
            return true;
    }
    return false;
}

bool IsPdfTarget(const QString& printer) {
    return printer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

int RunCommandLinePrint(const SPrintRequest& request, const std::string& strSettingsFile,
                        QString& errors) {
    // Each failure adds one "lorvane: " line ending in a newline and gives exit status 1.
    const auto fail = [&errors](const QString& text) {
        errors += QStringLiteral("lorvane: ") + text;
        if (!errors.endsWith(QLatin1Char('\n')))
            errors += QLatin1Char('\n');
        return 1;
    };
    if (!request.strError.isEmpty())
        return fail(request.strError);

    // The printer first: a missing one is known before a long read.
    std::unique_ptr<QPrinter> printer;
    // A -pt name ending in .pdf always makes a PDF writer, even if a printer of that name exists.
    if (request.bNamedPrinter && IsPdfTarget(request.strPrinter)) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(request.strPrinter);
    } else {
        // isNull covers both an unknown printer name and the case of no default printer.
        const QPrinterInfo info = request.bNamedPrinter
                                      ? QPrinterInfo::printerInfo(request.strPrinter)
                                      : QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            return fail(
                request.bNamedPrinter
                    ? NoSuchPrinter(request.strPrinter)
                    : QStringLiteral("there is no printer to print on; write a PDF file instead: "
                                     "lorvane -pt FILE.pdf %1")
                          .arg(request.strFile));
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }

    // A relative file name is resolved against the current directory after encoding it with the
    // file system's encoding.
    const std::string path =
        MakeAbsolutePath(QFile::encodeName(request.strFile).toStdString(), CurrentDirectory());
    CLorvaneDoc doc;
    // The settings file's preferences are loaded before the read, so the read runs with them.
    doc.OnNewDocument(strSettingsFile, CurrentDirectory());
    CPrintReadHost host;
    std::string reason;
    switch (ReadResultFile(doc, path, host, reason)) {
    case EReadOutcome::Read:
        break;
    case EReadOutcome::CannotOpen:
        return fail(QStringLiteral("Failed to open document.\n%1\n%2")
                        .arg(Shown(path), QString::fromLocal8Bit(reason)));
    case EReadOutcome::Refused:
    case EReadOutcome::Abandoned:
        // A refused or abandoned read reports the reader's own messages when it gave any, else the
        // generic line.
        return fail(host.Messages().isEmpty()
                        ? QStringLiteral("Failed to open document.\n") + Shown(path)
                        : host.Messages());
    }
    // A zero from PreparePrintPages is reported as a file holding no listing line.
    if (PreparePrintPages(doc) == 0)
        return fail(QStringLiteral("File %1:\nholds no listing line: there is nothing to print.")
                        .arg(Shown(path)));

    // The document name is the last path part, so "runs/a.res" gives "a.res". With no slash,
    // lastIndexOf gives -1 and mid(0) keeps the whole name.
    const qsizetype slash = request.strFile.lastIndexOf(QLatin1Char('/'));
    printer->setDocName(request.strFile.mid(slash + 1));
    printer->setCreator(QStringLiteral("Lorvane"));
    QString error;
    // The printer gets the listing lines and the line count in doc.m_nPrintPageLines, read after
    // the pages were prepared.
    if (!CListingPrinter(doc.m_listing.Lines(), doc.m_nPrintPageLines).Print(*printer, error))
        return fail(error);
    return 0;
}
