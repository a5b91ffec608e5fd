#pragma once

#include "printing/printer_port.h"
#include "screens/app_context.h"

#include <functional>

class QWidget;

// Runs a print routine on the context's printer and tells the user what became of it, the same
// way on every screen:
// - printed: nothing to say;
// - refused for a reason of the page (too few operations, no Courier font): its message box;
// - the printer could not take the page (none installed, stopped, refused, failed): the message,
//   and the offer to save the page as a PDF file instead, which runs the same routine into the
//   file the user picks.
// Nothing here ends the program. Returns the final outcome (the PDF's, when one was saved).
PrintOutcome printWithFeedback(QWidget *parent, AppContext &context,
                               const std::function<PrintOutcome(PrinterPort &)> &job,
                               const QString &suggestedPdfName);

// The question asked when the printer could not take the page.
inline constexpr const char *kOfferPdfQuestion = "Vuoi salvare la pagina come file PDF?";
