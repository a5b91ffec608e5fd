#include "input/highlight.h"

#include <QTest>

using Size = AccessSettings::HighlightSize;
Q_DECLARE_METATYPE(AccessSettings::HighlightSize)

class TestHighlight : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_GUILESS_MAIN(TestHighlight)
#include "tst_highlight.moc"
