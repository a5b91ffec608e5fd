#pragma once

#include <QString>

enum class PrintStatus {
    Printed,            // the page went to the printer's queue, or into the PDF file
    TooFewOperations,   // fewer than ten operations: nothing to print yet
    FontMissing,        // neither Courier nor Courier New: nothing printed
    NoPrinter,          // no default printer, or no print service to reach it
    QueueStopped,       // the default printer's queue is stopped
    JobRefused,         // the queue did not take the job
    PrinterError,       // the page could not be prepared or sent
    FileError,          // the PDF file could not be written
    NoAnswer,           // the print server did not answer in time: nothing reported as printed
    Cancelled,          // the user stopped the printout: nothing to say
};

// What became of one printout. Nothing here ends the program: the screen shows `message`
// in a message box and, when the printer was the problem, may offer a PDF file instead.
struct PrintOutcome {
    PrintStatus status = PrintStatus::Printed;
    QString message;    // for the message box, in Italian; empty when printed
    QString detail;     // what the print service said, if anything (not for pupils)

    bool ok() const { return status == PrintStatus::Printed; }
    // The page was fine but the printer could not take it: saving a PDF file is a way out.
    bool printerUnavailable() const
    {
        return status == PrintStatus::NoPrinter || status == PrintStatus::QueueStopped
            || status == PrintStatus::JobRefused || status == PrintStatus::PrinterError
            || status == PrintStatus::NoAnswer;
    }

    static PrintOutcome printed() { return {}; }
    static PrintOutcome tooFewOperations();
    static PrintOutcome fontMissing();
    static PrintOutcome noPrinter(const QString &detail = {});
    static PrintOutcome queueStopped(const QString &printer, const QString &detail = {});
    static PrintOutcome jobRefused(const QString &printer, const QString &detail = {});
    static PrintOutcome printerError(const QString &detail = {});
    static PrintOutcome fileError(const QString &path, const QString &detail = {});
    static PrintOutcome noAnswer();
    static PrintOutcome cancelled();
};

// The messages' texts.
inline constexpr const char *kTooFewOperationsMessage = "Esegui almeno 10 operazioni. ";
inline constexpr const char *kFontMissingMessage =
    "Devi installare il font Courier o il font Courier New";
