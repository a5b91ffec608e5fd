/*
 * Checks the merit certificate from the grade to the printed page. gradeNumber and computeGrade
 * map right answers over posed questions to a grade number and an Italian text, and
 * normalisePupilName fixes the capitals of the name. certificateLines lays the lines out top down,
 * and certificatePage places them in twips under FixedMetrics. printCertificate refuses drills of
 * fewer than ten operations, and CertificateComposer draws the lines one at a time on a picture.
 * Most cases start from the state finishedDrill builds, and their expected positions are worked
 * out by hand from FixedMetrics' round numbers.
 */
#include "engine/grade.h"
#include "printing/certificate.h"
#include "support/recording_printer_port.h"
#include "support_printing.h"

#include <QTest>

namespace {
// Sets the totals and fixed name, objective and level texts, then runs computeGrade so the state
// also holds the grade text the certificate prints; e.g. 17 right of 20 gives DISTINTO.
ProgramState finishedDrill(int right, int posed)
{
    ProgramState state;
    state.rightTotal = Integer(right);
    state.exerciseIndex = Integer(posed);
    state.pupilName = QStringLiteral("Àngela");
    state.objectiveText = QStringLiteral("CALCOLO DEL RISULTATO");
    state.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
    computeGrade(state);
    return state;
}
} // namespace

class TestCertificate : public QObject {
    Q_OBJECT

private slots:
    void gradeTable_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("posed");
        QTest::addColumn<int>("number");        // -1: no grade
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("printable");
        // The rows show the number as right × 10 / posed, rounded down: 19/20 is 9.5 and becomes
        // 9, and 2/3 is 6.67 and becomes 6.
        QTest::newRow("10/10") << 10 << 10 << 10 << "OTTIMO" << true;
        QTest::newRow("9/10") << 9 << 10 << 9 << "OTTIMO" << true;
        QTest::newRow("19/20 rounds down to 9") << 19 << 20 << 9 << "OTTIMO" << true;
        QTest::newRow("17/20 rounds down to 8") << 17 << 20 << 8 << "DISTINTO" << true;
        QTest::newRow("14/20") << 14 << 20 << 7 << "BUONO" << true;
        QTest::newRow("13/20 rounds down to 6") << 13 << 20 << 6 << "SUFFICIENTE" << true;
        QTest::newRow("5/10") << 5 << 10 << 5 << "SUFFICIENTE (!)" << true;
        // From 5 up a grade is printable. A grade of 4 or below, like no grade at all, reads Non
        // classificato and cannot be printed.
        QTest::newRow("9/20 rounds down to 4") << 9 << 20 << 4 << "Non classificato" << false;
        QTest::newRow("0/10") << 0 << 10 << 0 << "Non classificato" << false;
        QTest::newRow("2/3 of a drill cut short") << 2 << 3 << 6 << "SUFFICIENTE" << true;
        // With nothing posed there is no grade number at all.
        QTest::newRow("nothing posed") << 0 << 0 << -1 << "Non classificato" << false;
        // 3276 x 10 still fits in 16 bits, 3277 x 10 does not.
        QTest::newRow("largest product") << 3276 << 3276 << 10 << "OTTIMO" << true;
        QTest::newRow("product overflows") << 3277 << 3277 << -1 << "Non classificato" << false;
    }
    void gradeTable()
    {
        QFETCH(int, right);
        QFETCH(int, posed);
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(bool, printable);
        const auto grade = gradeNumber(Integer(right), Integer(posed));
        QCOMPARE(grade.has_value(), number >= 0);
        if (grade)
            QCOMPARE(int(*grade), number);

        ProgramState state;
        state.rightTotal = Integer(right);
        state.exerciseIndex = Integer(posed);
        // Seeded with a stale text, so the last comparison proves that computeGrade overwrites
        // gradeText and does not keep an earlier value.
        state.gradeText = QStringLiteral("stale");
        const Grade g = computeGrade(state);
        QCOMPARE(g.text, text);
        QCOMPARE(g.printable, printable);
        QCOMPARE(state.gradeText, text);
    }

    void nameNormalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("accented capitals") << QStringLiteral("ÀNGELA") << QStringLiteral("Àngela");
        // Only the first character is raised and every other one lowered, so a second word stays
        // in lower case.
        QTest::newRow("two words") << QStringLiteral("MARIA ROSA") << QStringLiteral("Maria rosa");
        QTest::newRow("lower case") << QStringLiteral("élodie") << QStringLiteral("Élodie");
        QTest::newRow("mixed") << QStringLiteral("gIULIO") << QStringLiteral("Giulio");
        QTest::newRow("other alphabet") << QStringLiteral("ΣΟΦΊΑ") << QStringLiteral("Σοφία");
        // The combining grave after A is a character of its own; it is lowered unchanged, while A
        // keeps its capital.
        QTest::newRow("combining accent")
            << QStringLiteral("A\u0300NGELA") << QStringLiteral("A\u0300ngela");
        // Case is taken by code point and not by UTF-16 unit: the lower-case first letter outside
        // the basic plane is raised, and the capital after it is lowered.
        QTest::newRow("first character outside the basic plane")
            << QString::fromUcs4(U"\U00010428\U00010400") << QString::fromUcs4(U"\U00010400\U00010428");
        // A leading blank is the first character, so nothing is raised and the whole name is
        // lowered.
        QTest::newRow("leading blank") << QStringLiteral(" ANNA") << QStringLiteral(" anna");
        QTest::newRow("empty") << QString() << QString();
    }
    void nameNormalisation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QCOMPARE(normalisePupilName(typed), written);
    }

    void linesTopDown()
    {
        ProgramState state = finishedDrill(17, 20);
        // The date is passed in as text and appears unchanged in the last line.
        const QList<CertificateLine> lines = certificateLines(state, QStringLiteral("04/05/26"));
        QStringList seen;
        for (const CertificateLine &l : lines) {
            // Each line is shown as "- " when it only spaces, then family, size, " b" when bold,
            // colour name and text, so one comparison checks every field.
            seen.append(QStringLiteral("%1%2 %3%4 %5 | %6")
                            .arg(l.spacing ? QStringLiteral("- ") : QString())
                            .arg(l.font.family)
                            .arg(l.font.pointSize)
                            .arg(l.font.bold ? QStringLiteral(" b") : QString())
                            .arg(l.colour.name())
                            .arg(l.text));
        }
        // In this list each spacing line carries the font of the line above it, so its height
        // follows the text it separates; the first three carry MS Sans Serif 8.25.
        const QStringList expected{
            "- MS Sans Serif 8.25 b #000000 | ",
            "- MS Sans Serif 8.25 b #000000 | ",
            "- MS Sans Serif 8.25 b #000000 | ",
            "Arial 20 b #ff0000 | ATTESTATO DI MERITO",
            "Arial 12 #000000 | rilasciato a",
            "- Arial 12 #000000 | ",
            "Arial 20 b #ff0000 | Àngela",
            "- Arial 20 b #ff0000 | ",
            "- Arial 20 b #ff0000 | ",
            "Arial 12 #000000 | per aver eseguito",
            "- Arial 12 #000000 | ",
            "Arial 12 b #000000 | ",
            "- Arial 12 b #000000 | ",
            "Arial 12 b #000000 | CALCOLO DEL RISULTATO",
            "- Arial 12 b #000000 | ",
            "Arial 12 b #000000 | NUMERO MASSIMO da  1 a 30",
            "- Arial 12 b #000000 | ",
            "Arial 12 #000000 | con la valutazione di",
            "- Arial 12 #000000 | ",
            "Arial 14 b #ff0000 | DISTINTO",
            "- Arial 14 b #ff0000 | ",
            "Arial 12 #000000 | con 17 risposte esatte su 20 richieste",
            "- Arial 12 #000000 | ",
            "- Arial 12 #000000 | ",
            "Arial 12 #000000 | Data  04/05/26",
        };
        QCOMPARE(seen, expected);
    }

    void printedPage()
    {
        // With FixedMetrics an N pt line is 25 N twips high and a character 12 N twips wide.
        ProgramState state = finishedDrill(19, 20);
        // The page is 6000 by 9000 twips; the frame sits at 1000,100, as the rect check shows, so
        // the horizontal centre of the text is 1000 + 3000.
        const Page page = certificatePage(state, QStringLiteral("04/05/26"), QSizeF(6000, 9000),
                                          FixedMetrics());
        QCOMPARE(page.rects.size(), 1);
        QCOMPARE(page.rects[0].fill, QColor(192, 255, 255));
        QCOMPARE(QRect(page.rects[0].x, page.rects[0].y, page.rects[0].width, page.rects[0].height),
                 QRect(1000, 100, 6000, 9000));
        QVERIFY(page.images.isEmpty());

        // Under FixedMetrics a text of n characters at s pt is 12·s·n twips wide, so x = 4000 −
        // 6·s·n; e.g. ATTESTATO DI MERITO has 19 characters at 20 pt, is 4560 wide and starts at
        // 1720.
        const auto centred = [](int size, const QString &text) {
            return qRound(1000 + 3000 - size * 12 * text.size() / 2.0);
        };
        struct Row { int y; int size; bool bold; QString text; };
        // 100 + 3 x 206.25 for the three 8.25 pt spacing lines, then each line's own height.
        const QList<Row> rows{
            {719, 20, true, "ATTESTATO DI MERITO"},
            {1219, 12, false, "rilasciato a"},
            {1819, 20, true, "Àngela"},
            {3319, 12, false, "per aver eseguito"},
            {4519, 12, true, "CALCOLO DEL RISULTATO"},
            {5119, 12, true, "NUMERO MASSIMO da  1 a 30"},
            {5719, 12, false, "con la valutazione di"},
            {6319, 14, true, "OTTIMO"},
            {7019, 12, false, "con 19 risposte esatte su 20 richieste"},
            {7919, 12, false, "Data  04/05/26"},
        };
        // Each y follows from the one above by the heights of the lines in between: the 20 pt
        // title at 719 is 500 high, which gives 1219; rilasciato a and a 12 pt spacing line add
        // 300 each, which puts Àngela at 1819.
        QCOMPARE(page.texts.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const PageText &t = page.texts[i];
            QCOMPARE(t.text, rows[i].text);
            QCOMPARE(t.y, rows[i].y);
            QCOMPARE(t.x, centred(rows[i].size, rows[i].text));
            QCOMPARE(t.font, (PageFont{QStringLiteral("Arial"), double(rows[i].size), rows[i].bold}));
            // Every text is clipped to the frame rectangle.
            QCOMPARE(t.clip, QRect(1000, 100, 6000, 9000));
        }
    }

    void printRules()
    {
        RecordingPrinterPort printer;
        printer.fonts.clear();      // the certificate needs no Courier
        ProgramState nine = finishedDrill(9, 9);
        // Nine operations, all of them right, are refused before anything reaches the printer.
        PrintOutcome outcome = printCertificate(printer, nine, QDate(2026, 5, 4));
        QCOMPARE(outcome.status, PrintStatus::TooFewOperations);
        QCOMPARE(outcome.message, QStringLiteral("Esegui almeno 10 operazioni. "));
        QVERIFY(printer.pages.isEmpty());

        outcome = printCertificate(printer, finishedDrill(10, 10), QDate(2026, 5, 4));
        QVERIFY(outcome.ok());
        QCOMPARE(printer.pages.size(), 1);
        QCOMPARE(printer.pages[0].rects.size(), 1);
        // At 96 dpi a pixel is 15 twips, so these are the 3750 × 5205 twips that naturalSize
        // derives for 250 × 347 pixels.
        QCOMPARE(printer.pages[0].rects[0].width, 3750);
        QCOMPARE(printer.pages[0].rects[0].height, 5205);
    }

    void composerDrawsLineByLine()
    {
        // A picture of 400 x 600 pixels at 96 dpi: the lines appear one at a time, each centred,
        // each below the one before.
        QImage picture(400, 600, QImage::Format_RGB32);
        // 3780 dots per metre is 96 dpi, since 3780 × 0.0254 ≈ 96.
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        ProgramState state = finishedDrill(10, 10);
        // Building the composer already fills the picture with the background colour, as the pixel
        // at 5,5 shows, before any line is drawn.
        CertificateComposer composer(picture, certificateLines(state, QStringLiteral("04/05/26")));
        QCOMPARE(picture.pixelColor(5, 5), QColor(192, 255, 255));

        // Scans every pixel for any colour other than the background. It returns the first and
        // last inked rows and the leftmost and rightmost inked columns, with first at -1 when
        // nothing is inked.
        const auto inkRows = [&picture]() {
            int first = -1, last = -1, left = picture.width(), right = -1;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    if (picture.pixelColor(x, y) != QColor(192, 255, 255)) {
                        if (first < 0)
                            first = y;
                        last = y;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            return std::array<int, 4>{first, last, left, right};
        };

        // The first three lines are the spacing lines; they move currentY down but leave no ink.
        for (int i = 0; i < 3; ++i)
            QVERIFY(composer.drawNext());
        QCOMPARE(inkRows()[0], -1);     // spacing only
        const double afterSpacing = composer.currentY();
        QVERIFY(afterSpacing > 0);

        QVERIFY(!composer.nextLine().spacing);
        QCOMPARE(composer.nextLine().text, QStringLiteral("ATTESTATO DI MERITO"));
        QVERIFY(composer.drawNext());
        const auto title = inkRows();
        // The title's ink must start no higher than where the spacing left the pen, and must end
        // within the height the composer gave the line.
        QVERIFY(title[0] >= int(afterSpacing));
        QVERIFY(title[1] < int(composer.currentY()) + 1);
        // Centred: the same margin on both sides, give or take a pixel of glyph side bearing.
        QVERIFY2(std::abs(title[2] - (picture.width() - 1 - title[3])) <= 3,
                 qPrintable(QStringLiteral("%1..%2").arg(title[2]).arg(title[3])));
        // The pixel just above the title's first inked row, at its horizontal middle, is still
        // background, so nothing was drawn above the line.
        QCOMPARE(picture.pixelColor((title[2] + title[3]) / 2, title[0] - 1), QColor(192, 255, 255));

        composer.drawAll();
        QVERIFY(composer.atEnd());
        QVERIFY(!composer.drawNext());
        // The last ink lies more than 100 pixels below the title, so the later lines stacked
        // downwards.
        QVERIFY(inkRows()[1] > title[1] + 100);
    }

    void naturalSize()
    {
        // At 96 dpi a pixel is 15 twips, so 250 × 347 pixels give 3750 × 5205 twips; the tolerance
        // of 2 allows for 3780 dots per metre being only about 96 dpi.
        QImage atScreen(250, 347, QImage::Format_RGB32);
        atScreen.setDotsPerMeterX(3780);       // 96 dpi
        atScreen.setDotsPerMeterY(3780);
        const QSizeF twips = twipsOfPicture(atScreen);
        QVERIFY(std::abs(twips.width() - 3750) < 2);
        QVERIFY(std::abs(twips.height() - 5205) < 2);
        // At 144 dpi a pixel is 10 twips, so 300 × 600 pixels give exactly 3000 × 6000 twips.
        QCOMPARE(twipsOfPicture(QSize(300, 600), 144, 144), QSizeF(3000, 6000));
        // A zero horizontal resolution gives an empty size.
        QVERIFY(twipsOfPicture(QSize(300, 600), 0, 96).isEmpty());
    }
};

QTEST_MAIN(TestCertificate)
#include "tst_certificate.moc"
