/*
 * Checks two things: how wide the highlight frame is for a window size and highlight size, and
 * which pixels each kind of turn mark paints. The width rows pair a window size with the expected
 * pixels. The mark rows give a colour string read inwards from the edge, and each string is
 * checked on all four sides of one rectangle.
 */
#include "input/highlight.h"

#include "palette/colours.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using Size = AccessSettings::HighlightSize;
// These declarations let the enum values travel through QTest::addColumn and QFETCH as row data.
Q_DECLARE_METATYPE(AccessSettings::HighlightSize)
Q_DECLARE_METATYPE(TurnMark)

class TestHighlight : public QObject {
    Q_OBJECT

private slots:
    // The expected widths follow the height against 800: 6 × 1080 / 800 = 8.1 gives 8, 12 × 2160 /
    // 800 = 32.4 gives 32, and 6 × 600 / 800 = 4.5 gives 5. The 100-high row expects 3, not the
    // 0.75 the ratio gives, and an empty size expects the design width.
    void width_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<Size>("size");
        QTest::addColumn<int>("px");
        QTest::newRow("design size, small") << QSize(1280, 800) << Size::Small << 6;
        QTest::newRow("design size, large") << QSize(1280, 800) << Size::Large << 12;
        QTest::newRow("full HD follows the height") << QSize(1920, 1080) << Size::Small << 8;
        QTest::newRow("4K") << QSize(3840, 2160) << Size::Large << 32;
        QTest::newRow("wide and low follows the height") << QSize(3000, 400) << Size::Small << 3;
        QTest::newRow("netbook") << QSize(1024, 600) << Size::Small << 5;
        QTest::newRow("tiny window keeps a visible frame") << QSize(200, 100) << Size::Small << 3;
        QTest::newRow("no size yet") << QSize() << Size::Large << 12;
    }
    void width()
    {
        QFETCH(QSize, window);
        QFETCH(Size, size);
        QFETCH(int, px);
        QCOMPARE(highlightWidth(window, size), px);
    }

    // Every mark read from each side's outer edge inwards, across the middle of the side, one
    // letter a pixel: k black, y yellow, . as it was. Nothing is painted outside the rectangle,
    // and only the filled band paints inside its band (a frame over a button leaves the
    // caption seen).
    void marks_data()
    {
        QTest::addColumn<TurnMark>("mark");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("across");
        QTest::newRow("band, 3") << TurnMark::Band << 3 << "kkk..";
        QTest::newRow("band, 12") << TurnMark::Band << 12 << "kkkkkkkkkkkk..";
        QTest::newRow("cored band, 3") << TurnMark::CoredBand << 3 << "kyk..";
        QTest::newRow("cored band, 8: the core a third, from the outer third")
            << TurnMark::CoredBand << 8 << "kkyykkkk..";
        QTest::newRow("cored band, 12") << TurnMark::CoredBand << 12 << "kkkkyyyykkkk..";
        // After the band, the filled mark paints yellow further in, so the expected string ends in
        // "yy" and not "..".
        QTest::newRow("filled band, 3") << TurnMark::FilledBand << 3 << "kkkyy";
        QTest::newRow("filled band, 12") << TurnMark::FilledBand << 12 << "kkkkkkkkkkkkyy";
        QTest::newRow("no width paints a pixel") << TurnMark::Band << 0 << "k..";
    }
    void marks()
    {
        QFETCH(TurnMark, mark);
        QFETCH(int, width);
        QFETCH(QString, across);
        // Any pixel the mark leaves untouched keeps this colour, so it can be told apart from
        // black or yellow.
        const QColor before(1, 2, 3);
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(before);
        const QRect outer(10, 5, 60, 50);
        {
            QPainter p(&image);
            paintTurnMark(p, outer, width, mark);
        }
        const auto expected = [&](QChar c) {
            return c == u'k' ? colours::black : c == u'y' ? colours::yellow : before;
        };
        const QPoint mid = outer.center();
        // right() and bottom() are the last pixels inside the rectangle, so index 0 is the
        // outermost pixel on every side.
        for (int i = 0; i < across.size(); ++i) {
            const QColor want = expected(across[i]);
            QCOMPARE(image.pixelColor(outer.left() + i, mid.y()), want);
            QCOMPARE(image.pixelColor(outer.right() - i, mid.y()), want);
            QCOMPARE(image.pixelColor(mid.x(), outer.top() + i), want);
            QCOMPARE(image.pixelColor(mid.x(), outer.bottom() - i), want);
        }
        // Every pixel outside the rectangle must still have the fill colour.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!outer.contains(x, y))
                    QCOMPARE(image.pixelColor(x, y), before);
            }
        }
    }
};

QTEST_MAIN(TestHighlight)
#include "tst_highlight.moc"
