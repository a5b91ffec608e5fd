// The fluency map's pages printed to PDF and read back: the pupil's four maps and the class's
// page, each cell's letter or number in its place and its colour on paper.

#include "printing/fact_map_page.h"
#include "printing/printer_port.h"
#include "support_printing.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A4 with 10 pt margins: a page item at (x, y) twips is at (10 + x / 20, 10 + y / 20) points.
double pt(double twips) { return 10 + twips / 20; }

// Rendering at 72 dpi makes one pixel equal one point, so pixel coordinates line up with pt(). The
// -singlefile option writes raster.png without a page-number suffix. A null image is returned on
// failure or after 60 s.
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

FactMeetings met(Operation op, int a, int b, const QList<std::pair<bool, int>> &tries)
{
    // One meeting is added for each try, and the meetings are set one day apart.
    FactMeetings f{Fact{op, a, b}, {}};
    QDateTime when(QDate(2026, 3, 2), QTime(9, 0));
    for (const auto &[right, seconds] : tries) {
        FactMeeting m;
        m.when = when;
        m.rightFirstTry = right;
        m.seconds = seconds;
        f.meetings << m;
        when = when.addDays(1);
    }
    return f;
}

// The page cell of (a, b) of the map drawn at that index, in twips: where its letter stands.
PageRect cellRect(const Page &page, int map, Operation op, int a, int b)
{
    // The cells are the page's rectangles, map after map, row by row.
    int index = 0;
    // Maps 0 and 1 have 121 cells each and maps 2 and 3 have 100 each. Map 2 therefore starts at
    // index 242 and map 3 at 342. This holds only if the page's rectangles are the cells and
    // nothing else.
    for (int m = 0; m < map; ++m)
        index += m < 2 ? 121 : 100;
    const int side = factTermMax(op) - factTermMin(op) + 1;
    // QList::value returns a default PageRect when the index is out of range, so a wrong index
    // gives an empty rectangle rather than a crash.
    return page.rects.value(index + (a - factTermMin(op)) * side + (b - factTermMin(op)));
}

// The words of the page read back inside a rectangle of twips.
QStringList wordsIn(const QList<PdfWord> &words, const PageRect &r)
{
    QStringList found;
    for (const PdfWord &w : words) {
        // A word counts only if it lies wholly inside the rectangle. A 1-point margin on each side
        // allows for rounding when the PDF is read back.
        if (w.xMin >= pt(r.x) - 1 && w.xMax <= pt(r.x + r.width) + 1 && w.yMin >= pt(r.y) - 1
            && w.yMax <= pt(r.y + r.height) + 1)
            found << w.text;
    }
    return found;
}

} // namespace

class TestFactMapPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!pdftotextAvailable())
            QSKIP("pdftotext (poppler-utils) is needed");
        QVERIFY(dir_.isValid());
    }

    void pupilPageReadsBack()
    {
        const QList<PupilFactMap> maps = pupilFactMaps(
            {met(Operation::Addition, 3, 4, {{true, 1}}),
             met(Operation::Subtraction, 7, 5, {{true, 3}}),
             met(Operation::Multiplication, 7, 8, {{true, 1}, {false, 6}})},
            FluencyTimes{});
        const Page page = pupilFactMapPage(QStringLiteral("Anna"), QStringLiteral("04/05/2026"),
                                           fluencyTimesText(FluencyTimes{}), maps);
        // 2 × 121 + 2 × 100 = 442 rectangles, which confirms the page holds only the cells that
        // cellRect's indexing assumes.
        QCOMPARE(page.rects.size(), 2 * 121 + 2 * 100);
        const QString pdf = dir_.filePath(QStringLiteral("mappa.pdf"));
        const PrintOutcome outcome = printPage(page, PrintTarget::pdfFile(pdf));
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        QCOMPARE(pdfPageCount(pdf), 1);
        QString error;
        const auto words = readPdfWords(pdf, &error);
        QVERIFY2(words, qPrintable(error));
        QStringList all;
        for (const PdfWord &w : *words)
            all << w.text;
        const QString text = all.join(QLatin1Char(' '));
        // For addition, 121 cells with 1 sure leaves 120 never seen. For multiplication, 100 cells
        // with 1 to review leaves 99.
        for (const char *want : {"MAPPA DEI FATTI", "Alunno: Anna Data di stampa 04/05/2026",
                                 "S = sicuro L = lento R = da ripassare - = mai visto",
                                 "Addizioni (a + b)", "Divisioni (a x b : b = a)",
                                 "1 sicuro, 0 lenti, 0 da ripassare, 120 mai visti",
                                 "0 sicuri, 0 lenti, 1 da ripassare, 99 mai visti",
                                 "in meno di 3 s per + e -, in meno di 4 s per x e :."})
            QVERIFY2(text.contains(QString::fromUtf8(want)), want);
        // Each letter inside its own cell.
        QCOMPARE(wordsIn(*words, cellRect(page, 0, Operation::Addition, 3, 4)), QStringList{"S"});
        QCOMPARE(wordsIn(*words, cellRect(page, 1, Operation::Subtraction, 7, 5)), QStringList{"L"});
        QCOMPARE(wordsIn(*words, cellRect(page, 2, Operation::Multiplication, 7, 8)), QStringList{"R"});
        // Only 7 × 8 was met, so the swapped fact 8 × 7 keeps its own cell as never seen.
        QCOMPARE(wordsIn(*words, cellRect(page, 2, Operation::Multiplication, 8, 7)), QStringList{"-"});
        QCOMPARE(wordsIn(*words, cellRect(page, 3, Operation::Division, 1, 1)), QStringList{"-"});

        // And each cell in its state's colour, sampled inside its corner.
        const QImage image = rasterise(pdf, dir_.path());
        QVERIFY(!image.isNull());
        auto colourAt = [&](const PageRect &r) {
            // The colour is sampled 40 twips, or 2 points, inside the cell's top-left corner,
            // clear of the cell's edge.
            return image.pixelColor(int(pt(r.x + 40)), int(pt(r.y + 40)));
        };
        QCOMPARE(colourAt(cellRect(page, 0, Operation::Addition, 3, 4)), factStateColour(FactState::Sure));
        QCOMPARE(colourAt(cellRect(page, 1, Operation::Subtraction, 7, 5)), factStateColour(FactState::Slow));
        QCOMPARE(colourAt(cellRect(page, 2, Operation::Multiplication, 7, 8)), factStateColour(FactState::Review));
        // No division was met, so 7 : 8 is sampled as a never-seen cell.
        QCOMPARE(colourAt(cellRect(page, 3, Operation::Division, 7, 8)), factStateColour(FactState::NeverSeen));
    }

    void classPageReadsBack()
    {
        // There are three pupils. One got 7 × 8 right, one got 7 × 8 right and the division with 6
        // and 9 wrong, and one met nothing. That gives "Alunni: 3".
        const QList<ClassFactMap> maps = classFactMaps(
            {{met(Operation::Multiplication, 7, 8, {{true, 1}})},
             {met(Operation::Multiplication, 7, 8, {{true, 2}}), met(Operation::Division, 6, 9, {{false, 9}})},
             {}},
            FluencyTimes{});
        const Page page = classFactMapPage(QStringLiteral("04/05/2026"), fluencyTimesText(FluencyTimes{5, 6}),
                                           maps);
        const QString pdf = dir_.filePath(QStringLiteral("classe.pdf"));
        const PrintOutcome outcome = printPage(page, PrintTarget::pdfFile(pdf));
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        QString error;
        const auto words = readPdfWords(pdf, &error);
        QVERIFY2(words, qPrintable(error));
        QStringList all;
        for (const PdfWord &w : *words)
            all << w.text;
        const QString text = all.join(QLatin1Char(' '));
        for (const char *want : {"MAPPA DEI FATTI DELLA CLASSE", "Alunni: 3 Data di stampa 04/05/2026",
                                 "quanti alunni hanno il fatto sicuro",
                                 "verde = sicuro, giallo = lento, rosa = da ripassare, bianco = mai visto",
                                 "in meno di 5 s per + e -, in meno di 6 s per x e :."})
            QVERIFY2(text.contains(QString::fromUtf8(want)), want);
        // Two pupils have 7 × 8 as sure, so its cell shows 2.
        QCOMPARE(wordsIn(*words, cellRect(page, 2, Operation::Multiplication, 7, 8)), QStringList{"2"});
        // The only meeting with this division was wrong, so no pupil has it as sure.
        QCOMPARE(wordsIn(*words, cellRect(page, 3, Operation::Division, 6, 9)), QStringList{"0"});
        // No pupil met addition 0 + 0, and its cell still shows a count of 0.
        QCOMPARE(wordsIn(*words, cellRect(page, 0, Operation::Addition, 0, 0)), QStringList{"0"});
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestFactMapPage)
#include "tst_fact_map_page.moc"
