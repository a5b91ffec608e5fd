#include "engine/grade.h"
#include "printing/certificate.h"
#include "printing/record_page.h"
#include "printing/report_page.h"
#include "printing/sheet_page.h"
#include "support/tiny_file_system.h"
#include "support_printing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A4 with 10 pt margins: a page item at (x, y) twips is at (10 + x / 20, 10 + y / 20) points.
double xPt(double twips) { return 10 + twips / 20; }
double yPt(double twips) { return 10 + twips / 20; }

// Checks that every word of a fixed-pitch page text was read back where its characters stand:
// the text starts at the item's place and each character is 0.6 em wide.
void checkFixedPitchText(const QList<PdfWord> &words, const PageText &item)
{
    const double advance = 0.6 * item.font.pointSize;
    // Only the words within the text's own width: the worksheet has two columns.
    QList<PdfWord> line;
    for (const PdfWord &w : wordsOnLine(words, yPt(item.y), 0.6)) {
        if (w.xMin > xPt(item.x) - 0.5 && w.xMax < xPt(item.x) + item.text.size() * advance + 0.5)
            line.append(w);
    }
    QCOMPARE(joined(line), singleBlanks(item.text));
    static const QRegularExpression nonBlank(QStringLiteral("\\S+"));
    qsizetype i = 0;
    for (auto it = nonBlank.globalMatch(item.text); it.hasNext(); ++i) {
        const auto m = it.next();
        const PdfWord &w = line.at(i);
        QVERIFY2(std::abs(w.xMin - (xPt(item.x) + m.capturedStart() * advance)) < 0.3,
                 qPrintable(QStringLiteral("%1 at %2").arg(w.text).arg(w.xMin)));
        QVERIFY2(std::abs((w.xMax - w.xMin) - m.capturedLength() * advance) < 0.3,
                 qPrintable(QStringLiteral("%1 is %2 wide").arg(w.text).arg(w.xMax - w.xMin)));
    }
}

// The page rendered by poppler at 72 dpi: one pixel a point.
QImage rasterise(const QString &pdf, const QString &dir)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         pdf, dir + QStringLiteral("/raster")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(dir + QStringLiteral("/raster.png"));
}

ProgramState reportState()
{
    ProgramState state;
    state.exerciseIndex = 20;
    state.pupilName = QStringLiteral("Àngela");
    for (int k = 1; k <= 20; ++k)
        state.exerciseHistory[k] = QStringLiteral("%1 x  . = %2     %3  %4")
                                       .arg(k % 10 + 1, 2)
                                       .arg((k % 10 + 1) * 3, 2)
                                       .arg(k % 3 ? QStringLiteral("Esatto") : QStringLiteral("Aiuto"))
                                       .arg(k + 2, 2);
    state.totalTimeTexts[1] = QStringLiteral(" 95");
    return state;
}
} // namespace

class TestPdfOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!pdftotextAvailable())
            QSKIP("pdftotext and pdffonts (poppler-utils) are needed");
        QVERIFY(dir_.isValid());
    }

    void reportReadsBack()
    {
        const Page page = reportPage(reportState(), QStringLiteral("Courier"),
                                     shortDateText(QDate(2026, 5, 4)));
        const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
        const PrintOutcome outcome = printPage(page, PrintTarget::pdfFile(pdf));
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));

        QString error;
        const auto words = readPdfWords(pdf, &error);
        QVERIFY2(words, qPrintable(error));
        QCOMPARE(page.texts.size(), 1 + 2 + 20 + 3);
        for (const PageText &item : page.texts)
            checkFixedPitchText(*words, item);

        // The places the report is known by, as they come out on paper.
        QCOMPARE(wordsOnLine(*words, yPt(1000)).first().text, QStringLiteral("Nome"));
        QCOMPARE(wordsOnLine(*words, yPt(1000)).first().xMin, xPt(1000));
        QCOMPARE(joined(wordsOnLine(*words, yPt(13000))), QStringLiteral("Eser. n.1: Tempo tot. 95 secondi"));
        QCOMPARE(joined(wordsOnLine(*words, yPt(14000))), QStringLiteral("Eser. n.3: Tempo tot. secondi"));
        // "Esercizio n.1" one line below 2000 twips.
        const double line = FontTextMetrics().lineHeight(PageFont{QStringLiteral("Courier"), 12, true});
        QCOMPARE(joined(wordsOnLine(*words, yPt(2000 + line), 0.6)), QStringLiteral("Esercizio n.1"));

        const QStringList fonts = pdfFontNames(pdf);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QStringLiteral("Mono")), qPrintable(font));
    }

    void worksheetReadsBack_data()
    {
        QTest::addColumn<int>("printTarget");
        QTest::addColumn<QString>("family");
        QTest::newRow("teachers, Courier") << kTeachersSheet << QStringLiteral("Courier");
        QTest::newRow("pupils, Courier New") << kPupilsSheet << QStringLiteral("Courier New");
    }
    void worksheetReadsBack()
    {
        QFETCH(int, printTarget);
        QFETCH(QString, family);
        QStringList buffer;
        for (int n = 1; n <= 60; ++n) {
            const int b = n % 9 + 2, a = n % 7 + 3;
            buffer.append(QStringLiteral("%1 : %2 =  .          (%3)").arg(a * b, 2).arg(b, 2).arg(a, 2));
        }
        const QString objective = QStringLiteral("DIVISIONI.1   -   CALCOLO DEL RISULTATO");
        const Page page = sheetPage(objective, buffer, printTarget, family);
        const QString pdf = dir_.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(printPage(page, PrintTarget::pdfFile(pdf)).ok());

        const auto words = readPdfWords(pdf);
        QVERIFY(words);
        QCOMPARE(page.texts.size(), 63);
        for (const PageText &item : page.texts)
            checkFixedPitchText(*words, item);
        // Line 60 at the bottom of the right column, the footer under it.
        const QList<PdfWord> last = wordsOnLine(*words, yPt(14600), 0.6);
        QCOMPARE(last.size(), 14);      // two lines side by side, seven words each
        QCOMPARE(last[7].xMin, xPt(6000));
        QCOMPARE(joined(wordsOnLine(*words, yPt(15100), 0.6)), singleBlanks(objective));
        for (const QString &font : pdfFontNames(pdf))
            QVERIFY2(font.contains(QStringLiteral("Mono")), qPrintable(font));
    }

    void certificateReadsBack()
    {
        ProgramState state;
        state.rightTotal = 19;
        state.exerciseIndex = 20;
        state.pupilName = normalisePupilName(QStringLiteral("ÀNGELA"));
        state.objectiveText = QStringLiteral("CALCOLO DEL RISULTATO");
        state.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
        computeGrade(state);
        const Page page = certificatePage(state, QStringLiteral("04/05/26"), QSizeF(6000, 9000));
        const QString pdf = dir_.filePath(QStringLiteral("certificate.pdf"));
        QVERIFY(printPage(page, PrintTarget::pdfFile(pdf)).ok());

        const auto words = readPdfWords(pdf);
        QVERIFY(words);
        const double centre = xPt(1000 + 3000);
        for (const PageText &item : page.texts) {
            const QList<PdfWord> line = wordsOnLine(*words, yPt(item.y), 1.0);
            QCOMPARE(joined(line), singleBlanks(item.text));
            QVERIFY2(std::abs((line.first().xMin + line.last().xMax) / 2 - centre) < 1.0,
                     qPrintable(item.text));
        }
        QVERIFY(joined(*words).contains(QStringLiteral("Àngela")));
        QVERIFY(joined(*words).contains(QStringLiteral("OTTIMO")));

        // The light cyan picture, from (1000, 100) twips for 6000 x 9000.
        const QImage raster = rasterise(pdf, dir_.path());
        QVERIFY(!raster.isNull());
        QCOMPARE(raster.pixelColor(qRound(xPt(1000)) + 2, qRound(yPt(100)) + 2), QColor(192, 255, 255));
        QCOMPARE(raster.pixelColor(qRound(xPt(7000)) - 2, qRound(yPt(9100)) - 2), QColor(192, 255, 255));
        QCOMPARE(raster.pixelColor(qRound(xPt(7000)) + 2, qRound(yPt(9100)) + 2), QColor(255, 255, 255));
        QCOMPARE(raster.pixelColor(qRound(xPt(1000)) - 2, qRound(yPt(100)) + 20), QColor(255, 255, 255));
    }

    void certificateLinesStopAtThePicture()
    {
        // A picture narrower than its longest line: what sticks out is cut off, as on screen.
        ProgramState state;
        state.rightTotal = 10;
        state.exerciseIndex = 10;
        state.objectiveText = QStringLiteral("CALCOLO CASUALE DEL RISULTATO O DEL TERMINE");
        computeGrade(state);
        const Page page = certificatePage(state, QStringLiteral("04/05/26"), QSizeF(2000, 9000));
        const QString pdf = dir_.filePath(QStringLiteral("narrow.pdf"));
        QVERIFY(printPage(page, PrintTarget::pdfFile(pdf)).ok());
        const QImage raster = rasterise(pdf, dir_.path());
        QVERIFY(!raster.isNull());
        const PageText *objective = nullptr;
        for (const PageText &t : page.texts) {
            if (t.text == state.objectiveText)
                objective = &t;
        }
        QVERIFY(objective);
        QVERIFY(objective->x < 1000);       // it would start left of the picture
        int insideInk = 0;
        for (int y = qRound(yPt(objective->y)); y < qRound(yPt(objective->y)) + 12; ++y) {
            for (int x = 0; x < raster.width(); ++x) {
                const QColor c = raster.pixelColor(x, y);
                // One pixel of anti-aliasing either side of the edges.
                const bool inside = x >= xPt(1000) - 1 && x <= xPt(3000) + 1;
                if (!inside)
                    QVERIFY2(c == QColor(255, 255, 255), qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
                else if (c != QColor(192, 255, 255))
                    ++insideInk;
            }
        }
        QVERIFY(insideInk > 0);
    }

    void imagesAreDrawnIntoTheirRectangle()
    {
        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        Page page;
        page.images.append({2000, 3000, 1440, 720, red});
        const QString pdf = dir_.filePath(QStringLiteral("image.pdf"));
        QVERIFY(printPage(page, PrintTarget::pdfFile(pdf)).ok());
        const QImage raster = rasterise(pdf, dir_.path());
        QVERIFY(!raster.isNull());
        // 72 x 36 points from (110, 160).
        const auto isRed = [](const QColor &c) { return c.red() > 240 && c.green() < 16 && c.blue() < 16; };
        QVERIFY(isRed(raster.pixelColor(112, 162)));
        QVERIFY(isRed(raster.pixelColor(180, 194)));
        QCOMPARE(raster.pixelColor(185, 162), QColor(255, 255, 255));
        QCOMPARE(raster.pixelColor(112, 199), QColor(255, 255, 255));
    }

    // Three sheets with their teachers' sheets in one file: six pages, each read back with its
    // own number, lines and body size.
    // The record page with the longest texts a row can hold: every word comes back on paper,
    // inside the printable width and inside its own column (a long objective or grade goes on
    // to a second line of its row), and the rows stop before the chart.
    void recordPageKeepsLongTextsWhole()
    {
        const RecordPageRow longest = {"28/02/2027 17:45", "moltiplicazioni e divisioni",
                                       "CALCOLO CASUALE DEL RISULTATO O DEL TERMINE", "4", "20/20",
                                       "99 min 59 s", "SUFFICIENTE (non finito)"};
        const RecordPageRow plain = {"01/03/2027 09:00", "addizioni", "CALCOLO DEL RISULTATO",
                                     "1", "18/20", "5 min 0 s", "DISTINTO"};
        QList<RecordPageRow> rows;
        for (int i = 0; i < kRecordPageRows + 5; ++i)
            rows << (i % 2 ? plain : longest);
        QImage chart(1000, 500, QImage::Format_RGB32);
        chart.fill(Qt::white);
        const Page page = recordPage(QStringLiteral("Massimiliana"), QStringLiteral("4 mag 2027"),
                                     rows, chart);
        const QString pdf = dir_.filePath(QStringLiteral("record.pdf"));
        QVERIFY(printPage(page, PrintTarget::pdfFile(pdf)).ok());
        QCOMPARE(pdfPageCount(pdf), 1);
        const auto words = readPdfWords(pdf);
        QVERIFY(words);

        // The columns start where their headings stand on paper.
        double headingTop = -1, noteTop = -1;
        for (const PdfWord &w : *words) {
            if (w.text == QLatin1String("Operazione"))
                headingTop = w.yMin;
            if (w.text == QLatin1String("vecchi"))
                noteTop = w.yMin;
        }
        const QList<PdfWord> heading = wordsOnLine(*words, headingTop);
        QCOMPARE(joined(heading), kRecordColumns.join(QLatin1Char(' ')));
        QVERIFY2(noteTop > headingTop, "no note of the rows left out");
        QList<double> columnStart;
        for (const PdfWord &w : heading)
            columnStart << w.xMin;
        const double printableRight = xPt(11500) + 0.5;
        QSet<QString> printed;
        for (const PdfWord &w : *words) {
            printed.insert(w.text);
            QVERIFY2(w.xMax <= printableRight,
                     qPrintable(QStringLiteral("\"%1\" ends at %2 pt, past the printable width (%3 pt)")
                                    .arg(w.text).arg(w.xMax).arg(printableRight)));
            // The heading and the note of the rows left out are not cells.
            if (w.yMin <= headingTop + 1 || std::abs(w.yMin - noteTop) < 1)
                continue;
            // A word starting in a column ends before the next column starts.
            for (qsizetype c = 0; c + 1 < columnStart.size(); ++c) {
                if (w.xMin >= columnStart[c] - 0.5 && w.xMin < columnStart[c + 1] - 0.5) {
                    QVERIFY2(w.xMax < columnStart[c + 1] - 0.5,
                             qPrintable(QStringLiteral("\"%1\" runs from column %2 into the next")
                                            .arg(w.text).arg(c + 1)));
                }
            }
        }
        // Every word of the long texts is on paper whole.
        for (const QString &cell : longest) {
            for (const QString &word : cell.split(QLatin1Char(' ')))
                QVERIFY2(printed.contains(word), qPrintable(word));
        }
        // The chart stands under the last line and ends on the paper.
        QCOMPARE(page.images.size(), 1);
        int lastTextBottom = 0;
        for (const PageText &t : page.texts)
            lastTextBottom = qMax(lastTextBottom, t.y + 270);
        QVERIFY(page.images.first().y >= lastTextBottom);
        QVERIFY(page.images.first().y + page.images.first().height <= 16400);
    }

    void sheetSetReadsBack()
    {
        QList<QStringList> pupils, teachers;
        for (int k = 1; k <= 3; ++k) {
            QStringList p, t;
            for (int n = 1; n <= 60; ++n) {
                p << QStringLiteral("%1 + %2 =  .").arg(k * 10 + n % 9, 2).arg(n, 2);
                t << p.last() + QStringLiteral("          (%1)").arg(k * 10 + n % 9 + n);
            }
            pupils << p;
            teachers << t;
        }
        const QString objective = QStringLiteral("ADDIZIONI.1   -   CALCOLO DEL RISULTATO");
        const QList<Page> pages = sheetSetPages(objective, pupils, teachers);
        const QString pdf = dir_.filePath(QStringLiteral("set.pdf"));
        QVERIFY(printPages(pages, PrintTarget::pdfFile(pdf)).ok());
        QCOMPARE(pdfPageCount(pdf), 6);
        for (int i = 0; i < 6; ++i) {
            const auto words = readPdfWords(pdf, nullptr, i + 1);
            QVERIFY(words);
            const int k = i % 3;
            const QStringList &lines = i < 3 ? pupils[k] : teachers[k];
            QCOMPARE(joined(wordsOnLine(*words, yPt(1000), 3.0)),
                     QStringLiteral("Cognome e nome: Scheda %1 di 3").arg(k + 1));
            // Line 1 and line 31 stand side by side on the first body line.
            QCOMPARE(joined(wordsOnLine(*words, yPt(2000), 0.6)),
                     singleBlanks(lines[0] + QLatin1Char(' ') + lines[30]));
            QCOMPARE(joined(wordsOnLine(*words, yPt(14600), 0.6)),
                     singleBlanks(lines[29] + QLatin1Char(' ') + lines[59]));
            for (const PageText &item : pages[i].texts)
                checkFixedPitchText(*words, item);
        }
    }

    // No pages, no file; an unwritable folder leaves nothing behind for several pages too.
    void emptyAndUnwritableSets()
    {
        const QString none = dir_.filePath(QStringLiteral("none.pdf"));
        QVERIFY(printPages({}, PrintTarget::pdfFile(none)).ok());
        QVERIFY(!QFile::exists(none));
        const QString pdf = dir_.filePath(QStringLiteral("no-such-folder/set.pdf"));
        const QList<Page> pages = sheetSetPages(QStringLiteral("x"), {QStringList{"1"}, QStringList{"2"}},
                                                {QStringList{"1"}, QStringList{"2"}});
        QCOMPARE(printPages(pages, PrintTarget::pdfFile(pdf)).status, PrintStatus::FileError);
        QVERIFY(!QFile::exists(pdf));
    }

    void unwritableFileIsReported()
    {
        const QString pdf = dir_.filePath(QStringLiteral("no-such-folder/page.pdf"));
        const PrintOutcome outcome = printPage(Page(), PrintTarget::pdfFile(pdf));
        QCOMPARE(outcome.status, PrintStatus::FileError);
        QVERIFY(outcome.message.contains(pdf));
        QVERIFY(!outcome.printerUnavailable());
        QVERIFY(!QFile::exists(pdf));
    }

    // A full disk: the save is reported as failed and the PDF saved before stays whole, with
    // nothing left beside it. The page is a full report, larger than a file's write buffer.
    void fullDiskKeepsTheOldFile()
    {
        TinyFileSystem disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        const QString pdf = disk.filePath(QStringLiteral("esercizi_eseguiti.pdf"));
        const QByteArray old = "%PDF-1.4 the page saved last week";
        {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        QVERIFY(disk.fill());

        const Page page = reportPage(reportState(), QStringLiteral("Courier"),
                                     shortDateText(QDate(2026, 5, 4)));
        const PrintOutcome outcome = printPage(page, PrintTarget::pdfFile(pdf));
        QCOMPARE(outcome.status, PrintStatus::FileError);
        QVERIFY(outcome.message.contains(pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral(".filler"), QStringLiteral("esercizi_eseguiti.pdf")}));

        // With room again the same save works.
        QVERIFY(disk.makeRoom());
        QVERIFY(printPage(page, PrintTarget::pdfFile(pdf)).ok());
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF-"));
    }

    // A small page, whose whole PDF fits in a file's write buffer, on a full disk: the failure
    // shows only when the buffer is written out, and must still be caught.
    void fullDiskSmallPage()
    {
        TinyFileSystem disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        const QString pdf = disk.filePath(QStringLiteral("vuota.pdf"));
        QVERIFY(disk.fill());
        const PrintOutcome outcome = printPage(Page(), PrintTarget::pdfFile(pdf));
        QCOMPARE(outcome.status, PrintStatus::FileError);
        QVERIFY(!QFile::exists(pdf));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestPdfOutput)
#include "tst_pdf_output.moc"
