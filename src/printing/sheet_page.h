#pragma once

#include "printing/page_cursor.h"
#include "printing/printer_port.h"

#include <QStringList>

// The printed worksheet: a header with a line for the pupil's name and the objective, sixty
// lines in two columns of three blocks of ten, and the objective again as a footer.

// Which print button was pressed: the pupils' sheet prints its body at 12 pt, anything else
// (the teachers' sheet) at 10 pt.
inline constexpr int kPupilsSheet = 1;
inline constexpr int kTeachersSheet = 2;

// Where line n (1..60) of the sheet is printed, in twips.
QPoint sheetLinePosition(int n);

// "Cognome e nome: " at (1000, 1000) in 14 pt and the objective at (1000, 1500) in 12 pt.
void printSheetHeader(PageCursor &cursor, const QString &objectiveText, const QString &family);

// `printBuffer` holds line n at index n - 1; missing lines print as empty lines.
Page sheetPage(const QString &objectiveText, const QStringList &printBuffer, int printTarget,
               const QString &family = QStringLiteral("Courier"),
               const TextMetrics &metrics = defaultTextMetrics());

// "Scheda k di N" in 12 pt at (8000, 1000), on the line of the pupil's name: the number of a
// sheet in a set of different sheets.
QString sheetNumberText(int k, int count);

// A set of sheets in one job: every pupils' sheet (body 12 pt), then every teachers' sheet
// (body 10 pt) in the same order. Sheet k of a set of more than one carries "Scheda k di N"
// in both versions; a set of one sheet is its two pages exactly as printed alone.
// pupilsSheets[k] and teachersSheets[k] hold the lines of sheet k + 1 as printBuffer does.
QList<Page> sheetSetPages(const QString &objectiveText, const QList<QStringList> &pupilsSheets,
                          const QList<QStringList> &teachersSheets,
                          const QString &family = QStringLiteral("Courier"),
                          const TextMetrics &metrics = defaultTextMetrics());

// Checks the font like printSheet and prints the set as one job.
PrintOutcome printSheetSet(PrinterPort &printer, const QString &objectiveText,
                           const QList<QStringList> &pupilsSheets,
                           const QList<QStringList> &teachersSheets);

// Checks the font, lays out the page and prints it. The sheet is printed in "Courier" when the
// printer has it, otherwise in "Courier New".
PrintOutcome printSheet(PrinterPort &printer, const QString &objectiveText,
                        const QStringList &printBuffer, int printTarget);
