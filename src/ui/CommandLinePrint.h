// Printing a result file from the command line, without a window or a
// dialog: "lorvane -p FILE" prints it on the default printer, "lorvane -pt
// PRINTER FILE" on the printer named; a PRINTER ending in ".pdf" is a PDF
// file that the pages are written to.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

struct SPrintRequest {
    QString strFile;            // the result file to print
    QString strPrinter;         // -pt: the printer or PDF file named
    bool bNamedPrinter = false; // -pt was given (else the default printer)
    QString strError;           // a switch without its arguments: what is missing
};

// The print switches among `args` (the arguments after the program's name),
// or nothing when there is none. The argument after -pt is its PRINTER; FILE
// is the first argument that is neither a switch nor that PRINTER. A switch
// that lacks its arguments gives a request whose strError says so.
std::optional<SPrintRequest> ParsePrintSwitches(const QStringList& args);

// Whether the program's arguments hold a print switch (looked at before the
// application object exists).
bool HasPrintSwitch(int argc, char** argv);

// Whether `printer` names a PDF file: it ends in ".pdf", in any case.
bool IsPdfTarget(const QString& printer);

// Runs `request`: finds the printer, reads the result file (the document's
// preferences loaded from `strSettingsFile` first) and prints every page of
// it. Returns the exit status: 0 when the pages were printed; 1, with the
// lines for standard error in `errors` (each begins "lorvane: "), when the
// command line lacks an argument, there is no printer (or none of that
// name), the file cannot be read or is refused (the reader's own text), it
// holds no line, or the printer or PDF file fails. A failed PDF leaves no
// file behind and an old one as it was. Shows no window and does not pump
// events.
int RunCommandLinePrint(const SPrintRequest& request, const std::string& strSettingsFile,
                        QString& errors);
