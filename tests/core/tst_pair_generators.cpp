/*
 * Tests how number pairs are drawn for addition, subtraction and multiplication at each level, and
 * the random source they use. Each bounds test builds a Random from a FixedClock and a fixed seed
 * and chooses a level on a ProgramState. It then draws kDraws times, checks every pair against the
 * level's limits, and checks that the ends of the range are reached. Further cases check that a
 * state with no level chosen keeps its numbers, and cover twoCharPad, intPart, and the spread and
 * reseeding of rnd.
 */
#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/pair_generators.h"
#include "core/random.h"

#include <QTest>

#include <set>

namespace {
// Enough draws that both ends of a level's range are expected to turn up.
constexpr int kDraws = 5000;
}

class TestPairGenerators : public QObject {
    Q_OBJECT

private slots:
    // Bounds over many draws with a fixed seed and a moving clock.
    void additionBounds_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("minAddend");
        QTest::addColumn<int>("maxAddend");
        QTest::addColumn<int>("minSum");
        QTest::addColumn<int>("maxSum");
        // Level 1 uses addends 1 to 20 and sums 2 to 30; level 4 spans levels 2 and 3, with sums
        // from 40 to 98.
        QTest::newRow("1") << 1 << 1 << 20 << 2 << 30;
        QTest::newRow("2") << 2 << 20 << 40 << 40 << 60;
        QTest::newRow("3") << 3 << 20 << 78 << 60 << 98;
        QTest::newRow("4") << 4 << 20 << 78 << 40 << 98;
    }
    void additionBounds()
    {
        QFETCH(int, level);
        QFETCH(int, minAddend);
        QFETCH(int, maxAddend);
        QFETCH(int, minSum);
        QFETCH(int, maxSum);
        FixedClock clock;
        Random random(clock, 1234);
        ProgramState s;
        chooseLevel(s, level);
        std::set<int> sums;
        for (int i = 0; i < kDraws; ++i) {
            // Drawing reseeds from the clock, so moving it 0.37 before each draw gives every draw
            // a new time.
            clock.advance(0.37);
            drawAdditionPair(s, random);
            // QVERIFY2 prints the addend that broke the bound.
            QVERIFY2(s.numA >= minAddend && s.numA <= maxAddend, qPrintable(QString::number(s.numA)));
            QVERIFY(s.numB >= minAddend && s.numB <= maxAddend);
            QCOMPARE(int(s.numSum), s.numA + s.numB);
            QVERIFY(s.numSum >= minSum && s.numSum <= maxSum);
            // Each text field must be the plain decimal of its number, with no padding.
            QCOMPARE(s.textA, QString::number(s.numA));
            QCOMPARE(s.textB, QString::number(s.numB));
            QCOMPARE(s.textSum, QString::number(s.numSum));
            sums.insert(s.numSum);
        }
        // Both ends of the range are reached: the draw is not stuck on a few values.
        QVERIFY(sums.count(minSum));
        QVERIFY(sums.count(maxSum));
    }

    // A fresh ProgramState has no level chosen: the draw keeps the numbers and only fills textSum
    // from numSum.
    void additionWithoutLevelKeepsNumbers()
    {
        FixedClock clock;
        Random random(clock);
        ProgramState s;
        s.numA = 4;
        s.numB = 6;
        s.numSum = 10;
        drawAdditionPair(s, random);
        QCOMPARE(int(s.numA), 4);
        QCOMPARE(int(s.numSum), 10);
        QCOMPARE(s.textSum, QString("10"));
    }

    void subtractionBounds_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
        QTest::newRow("4") << 4;
    }
    void subtractionBounds()
    {
        QFETCH(int, level);
        FixedClock clock;
        Random random(clock, 99);
        ProgramState s;
        chooseLevel(s, level);
        bool sawDifferenceOne = false;
        for (int i = 0; i < kDraws; ++i) {
            drawSubtractionPair(s, random);   // clock left still: reseeding must not repeat
            // Every difference stays positive: numA is strictly above numB, and both lie within
            // rangeMin and rangeMax.
            QVERIFY(s.numA > s.numB);
            QVERIFY(s.numA <= s.rangeMax && s.numB >= s.rangeMin);
            // 2 - 1 is the smallest pair possible; at level 1 it has to appear at least once in
            // kDraws draws.
            sawDifferenceOne |= (s.numA == 2 && s.numB == 1);
        }
        if (level == 1)
            QVERIFY(sawDifferenceOne);
    }

    void pads_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("pad");
        // Numbers below 10 get one blank, so one-digit and two-digit numbers both take two places.
        QTest::newRow("0") << 0 << " ";
        QTest::newRow("9") << 9 << " ";
        QTest::newRow("10") << 10 << "";
        QTest::newRow("99") << 99 << "";
    }
    void pads()
    {
        QFETCH(int, n);
        QFETCH(QString, pad);
        QCOMPARE(twoCharPad(n), pad);
    }

    // Levels 1 and 4 draw factors from the level's range with the product at most its top;
    // levels 2 and 3, where no such pair exists, take a product inside the level's range.
    void productBounds_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("minFactor");
        QTest::addColumn<int>("maxFactor");
        QTest::addColumn<int>("minProduct");
        QTest::addColumn<int>("maxProduct");
        // At level 1 the factors run 2 to 15 with products 4 to 30, and 30 must appear; levels 2
        // and 3 keep the products within 30 to 60 and 60 to 99.
        QTest::newRow("1") << 1 << 2 << 15 << 4 << 30;
        QTest::newRow("2") << 2 << 2 << 30 << 30 << 60;
        QTest::newRow("3") << 3 << 2 << 49 << 60 << 99;
        QTest::newRow("4") << 4 << 2 << 49 << 4 << 99;
    }
    void productBounds()
    {
        QFETCH(int, level);
        QFETCH(int, minFactor);
        QFETCH(int, maxFactor);
        QFETCH(int, minProduct);
        QFETCH(int, maxProduct);
        FixedClock clock;
        Random random(clock, 7);
        ProgramState s;
        chooseLevel(s, level);
        std::set<int> products;
        for (int i = 0; i < kDraws; ++i) {
            // A step of 0.01 still gives each draw a new clock time.
            clock.advance(0.01);
            drawProductPair(s, random);
            const int p = s.numA * s.numB;
            QVERIFY(s.numA >= minFactor && s.numA <= maxFactor);
            QVERIFY(s.numB >= minFactor && s.numB <= maxFactor);
            QVERIFY2(p >= minProduct && p <= maxProduct, qPrintable(QString::number(p)));
            products.insert(p);
        }
        // More than five different products show the draw is not stuck on a few values.
        QVERIFY(products.size() > 5);
        if (level == 1)
            QVERIFY(products.count(30));
    }

    void noLevelChosenEndsAtOnce()
    {
        FixedClock clock;
        Random random(clock);
        ProgramState s;
        s.numA = 3;
        s.numB = 4;
        // When no level was chosen, both draws must return without touching numA or numB.
        drawProductPair(s, random);
        drawSubtractionPair(s, random);
        QCOMPARE(int(s.numA), 3);
        QCOMPARE(int(s.numB), 4);
    }

    void randomIsUniformInUnitInterval()
    {
        FixedClock clock;
        Random random(clock, 42);
        int buckets[10] = {};
        // 100000 draws spread over ten buckets of width 0.1 expect about 10000 each; the bounds
        // 9000 to 11000 leave room for chance.
        for (int i = 0; i < 100000; ++i) {
            const double r = random.rnd();
            QVERIFY(r >= 0.0 && r < 1.0);
            // intPart rounds down and r stays below 1.0, so the bucket is always 0 to 9.
            ++buckets[intPart(r * 10)];
        }
        for (int b : buckets)
            QVERIFY2(b > 9000 && b < 11000, qPrintable(QString::number(b)));
    }

    // Seeding again within one clock tick must not make the sequence start over.
    void reseedingWithTheSameClockDoesNotRepeat()
    {
        // The clock never moves in this test, so both seedings see the time 1000.25.
        FixedClock clock(1000.25);
        Random random(clock, 5);
        random.seedFromClock();
        const double first = random.rnd();
        random.seedFromClock();
        const double second = random.rnd();
        QVERIFY(first != second);

        // Two generators with the same seed and clock agree: tests can rely on a fixed seed.
        Random a(clock, 11), b(clock, 11);
        a.seedFromClock();
        b.seedFromClock();
        QCOMPARE(a.rnd(), b.rnd());
    }

    void intPartRoundsDown_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("result");
        QTest::newRow("9.9") << 9.9 << 9;
        QTest::newRow("0") << 0.0 << 0;
        // -0.5 gives -1: intPart rounds towards minus infinity, not towards zero.
        QTest::newRow("-0.5") << -0.5 << -1;
        QTest::newRow("-2") << -2.0 << -2;
    }
    void intPartRoundsDown()
    {
        QFETCH(double, x);
        QFETCH(int, result);
        QCOMPARE(intPart(x), result);
    }
};

QTEST_GUILESS_MAIN(TestPairGenerators)
#include "tst_pair_generators.moc"
