#include "printing/sheet_page.h"

QPoint sheetLinePosition(int n)
{
    // Blocks of ten: 1-10, 11-20, 21-30 down the left column, 31-60 likewise on the right.
    const int block = (n - 1) / 10;
    const int x = block < 3 ? 1000 : 6000;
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

    cursor.setFontSize(printTarget == kPupilsSheet ? 12 : 10);
    for (int n = 1; n <= 60; ++n) {
        const QPoint at = sheetLinePosition(n);
        cursor.moveTo(at.x(), at.y());
        cursor.print(printBuffer.value(n - 1));
    }

    cursor.setFontSize(8);
    cursor.moveTo(1000, 15100);
    cursor.print(objectiveText);
    return page;
}

PrintOutcome printSheet(PrinterPort &printer, const QString &objectiveText,
                        const QStringList &printBuffer, int printTarget)
{
    const QStringList fonts = printer.fontNames();
    const QString found = chooseCourierFamily(fonts);
    if (found.isEmpty())
        return PrintOutcome::fontMissing();
    // Prefer "Courier" as the header asks for it; a printer without it prints in the font
    // that passed the check rather than in whatever would stand in for a missing name.
    const QString family = fonts.contains(QStringLiteral("Courier")) ? QStringLiteral("Courier")
                                                                     : found;
    return printer.print(sheetPage(objectiveText, printBuffer, printTarget, family));
}
