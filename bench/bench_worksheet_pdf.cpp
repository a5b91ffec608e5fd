// A worksheet of sixty divisions: generating it, and rendering it to a PDF file through the
// same printSheet the worksheet screen's print buttons use, timed with QBENCHMARK. And a set of
// forty different sheets with their teachers' sheets (eighty pages) into one PDF file, as
// "SALVA PDF" writes it.
// A benchmark, not a test: it fails only when the sheet is not made or not written.

#include "core/clock.h"
#include "core/random.h"
#include "printing/printer_port.h"
#include "printing/sheet_page.h"
#include "worksheets/worksheet_choices.h"
#include "worksheets/worksheet_generator.h"
#include "worksheets/worksheet_state.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The worksheet as the screen prepares it: an objective, a level, sixty positions.
WorksheetState preparedSheet(int objective, int level)
{
    WorksheetState ws;
    chooseSheetObjective(ws, objective);
    chooseSheetLevel(ws, level);
    ws.sheetLineCount = WorksheetState::kSheetSize;
    return ws;
}

// Lines 1..60 of the pupils' or the teachers' version, as the print buffer holds them.
QStringList printBufferOf(const WorksheetState &ws, int printTarget)
{
    QStringList buffer;
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n)
        buffer << (printTarget == kPupilsSheet ? ws.sheetLines[n] : ws.sheetAnswerLines[n]);
    return buffer;
}

} // namespace

class BenchWorksheetPdf : public QObject {
    Q_OBJECT

private slots:
    void generate_data();
    void generate();
    void renderPdf_data();
    void renderPdf();
    void generateAndRenderPdf();
    void setOfFortyToPdf_data();
    void setOfFortyToPdf();

private:
    QTemporaryDir folder_;
};

void BenchWorksheetPdf::generate_data()
{
    QTest::addColumn<int>("objective");
    QTest::addColumn<int>("level");
    QTest::newRow("risultato, da 1 a 30") << 0 << 0;
    QTest::newRow("termine o segno, da 1 a 99") << 5 << 3;
    // Level 3 redraws often: few pairs of 5..19 fall between 60 and 90.
    QTest::newRow("segno, da 60 a 99") << 4 << 2;
}

void BenchWorksheetPdf::generate()
{
    QFETCH(int, objective);
    QFETCH(int, level);
    WorksheetState ws = preparedSheet(objective, level);
    FixedClock clock;
    Random random(clock, 12345);
    QBENCHMARK {
        generateSheet(ws, random);
    }
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n)
        QVERIFY2(!ws.sheetLines[n].isEmpty(), qPrintable(QStringLiteral("line %1").arg(n)));
}

void BenchWorksheetPdf::renderPdf_data()
{
    QTest::addColumn<int>("printTarget");
    QTest::newRow("alunni (12 pt)") << kPupilsSheet;
    QTest::newRow("docenti (10 pt)") << kTeachersSheet;
}

void BenchWorksheetPdf::renderPdf()
{
    QFETCH(int, printTarget);
    QVERIFY(folder_.isValid());
    WorksheetState ws = preparedSheet(5, 3);
    FixedClock clock;
    Random random(clock, 12345);
    generateSheet(ws, random);
    const QStringList buffer = printBufferOf(ws, printTarget);
    const QString path = folder_.filePath(QStringLiteral("scheda.pdf"));
    QFile::remove(path);
    SystemPrinterPort printer(PrintTarget::pdfFile(path));
    PrintOutcome outcome;
    QBENCHMARK {
        outcome = printSheet(printer, ws.objectiveText, buffer, printTarget);
    }
    QVERIFY2(outcome.ok(), qPrintable(outcome.message + QLatin1Char(' ') + outcome.detail));
    QVERIFY(QFileInfo(path).size() > 0);
}

void BenchWorksheetPdf::generateAndRenderPdf()
{
    QVERIFY(folder_.isValid());
    WorksheetState ws = preparedSheet(5, 3);
    FixedClock clock;
    Random random(clock, 12345);
    const QString path = folder_.filePath(QStringLiteral("scheda-intera.pdf"));
    QFile::remove(path);
    SystemPrinterPort printer(PrintTarget::pdfFile(path));
    PrintOutcome outcome;
    QBENCHMARK {
        generateSheet(ws, random);
        outcome = printSheet(printer, ws.objectiveText, printBufferOf(ws, kPupilsSheet),
                             kPupilsSheet);
    }
    QVERIFY2(outcome.ok(), qPrintable(outcome.message + QLatin1Char(' ') + outcome.detail));
    QVERIFY(QFileInfo(path).size() > 0);
}

void BenchWorksheetPdf::setOfFortyToPdf_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("objective");
    QTest::addColumn<int>("level");
    QTest::newRow("addizioni, termine o segno, da 1 a 99") << 0 << 5 << 3;
    QTest::newRow("divisioni, segno, da 60 a 99") << 3 << 4 << 2;
}

void BenchWorksheetPdf::setOfFortyToPdf()
{
    QFETCH(int, operation);
    QFETCH(int, objective);
    QFETCH(int, level);
    QVERIFY(folder_.isValid());
    WorksheetState ws;
    chooseSheetOperation(ws, operation);
    chooseSheetObjective(ws, objective);
    chooseSheetLevel(ws, level);
    ws.sheetLineCount = WorksheetState::kSheetSize;
    FixedClock clock;
    Random random(clock, 12345);
    generateSheet(ws, random);
    const QString path = folder_.filePath(QStringLiteral("quaranta-schede.pdf"));
    QFile::remove(path);
    SystemPrinterPort printer(PrintTarget::pdfFile(path));
    PrintOutcome outcome;
    qsizetype sheets = 0;
    QBENCHMARK {
        const QList<SheetCopy> set = generateSheetSet(ws, random, kMaxSheetCopies);
        QList<QStringList> pupils, teachers;
        for (const SheetCopy &sheet : set) {
            pupils << sheet.pupils;
            teachers << sheet.teachers;
        }
        sheets = set.size();
        outcome = printSheetSet(printer, ws.objectiveText, pupils, teachers);
    }
    QCOMPARE(sheets, qsizetype(40));
    QVERIFY2(outcome.ok(), qPrintable(outcome.message + QLatin1Char(' ') + outcome.detail));
    QVERIFY(QFileInfo(path).size() > 0);
}

QTEST_MAIN(BenchWorksheetPdf)
#include "bench_worksheet_pdf.moc"
