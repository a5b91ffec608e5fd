#include "printing/page_cursor.h"
#include "printing/printer_port.h"
#include "support_printing.h"

#include <QFontDatabase>
#include <QTest>

class TestPageCursor : public QObject {
    Q_OBJECT

private slots:
    void printsAtTheCurrentPosition()
    {
        Page page;
        FixedMetrics metrics;
        PageCursor cursor(page, metrics);
        cursor.setFont(PageFont{QStringLiteral("Courier"), 10, false});
        cursor.moveTo(1000, 2000);
        cursor.print(QStringLiteral("abc"));            // 3 x 120 twips wide
        QCOMPARE(cursor.currentX(), 1360.0);
        QCOMPARE(cursor.currentY(), 2000.0);
        cursor.setFontBold(true);
        cursor.setColour(QColor(255, 0, 0));
        cursor.printLine(QStringLiteral("de"));         // continues on the same line
        QCOMPARE(cursor.currentX(), 0.0);
        QCOMPARE(cursor.currentY(), 2250.0);             // one 10 pt line lower
        cursor.print(QString());                         // nothing to print, nothing moves
        QCOMPARE(cursor.currentX(), 0.0);
        cursor.setFontSize(20);
        cursor.emptyLine();
        QCOMPARE(cursor.currentY(), 2750.0);             // by the height of the font now set

        QCOMPARE(describe(page), (QStringList{QStringLiteral("1000,2000 Courier 10 | abc"),
                                              QStringLiteral("1360,2000 Courier 10 b | de")}));
        QCOMPARE(page.texts[0].colour, QColor(0, 0, 0));
        QCOMPARE(page.texts[1].colour, QColor(255, 0, 0));
    }

    void courierCheckAsksWhatTheNamesResolveTo()
    {
        // The font list never holds "Courier" or "Courier New" by that name; fontconfig maps
        // them onto metric-compatible fonts such as Liberation Mono.
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Mono")))
            QSKIP("fonts-liberation is not installed");
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Courier New")));
        QVERIFY(resolvesToFixedPitch(QStringLiteral("Courier New")));
        QVERIFY(resolvesToFixedPitch(QStringLiteral("Courier")));
        QVERIFY(!resolvesToFixedPitch(QStringLiteral("Arial")));
        QVERIFY(!resolvesToFixedPitch(QStringLiteral("No Such Family At All")));
        QCOMPARE(installedCourierFamilies(),
                 (QStringList{QStringLiteral("Courier"), QStringLiteral("Courier New")}));
        QCOMPARE(SystemPrinterPort().fontNames(), installedCourierFamilies());
    }

    void measuresCourierAsFixedPitch()
    {
        if (!resolvesToFixedPitch(QStringLiteral("Courier New")))
            QSKIP("no fixed-pitch font for Courier New");
        // 0.6 em a character: 144 twips at 12 pt, whatever the characters.
        const FontTextMetrics metrics;
        const PageFont font{QStringLiteral("Courier New"), 12, true};
        QVERIFY(std::abs(metrics.textWidth(font, QStringLiteral("iiiii")) - 720) < 2);
        QVERIFY(std::abs(metrics.textWidth(font, QStringLiteral("MMMMM")) - 720) < 2);
        // A line is taller than the size and less than twice it.
        QVERIFY(metrics.lineHeight(font) > 240 && metrics.lineHeight(font) < 480);
    }
};

QTEST_MAIN(TestPageCursor)
#include "tst_page_cursor.moc"
