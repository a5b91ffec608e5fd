/*
 * Checks the report page and its printing rules. reportPage is fed ProgramState values built by
 * drill and measured with FixedMetrics, so each text item's place can be compared with the lines
 * describe gives. printReportHeader is driven directly through a PageCursor to see where it leaves
 * the position. printReport runs against a RecordingPrinterPort, whose fonts and nextOutcome
 * decide the outcome's status and message and which pages it keeps. shortDateText is read under
 * several default locales, each restored right after the call.
 */
#include "support/recording_printer_port.h"
#include "printing/report_page.h"
#include "support_printing.h"

#include <QTest>

// Needed for ProgramState to be a data column in layout_data.
Q_DECLARE_METATYPE(ProgramState)

namespace {
// Every expected header ends with this text, since it is passed to reportPage and
// printReportHeader as the date.
const QString kDate = QStringLiteral("04/05/26");

// History lines stop at 90 even when operations is larger, so exerciseIndex can pass the history.
// Only exercise 1 gets a time. Line k reads "k + k = ." with two-wide numbers: k = 3 gives " 3 +
// 3 = .".
ProgramState drill(int operations, const QString &name, const QString &time1 = QString())
{
    ProgramState state;
    state.exerciseIndex = Integer(operations);
    state.pupilName = name;
    for (int k = 1; k <= operations && k <= 90; ++k)
        state.exerciseHistory[k] = QStringLiteral("%1 + %2 = .").arg(k, 2).arg(k, 2);
    state.totalTimeTexts[1] = time1;
    return state;
}

// With FixedMetrics a 12 pt line is 300 twips high.
QString body(int y, const QString &text)
{
    // Body lines always start at x 1000 in bold Courier 12, in the form describe writes them.
    return QStringLiteral("1000,%1 Courier 12 b | %2").arg(y).arg(text);
}

QStringList historyLines(int from, int to, int firstY)
{
    QStringList lines;
    for (int k = from; k <= to; ++k)
        lines.append(body(firstY + 300 * (k - from), QStringLiteral("%1 + %2 = .").arg(k, 2).arg(k, 2)));
    return lines;
}
} // namespace

class TestReportPage : public QObject {
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<ProgramState>("state");
        QTest::addColumn<QStringList>("expected");

        // The three time lines stand at 13000, 13500 and 14000 whatever the count. Only the first
        // carries " 95", which leaves two blanks after "tot.".
        const QString times = QStringLiteral("1000,13000 Courier 12 b | Eser. n.1: Tempo tot.  95 secondi");
        const QStringList emptyTimes{
            QStringLiteral("1000,13500 Courier 12 b | Eser. n.2: Tempo tot.  secondi"),
            QStringLiteral("1000,14000 Courier 12 b | Eser. n.3: Tempo tot.  secondi")};

        // Ten operations: one group under an empty line, from 2000 down.
        QTest::newRow("ten operations, named")
            << drill(10, QStringLiteral("Anna"), QStringLiteral(" 95"))
            << (QStringList{QStringLiteral("1000,1000 Courier 16 | Nome Anna    Data di stampa 04/05/26"),
                            body(2300, QStringLiteral("Esercizio n.1"))}
                + historyLines(1, 10, 2600) + QStringList{times} + emptyTimes);

        // A full drill: the second group starts after an empty line; only the first time is set.
        QTest::newRow("twenty operations, no name")
            << drill(20, QString(), QStringLiteral(" 95"))
            << (QStringList{QStringLiteral(
                    "1000,1000 Courier 16 | Nome '...................    Data di stampa 04/05/26"),
                            body(2300, QStringLiteral("Esercizio n.1"))}
                + historyLines(1, 10, 2600) + QStringList{body(5900, QStringLiteral("Esercizio n.2"))}
                + historyLines(11, 20, 6200) + QStringList{times} + emptyTimes);

        // A third group heading comes before line 21, even for one line.
        QTest::newRow("twenty-one operations")
            << drill(21, QStringLiteral("Luca"))
            << (QStringList{QStringLiteral("1000,1000 Courier 16 | Nome Luca    Data di stampa 04/05/26"),
                            body(2300, QStringLiteral("Esercizio n.1"))}
                + historyLines(1, 10, 2600) + QStringList{body(5900, QStringLiteral("Esercizio n.2"))}
                + historyLines(11, 20, 6200) + QStringList{body(9500, QStringLiteral("Esercizio n.3"))}
                + historyLines(21, 21, 9800)
                + QStringList{QStringLiteral("1000,13000 Courier 12 b | Eser. n.1: Tempo tot.  secondi")}
                + emptyTimes);
    }
    // FixedMetrics makes every place exact, so the whole page is compared as text. A report has no
    // pictures or boxes.
    void layout()
    {
        QFETCH(ProgramState, state);
        QFETCH(QStringList, expected);
        const Page page = reportPage(state, QStringLiteral("Courier"), kDate, FixedMetrics());
        QCOMPARE(describe(page), expected);
        QVERIFY(page.images.isEmpty());
        QVERIFY(page.rects.isEmpty());
    }

    void headerOfEmptyNameDoesNotEndTheLine()
    {
        // The dotted header leaves the position at its end, on the same line; a named header
        // moves to the next line.
        Page page;
        FixedMetrics metrics;
        PageCursor cursor(page, metrics);
        cursor.setFont(PageFont{QStringLiteral("Courier"), 12, false});
        printReportHeader(cursor, ProgramState(), kDate);
        const QString dotted = QStringLiteral("Nome '...................    Data di stampa 04/05/26");
        // A dotted header leaves the position on the header line, after its 16 pt text.
        QCOMPARE(cursor.currentY(), 1000.0);
        // FixedMetrics advances 16 * 12 = 192 twips a character at 16 pt, so x = 1000 + 192 *
        // dotted.size().
        QCOMPARE(cursor.currentX(), 1000.0 + 16 * 12 * dotted.size());

        ProgramState named;
        named.pupilName = QStringLiteral("Anna");
        printReportHeader(cursor, named, kDate);
        // A 16 pt line is 16 * 25 = 400 twips, as a 12 pt line is 300, and a named header moves to
        // the start of the next line.
        QCOMPARE(cursor.currentY(), 1000.0 + 16 * 25);
        QCOMPARE(cursor.currentX(), 0.0);
    }

    void historyBeyondNinetyLinesIsNotRead()
    {
        // The count is a 16-bit number that nothing stops from passing the history's 90 lines.
        ProgramState state = drill(90, QStringLiteral("Anna"));
        // 300 is far past the 90 history lines. The page must still hold exactly 90 operation
        // lines and end with the third time line.
        state.exerciseIndex = 300;
        const QStringList lines = describe(reportPage(state, QStringLiteral("Courier"), kDate, FixedMetrics()));
        QCOMPARE(lines.filter(QStringLiteral("= .")).size(), 90);
        QVERIFY(lines.last().endsWith(QStringLiteral("Eser. n.3: Tempo tot.  secondi")));
    }

    void printRules_data()
    {
        QTest::addColumn<int>("operations");
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("family");       // of the printed page, if any
        QTest::addColumn<QString>("message");

        // Rows with an empty family expect no page to reach the printer. The status travels as an
        // int because the column is declared int.
        const QStringList both{QStringLiteral("Courier"), QStringLiteral("Courier New")};
        QTest::newRow("ten print") << 10 << both << int(PrintStatus::Printed)
                                   << QStringLiteral("Courier") << QString();
        // Nine operations are refused before any font is looked at, and the message keeps its
        // trailing blank.
        QTest::newRow("nine refused") << 9 << both << int(PrintStatus::TooFewOperations)
                                      << QString() << QStringLiteral("Esegui almeno 10 operazioni. ");
        // Courier New is listed before Courier, so it is the family of every text on the page.
        QTest::newRow("first listed wins")
            << 12 << QStringList{QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Courier")}
            << int(PrintStatus::Printed) << QStringLiteral("Courier New") << QString();
        // A different case or a longer name does not count as Courier or Courier New.
        QTest::newRow("names are exact")
            << 12 << QStringList{QStringLiteral("courier"), QStringLiteral("Courier New Bold"), QStringLiteral("Arial")}
            << int(PrintStatus::FontMissing) << QString()
            << QStringLiteral("Devi installare il font Courier o il font Courier New");
        QTest::newRow("no fonts") << 12 << QStringList() << int(PrintStatus::FontMissing) << QString()
                                  << QStringLiteral("Devi installare il font Courier o il font Courier New");
    }
    void printRules()
    {
        QFETCH(int, operations);
        QFETCH(QStringList, fonts);
        QFETCH(int, status);
        QFETCH(QString, family);
        QFETCH(QString, message);
        RecordingPrinterPort printer;
        printer.fonts = fonts;
        // The report is built from the QDate through the default locale, with the printer's font
        // list choosing the family.
        const PrintOutcome outcome = printReport(printer, drill(operations, QStringLiteral("Anna")),
                                                 QDate(2026, 5, 4));
        QCOMPARE(int(outcome.status), status);
        QCOMPARE(outcome.message, message);
        if (family.isEmpty()) {
            QVERIFY(printer.pages.isEmpty());
        } else {
            QCOMPARE(printer.pages.size(), 1);
            for (const PageText &t : printer.pages.first().texts)
                QCOMPARE(t.font.family, family);
        }
    }

    void printerFailureIsPassedOn()
    {
        // A printer that cannot take the page is reported as such, never as printed.
        RecordingPrinterPort printer;
        // The printer answers with a stopped queue. The outcome must carry that status and the
        // queue's name, not report the page as printed.
        printer.nextOutcome = PrintOutcome::queueStopped(QStringLiteral("Aula"));
        const PrintOutcome outcome =
            printReport(printer, drill(10, QStringLiteral("Anna")), QDate(2026, 5, 4));
        QCOMPARE(outcome.status, PrintStatus::QueueStopped);
        QVERIFY(!outcome.ok());
        QVERIFY(outcome.printerUnavailable());
        QVERIFY(outcome.message.contains(QStringLiteral("Aula")));
    }

    // An Italian system keeps its own short format; any other language gets the Italian
    // day/month/year, through the default locale as the report and the certificate use it.
    void dateIsItalian_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Italian, Italy") << "it_IT" << "13/12/26";
        QTest::newRow("Italian, Switzerland") << "it_CH" << "13.12.26";
        QTest::newRow("English, USA") << "en_US" << "13/12/2026";
        QTest::newRow("English, UK") << "en_GB" << "13/12/2026";
        QTest::newRow("German") << "de_DE" << "13/12/2026";
        // Even with a locale that has its own digits, the expected text uses ASCII digits.
        QTest::newRow("Arabic, Egypt (other digits)") << "ar_EG" << "13/12/2026";
        QTest::newRow("C") << "C" << "13/12/2026";
    }
    void dateIsItalian()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // The default is put back before QCOMPARE, which returns on failure and would otherwise
        // leave the changed locale to later tests.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        const QString text = shortDateText(QDate(2026, 12, 13));
        QLocale::setDefault(saved);
        QCOMPARE(text, expected);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order, each layout and
// printRules row on its own.
QTEST_MAIN(TestReportPage)
#include "tst_report_page.moc"
