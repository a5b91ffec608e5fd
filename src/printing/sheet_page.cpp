/*
 * Builds worksheet pages and prints them, either one sheet through printSheet or a set as one job
 * through printSheetSet. Both first choose a family with sheetFamily and stop with fontMissing
 * when there is none. sheetPage then places the header, sixty lines at the positions from
 * sheetLinePosition, and the objective as a footer. sheetSetPages builds every pupils' page before
 * every teachers' page and, for a set of more than one sheet, adds the sheet number to each
 * finished page with a second cursor.
 */
#include "printing/sheet_page.h"

QPoint sheetLinePosition(int n)
{
    // Blocks of ten: 1-10, 11-20, 21-30 down the left column, 31-60 likewise on the right.
    const int block = (n - 1) / 10;
    const int x = block < 3 ? 1000 : 6000;
    // For example, n = 1 gives (1000, 2000), n = 10 gives (1000, 5600) and n = 11 gives (1000,
    // 6500). n = 31 starts the right column at (6000, 2000), and n = 60 gives (6000, 14600).
    const int y = 2000 + 4500 * (block % 3) + 400 * ((n - 1) % 10);
    return QPoint(x, y);
}

void printSheetHeader(PageCursor &cursor, const QString &objectiveText, const QString &family)
{
    cursor.setFontName(family);
    cursor.setFontSize(14);
    cursor.moveTo(1000, 1000);
    cursor.print(QStringLiteral("Cognome e nome: "));
    cursor.setFontSize(12);
    cursor.moveTo(1000, 1500);
    cursor.print(objectiveText);
}

Page sheetPage(const QString &objectiveText, const QStringList &printBuffer, int printTarget,
               const QString &family, const TextMetrics &metrics)
{
    Page page;
    page.title = QStringLiteral("Scheda");
    PageCursor cursor(page, metrics);
    cursor.setFont(PageFont{family, 12, false});

    printSheetHeader(cursor, objectiveText, family);

    // Any value other than kPupilsSheet prints the body at 10 pt.
    cursor.setFontSize(printTarget == kPupilsSheet ? 12 : 10);
    for (int n = 1; n <= 60; ++n) {
        const QPoint at = sheetLinePosition(n);
        cursor.moveTo(at.x(), at.y());
        // value() returns an empty string past the end of the list, so a short buffer prints empty
        // lines instead of reading beyond it.
        cursor.print(printBuffer.value(n - 1));
    }

    cursor.setFontSize(8);
    // At 15100 the footer sits below the lowest line, which is at 14600.
    cursor.moveTo(1000, 15100);
    cursor.print(objectiveText);
    return page;
}

namespace {
// The family a sheet is printed in, or empty when the printer has neither Courier.
QString sheetFamily(const QStringList &fonts)
{
    const QString found = chooseCourierFamily(fonts);
    if (found.isEmpty())
        return {};
    // Prefer "Courier" as the header asks for it; a printer without it prints in the font
    // that passed the check rather than in whatever would stand in for a missing name.
    return fonts.contains(QStringLiteral("Courier")) ? QStringLiteral("Courier") : found;
}
} // namespace

PrintOutcome printSheet(PrinterPort &printer, const QString &objectiveText,
                        const QStringList &printBuffer, int printTarget)
{
    const QString family = sheetFamily(printer.fontNames());
    if (family.isEmpty())
        return PrintOutcome::fontMissing();
    return printer.print(sheetPage(objectiveText, printBuffer, printTarget, family));
}

QString sheetNumberText(int k, int count)
{
    return QStringLiteral("Scheda %1 di %2").arg(k).arg(count);
}

QList<Page> sheetSetPages(const QString &objectiveText, const QList<QStringList> &pupilsSheets,
                          const QList<QStringList> &teachersSheets, const QString &family,
                          const TextMetrics &metrics)
{
    QList<Page> pages;
    const auto addVersion = [&](const QList<QStringList> &sheets, int printTarget) {
        for (qsizetype k = 0; k < sheets.size(); ++k) {
            Page page = sheetPage(objectiveText, sheets[k], printTarget, family, metrics);
            // A set of one sheet gets no number, so its pages match what printSheet would print.
            if (sheets.size() > 1) {
                // A new cursor on the finished page only appends the number text; the body laid
                // out by sheetPage is left as it is.
                PageCursor cursor(page, metrics);
                cursor.setFont(PageFont{family, 12, false});
                cursor.moveTo(8000, 1000);
                cursor.print(sheetNumberText(int(k + 1), int(sheets.size())));
            }
            pages.append(page);
        }
    };
    // The pupils' sheets come first, so for N sheets, pages 1 to N are the pupils' version and
    // pages N + 1 to 2N are the teachers' version.
    addVersion(pupilsSheets, kPupilsSheet);
    addVersion(teachersSheets, kTeachersSheet);
    return pages;
}

PrintOutcome printSheetSet(PrinterPort &printer, const QString &objectiveText,
                           const QList<QStringList> &pupilsSheets,
                           const QList<QStringList> &teachersSheets)
{
    const QString family = sheetFamily(printer.fontNames());
    if (family.isEmpty())
        return PrintOutcome::fontMissing();
    return printer.printAll(sheetSetPages(objectiveText, pupilsSheets, teachersSheets, family));
}
