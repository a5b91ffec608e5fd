/*
 * Builds each failing outcome through one helper, make, which fills the status and both texts. The
 * message is fixed for each status, with the printer name or the file path put in through %1,
 * while detail carries whatever the caller passed, unchanged. The two checks made before printing,
 * noAnswer and cancelled, carry no detail.
 */
#include "printing/print_outcome.h"

namespace {
// Every field is set here, so the default status of Printed never survives into a failing outcome.
PrintOutcome make(PrintStatus status, const QString &message, const QString &detail)
{
    PrintOutcome o;
    o.status = status;
    o.message = message;
    o.detail = detail;
    return o;
}
} // namespace

PrintOutcome PrintOutcome::tooFewOperations()
{
    // The two check messages come from the header's UTF-8 constants and are converted with
    // fromUtf8, while the other messages are QStringLiteral texts.
    return make(PrintStatus::TooFewOperations, QString::fromUtf8(kTooFewOperationsMessage), {});
}

PrintOutcome PrintOutcome::fontMissing()
{
    return make(PrintStatus::FontMissing, QString::fromUtf8(kFontMissingMessage), {});
}

PrintOutcome PrintOutcome::noPrinter(const QString &detail)
{
    return make(PrintStatus::NoPrinter,
                QStringLiteral("Nessuna stampante disponibile: la pagina non è stata stampata."),
                detail);
}

PrintOutcome PrintOutcome::queueStopped(const QString &printer, const QString &detail)
{
    return make(PrintStatus::QueueStopped,
                QStringLiteral("La stampante %1 è ferma: la pagina non è stata stampata.")
                    .arg(printer),
                detail);
}

PrintOutcome PrintOutcome::jobRefused(const QString &printer, const QString &detail)
{
    return make(PrintStatus::JobRefused,
                QStringLiteral("La stampante %1 non ha accettato la stampa: la pagina non è "
                               "stata stampata.")
                    .arg(printer),
                detail);
}

PrintOutcome PrintOutcome::printerError(const QString &detail)
{
    return make(PrintStatus::PrinterError,
                QStringLiteral("Errore di stampa: la pagina non è stata stampata."), detail);
}

PrintOutcome PrintOutcome::fileError(const QString &path, const QString &detail)
{
    return make(PrintStatus::FileError,
                QStringLiteral("Non è stato possibile salvare il file %1.").arg(path), detail);
}

PrintOutcome PrintOutcome::noAnswer()
{
    return make(PrintStatus::NoAnswer, QStringLiteral("La stampante non risponde."), {});
}

PrintOutcome PrintOutcome::cancelled()
{
    // Cancelled is not among the statuses that printerUnavailable accepts, so a stopped printout
    // neither shows a message nor offers a PDF file.
    return make(PrintStatus::Cancelled, {}, {});
}
