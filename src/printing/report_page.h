#pragma once

#include "core/program_state.h"
#include "printing/page_cursor.h"
#include "printing/printer_port.h"

#include <QDate>
#include <QLocale>

// The printed list of the exercises performed: the name and date header, the history lines
// in groups of ten under "Esercizio n.1", "n.2", "n.3", and the three total-time lines.

// A date as the report and the certificate print it: the short format of an Italian locale,
// and the Italian day/month/year (13/12/2026) on a system in any other language.
QString shortDateText(QDate date, const QLocale &locale = QLocale());

// The report and the certificate print only after ten operations.
bool enoughOperationsToPrint(const ProgramState &state);

// "Nome ..." and "    Data di stampa ..." at (1000, 1000) in 16 pt. An empty name leaves a
// dotted line to fill in by hand and does not end the line.
void printReportHeader(PageCursor &cursor, const ProgramState &state, const QString &dateText);

// The whole page in the given Courier family.
Page reportPage(const ProgramState &state, const QString &courierFamily, const QString &dateText,
                const TextMetrics &metrics = defaultTextMetrics());

// Checks the operations and the font, lays out the page and prints it.
PrintOutcome printReport(PrinterPort &printer, const ProgramState &state, QDate today);
