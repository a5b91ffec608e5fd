/*
 * Lays out the report through a PageCursor and prints it through a PrinterPort. printReport checks
 * the operation count first and then looks for a Courier family among the printer's font names;
 * the first failed check returns its outcome, and nothing is laid out. reportPage writes the
 * header, then the history lines from index 1 (at most 90), then three total-time lines at fixed
 * heights.
 */
#include "printing/report_page.h"

#include <QLocale>
#include <algorithm>

namespace {
constexpr int kLastHistoryLine = 90;
} // namespace

QString shortDateText(QDate date, const QLocale &locale)
{
    // The program speaks only Italian: another language's date ("Dec 13, 2026") would be the
    // one English word on the page.
    if (locale.language() == QLocale::Italian)
        return locale.toString(date, QLocale::ShortFormat);
    // QLocale::c() with an explicit pattern keeps the result independent of the system's own date
    // settings.
    return QLocale::c().toString(date, QStringLiteral("dd/MM/yyyy"));
}

bool enoughOperationsToPrint(const ProgramState &state)
{
    // An index above 9 means at least ten operations.
    return state.exerciseIndex > 9;
}

void printReportHeader(PageCursor &cursor, const ProgramState &state, const QString &dateText)
{
    cursor.moveTo(1000, 1000);
    cursor.setFontSize(16);
    const QString date = QStringLiteral("    Data di stampa ") + dateText;
    if (!state.pupilName.isEmpty()) {
        cursor.printLine(QStringLiteral("Nome ") + state.pupilName + date);
    } else {
        cursor.print(QStringLiteral("Nome '...................") + date);
    }
}

Page reportPage(const ProgramState &state, const QString &courierFamily, const QString &dateText,
                const TextMetrics &metrics)
{
    Page page;
    page.title = QStringLiteral("Esercizi eseguiti");
    PageCursor cursor(page, metrics);
    cursor.setFont(PageFont{courierFamily, 12, false});

    printReportHeader(cursor, state, dateText);

    cursor.setFontSize(12);
    cursor.setFontBold(true);
    cursor.setCurrentY(2000);
    // The history holds lines 1 to 90; a larger count cannot name more lines than that.
    const int last = std::min<int>(state.exerciseIndex, kLastHistoryLine);
    for (int k = 1; k <= last; ++k) {
        if (k == 1 || k == 11 || k == 21) {
            cursor.emptyLine();
            cursor.setCurrentX(1000);
            cursor.printLine(QStringLiteral("Esercizio n.%1").arg((k - 1) / 10 + 1));
        }
        cursor.setCurrentX(1000);
        cursor.printLine(state.exerciseHistory[k]);
    }

    for (int j = 1; j <= 3; ++j) {
        cursor.emptyLine();
        // These lines land at y 13000, 13500 and 14000 for j = 1, 2 and 3. totalTimeTexts is read
        // at indexes 1 to 3.
        cursor.moveTo(1000, 12500 + 500 * j);
        cursor.printLine(QStringLiteral("Eser. n.%1: Tempo tot. ").arg(j)
                         + state.totalTimeTexts[j] + QStringLiteral(" secondi"));
    }
    return page;
}

PrintOutcome printReport(PrinterPort &printer, const ProgramState &state, QDate today)
{
    if (!enoughOperationsToPrint(state))
        return PrintOutcome::tooFewOperations();
    const QString family = chooseCourierFamily(printer.fontNames());
    if (family.isEmpty())
        return PrintOutcome::fontMissing();
    return printer.print(reportPage(state, family, shortDateText(today)));
}
