/*
 * Checks how an exercise sheet is laid out on paper and how it reaches the printer.
 * sheetLinePosition places each of the 60 lines in one of two columns. sheetPage turns an
 * objective, a buffer of lines and the pressed button into a Page of positioned texts: header,
 * objective, body and footer. sheetSetPages does the same for sets of sheets. printSheet and
 * printSheetSet go through a RecordingPrinterPort, which stands for the fonts offered, the pages
 * sent and the jobs made, so the tests can check font choice, job grouping and how a printer
 * failure comes back as a PrintOutcome.
 */
#include "support/recording_printer_port.h"
#include "printing/sheet_page.h"
#include "support_printing.h"

#include <QTest>

namespace {
const QString kObjective = QStringLiteral("DIVISIONI.1   -   CALCOLO DEL RISULTATO");

QStringList numberedLines()
{
    QStringList lines;
    // Sixty lines, one per slot on the sheet; arg(…, 2) right-aligns each number in a field of
    // two, so 2 becomes " 2" while 120 keeps all three digits.
    for (int n = 1; n <= 60; ++n)
        lines.append(QStringLiteral("%1 :  %2 =  .").arg(n * 2, 2).arg(2, 2));
    return lines;
}
} // namespace

class TestSheetPage : public QObject {
    Q_OBJECT

private slots:
    void linePositions_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPoint>("at");
        // Lines run down two columns of 30, 400 apart, with 500 more after every tenth line; e.g.
        // n = 45 is the fifteenth line of the right column (x 6000): 2000 + 14 × 400 + 500 = 8100.
        QTest::newRow("1") << 1 << QPoint(1000, 2000);
        QTest::newRow("10") << 10 << QPoint(1000, 5600);
        QTest::newRow("11") << 11 << QPoint(1000, 6500);
        QTest::newRow("20") << 20 << QPoint(1000, 10100);
        QTest::newRow("21") << 21 << QPoint(1000, 11000);
        QTest::newRow("30") << 30 << QPoint(1000, 14600);
        QTest::newRow("31") << 31 << QPoint(6000, 2000);
        QTest::newRow("45") << 45 << QPoint(6000, 8100);
        QTest::newRow("51") << 51 << QPoint(6000, 11000);
        QTest::newRow("60") << 60 << QPoint(6000, 14600);
    }
    void linePositions()
    {
        QFETCH(int, n);
        QFETCH(QPoint, at);
        // Each row checks one line number against its expected point in the grid.
        QCOMPARE(sheetLinePosition(n), at);
    }

    void page_data()
    {
        QTest::addColumn<int>("printTarget");
        QTest::addColumn<double>("bodySize");
        QTest::newRow("pupils' sheet") << kPupilsSheet << 12.0;
        QTest::newRow("teachers' sheet") << kTeachersSheet << 10.0;
        // Opened and not yet pressed: anything but the pupils' button prints small.
        QTest::newRow("no button yet") << 0 << 10.0;
    }
    void page()
    {
        QFETCH(int, printTarget);
        QFETCH(double, bodySize);
        const QStringList buffer = numberedLines();
        const Page page = sheetPage(kObjective, buffer, printTarget, QStringLiteral("Courier"), FixedMetrics());
        // The page holds the header, the objective, 60 body lines and the footer, in that order,
        // so body line n sits at index n + 1.
        QCOMPARE(page.texts.size(), 63);

        QCOMPARE(describe(page.texts.first()), QStringLiteral("1000,1000 Courier 14 | Cognome e nome: "));
        QCOMPARE(describe(page.texts[1]), QStringLiteral("1000,1500 Courier 12 | ") + kObjective);
        for (int n = 1; n <= 60; ++n) {
            const PageText &t = page.texts[n + 1];
            QCOMPARE(t.text, buffer[n - 1]);
            QCOMPARE(QPoint(t.x, t.y), sheetLinePosition(n));
            // The body size depends only on the button: 12 for the pupils' sheet, 10 otherwise.
            QCOMPARE(t.font, (PageFont{QStringLiteral("Courier"), bodySize, false}));
        }
        // The footer repeats the objective only; the level never goes on paper.
        QCOMPARE(describe(page.texts.last()), QStringLiteral("1000,15100 Courier 8 | ") + kObjective);
    }

    void emptyBufferPrintsHeaderAndFooter()
    {
        // Printing right after a level choice, before any sheet is shown.
        const Page page = sheetPage(kObjective, QStringList(60, QString()), kPupilsSheet,
                                    QStringLiteral("Courier"), FixedMetrics());
        // Empty body lines add no text at all, so only the three fixed texts remain.
        QCOMPARE(describe(page), (QStringList{
            QStringLiteral("1000,1000 Courier 14 | Cognome e nome: "),
            QStringLiteral("1000,1500 Courier 12 | ") + kObjective,
            QStringLiteral("1000,15100 Courier 8 | ") + kObjective}));
    }

    void shortBufferLeavesTheRestEmpty()
    {
        const QStringList buffer = numberedLines().mid(0, 12);
        const Page page = sheetPage(kObjective, buffer, kTeachersSheet, QStringLiteral("Courier"), FixedMetrics());
        // Only the lines given are placed; the 48 missing slots get no text.
        QCOMPARE(page.texts.size(), 12 + 3);
        QCOMPARE(page.texts[13].text, buffer[11]);
        // The twelfth line starts the second group of ten: 6500 + 400 = 6900.
        QCOMPARE(QPoint(page.texts[13].x, page.texts[13].y), QPoint(1000, 6900));
    }

    void fontCheck_data()
    {
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("family");
        // Courier is chosen when both families are offered.
        QTest::newRow("both") << QStringList{QStringLiteral("Courier New"), QStringLiteral("Courier")}
                              << int(PrintStatus::Printed) << QStringLiteral("Courier");
        // Without Courier the page is printed in the family that passed the check.
        QTest::newRow("Courier New only") << QStringList{QStringLiteral("Arial"), QStringLiteral("Courier New")}
                                          << int(PrintStatus::Printed) << QStringLiteral("Courier New");
        QTest::newRow("neither") << QStringList{QStringLiteral("Arial")} << int(PrintStatus::FontMissing)
                                 << QString();
    }
    void fontCheck()
    {
        QFETCH(QStringList, fonts);
        QFETCH(int, status);
        QFETCH(QString, family);
        RecordingPrinterPort printer;
        printer.fonts = fonts;
        const PrintOutcome outcome = printSheet(printer, kObjective, numberedLines(), kPupilsSheet);
        QCOMPARE(int(outcome.status), status);
        // An empty expected family marks the refusal: a message and no page sent.
        if (family.isEmpty()) {
            QCOMPARE(outcome.message, QStringLiteral("Devi installare il font Courier o il font Courier New"));
            QVERIFY(printer.pages.isEmpty());
            return;
        }
        QCOMPARE(printer.pages.size(), 1);
        // Every text on the page, header and footer included, uses the family chosen.
        for (const PageText &t : printer.pages[0].texts)
            QCOMPARE(t.font.family, family);
    }

    // A set of one sheet is the two pages each print button makes alone, nothing added; a
    // larger set numbers every sheet in both versions, pupils' sheets first.
    void setPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one sheet") << 1;
        QTest::newRow("three sheets") << 3;
    }
    void setPages()
    {
        QFETCH(int, count);
        QList<QStringList> pupils, teachers;
        // Each sheet k has numbers of its own, so a page put in the wrong slot would show in the
        // comparison.
        for (int k = 0; k < count; ++k) {
            QStringList p, t;
            for (int n = 1; n <= 60; ++n) {
                p << QStringLiteral("%1 +  %2 =  .").arg(k + 1, 2).arg(n, 2);
                t << p.last() + QStringLiteral("       ") + QStringLiteral("(%1)").arg(k + 1 + n);
            }
            pupils << p;
            teachers << t;
        }
        const QList<Page> pages = sheetSetPages(kObjective, pupils, teachers,
                                                QStringLiteral("Courier"), FixedMetrics());
        QCOMPARE(pages.size(), 2 * count);
        for (int k = 0; k < count; ++k) {
            for (int version = 0; version < 2; ++version) {
                // Pages come all pupils' versions first, then all teachers'; with three sheets the
                // teachers' second sheet is at 1 × 3 + 1 = 4.
                const Page &page = pages[version * count + k];
                const int target = version == 0 ? kPupilsSheet : kTeachersSheet;
                QStringList expected = describe(sheetPage(
                    kObjective, version == 0 ? pupils[k] : teachers[k], target,
                    QStringLiteral("Courier"), FixedMetrics()));
                // The sheet number is one extra text after the footer, at 8000,1000.
                if (count > 1)
                    expected << QStringLiteral("8000,1000 Courier 12 | Scheda %1 di %2").arg(k + 1).arg(count);
                QCOMPARE(describe(page), expected);
            }
        }
    }

    void setGoesOutAsOneJob()
    {
        RecordingPrinterPort printer;
        const QList<QStringList> sheets(4, numberedLines());
        QVERIFY(printSheetSet(printer, kObjective, sheets, sheets).ok());
        // jobs holds one entry per job with its page count: four sheets in two versions make one
        // job of 8 pages.
        QCOMPARE(printer.jobs, (QList<qsizetype>{8}));
        QCOMPARE(printer.pages.size(), 8);

        printer.fonts = {QStringLiteral("Arial")};
        const PrintOutcome refused = printSheetSet(printer, kObjective, sheets, sheets);
        QCOMPARE(refused.status, PrintStatus::FontMissing);
        // With only Arial offered the set is refused before anything goes out, so no second job is
        // recorded.
        QCOMPARE(printer.jobs.size(), 1);
    }

    void printerFailureIsPassedOn()
    {
        RecordingPrinterPort printer;
        // The failure the port is told to give comes back from printSheet with its status and a
        // message.
        printer.nextOutcome = PrintOutcome::noPrinter();
        const PrintOutcome outcome = printSheet(printer, kObjective, numberedLines(), kTeachersSheet);
        QCOMPARE(outcome.status, PrintStatus::NoPrinter);
        QVERIFY(outcome.printerUnavailable());
        QVERIFY(!outcome.message.isEmpty());
    }
};

QTEST_MAIN(TestSheetPage)
#include "tst_sheet_page.moc"
