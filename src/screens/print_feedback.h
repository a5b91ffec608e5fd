#pragma once

#include "printing/printer_port.h"
#include "screens/app_context.h"

#include <functional>

class QWidget;

// Runs a print routine on the context's printer and tells the user what became of it, the same
// way on every screen:
// - printed: nothing to say;
// - refused for a reason of the page (too few operations, no Courier font): its message;
// - the printer could not take the page (none installed, stopped, refused, failed, no answer
//   within the context's time limit): the message, and the offer to save the page as a PDF
//   file instead: "Sì" saves it in the OPERAZIONI folder of the user's documents and says
//   where, "Scegli..." lets the user pick the file, "No" gives up;
// - stopped by the user ("Annulla" while the page is being handed over): nothing to say.
// The page is composed here; on a printer that waits for a print server, handing it over runs
// on another thread, and while that takes more than a moment the "Stampa in corso..." panel
// is up. Every message is a MessagePanel. Nothing here ends the program. Returns the final
// outcome (the PDF's, when one was saved).
PrintOutcome printWithFeedback(QWidget *parent, AppContext &context,
                               const std::function<PrintOutcome(PrinterPort &)> &job,
                               const QString &suggestedPdfName);

// The same, once the button press that asked for it has returned: a press through the
// accessibility interface is answered at once, not when the last message is closed. `then`
// gets the final outcome. Nothing runs if `parent` is gone by then; `job` must hold copies.
void printWithFeedbackLater(QWidget *parent, AppContext &context,
                            std::function<PrintOutcome(PrinterPort &)> job,
                            const QString &suggestedPdfName,
                            std::function<void(const PrintOutcome &)> then = {});

// Runs a print routine into a PDF file the user names, for a page or pages to share: the save
// dialog (or the context's choosePdfPath) with the suggested name, ".pdf" added when missing,
// a question before an existing file is replaced, then the routine into the file, written whole
// or not at all, and a message saying where it went or why it could not be written. Returns the
// outcome of the file; a dialog given up, or a file not to be replaced, writes nothing, says
// nothing more and returns FileError with no message.
PrintOutcome saveAsPdfWithFeedback(QWidget *parent, AppContext &context,
                                   const std::function<PrintOutcome(PrinterPort &)> &job,
                                   const QString &suggestedPdfName);
// The same, once the button press that asked for it has returned (see printWithFeedbackLater).
void saveAsPdfWithFeedbackLater(QWidget *parent, AppContext &context,
                                std::function<PrintOutcome(PrinterPort &)> job,
                                const QString &suggestedPdfName);

// The folder "Sì" saves into: OPERAZIONI in the user's documents folder.
QString documentsPdfFolder();

// The question asked when the printer could not take the page.
inline constexpr const char *kOfferPdfQuestion = "Vuoi salvare la pagina come file PDF?";
// Shown while the page is being handed to the printer.
inline constexpr const char *kPrintingMessage = "Stampa in corso...";

inline constexpr const char *kReplaceFileQuestion = "Il file %1 esiste già. Vuoi sostituirlo?";
inline constexpr const char *kPdfSavedMessage = "Schede salvate nel file %1.";
inline constexpr const char *kFolderNotWritableHint =
    "Controlla di poter scrivere nella cartella %1, oppure scegli un'altra cartella.";
