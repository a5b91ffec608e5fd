#include "input/auto_scanner.h"

#include "support_fake_scan_timer.h"

#include <QTest>

namespace {
// Runs a scanner on a fake clock and writes down "time:stop" at every move of the highlight.
struct Bench {
    FakeScanTimer timer;
    AutoScanner scanner;
    QList<bool> available;
    QStringList timeline;
    QList<int> chosen;

    Bench(QList<bool> stops, ScanTiming timing) : scanner(timer, timing), available(std::move(stops))
    {
        scanner.availability = [this] { return available; };
        scanner.highlighted = [this](int stop) {
            timeline << QStringLiteral("%1:%2").arg(timer.now).arg(stop);
        };
        scanner.chosen = [this](int stop) { chosen << stop; };
    }
    QString take()
    {
        const QString text = timeline.join(QLatin1Char(' '));
        timeline.clear();
        return text;
    }
};
} // namespace

class TestAutoScanner : public QObject {
    Q_OBJECT

private slots:
    void timeline_data()
    {
        QTest::addColumn<QList<bool>>("available");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("firstExtra");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults, two stops, three rounds then pause")
            << QList<bool>{true, true} << 1500 << 1500 << 3
            << QStringLiteral("0:0 3000:1 4500:0 6000:1 7500:0 9000:1 10500:-1");
        QTest::newRow("longer first stop only where the scan begins")
            << QList<bool>{true, true, true} << 1000 << 500 << 2
            << QStringLiteral("0:0 1500:1 2500:2 3500:0 4500:1 5500:2 6500:-1");
        QTest::newRow("unavailable stops skipped, first stop is the first available")
            << QList<bool>{false, true, false, true} << 500 << 0 << 2
            << QStringLiteral("0:1 500:3 1000:1 1500:3 2000:-1");
        QTest::newRow("a single stop: each step is a round")
            << QList<bool>{false, true} << 500 << 500 << 3
            << QStringLiteral("0:1 1000:1 1500:1 2000:-1");
        QTest::newRow("nothing available") << QList<bool>{false, false} << 500 << 500 << 3
                                           << QStringLiteral("0:-1");
        QTest::newRow("no stops at all") << QList<bool>{} << 500 << 500 << 3 << QStringLiteral("0:-1");
    }
    void timeline()
    {
        QFETCH(QList<bool>, available);
        QFETCH(int, interval);
        QFETCH(int, firstExtra);
        QFETCH(int, rounds);
        QFETCH(QString, expected);
        Bench b(available, {interval, firstExtra, rounds});
        b.scanner.start();
        b.timer.advance(60000);
        QCOMPARE(b.take(), expected);
        // Paused or idle: nothing left ticking.
        QVERIFY(!b.timer.active());
        QCOMPARE(b.scanner.current(), -1);
    }

    // A scan may begin in the middle of the stops (on the panel that holds the focus): its
    // rounds end where it began, not at the end of the list, and a stop that cannot be chosen
    // gives way to the next one.
    void scanBeginsWhereAsked_data()
    {
        QTest::addColumn<QList<bool>>("available");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one full round from the third stop")
            << QList<bool>{true, true, true, true} << 2 << 1
            << QStringLiteral("0:2 1000:3 1500:0 2000:1 2500:-1");
        QTest::newRow("two rounds from the second stop")
            << QList<bool>{true, true, true} << 1 << 2
            << QStringLiteral("0:1 1000:2 1500:0 2000:1 2500:2 3000:0 3500:-1");
        QTest::newRow("an unavailable first stop gives way to the next")
            << QList<bool>{true, false, true} << 1 << 1 << QStringLiteral("0:2 1000:0 1500:-1");
        QTest::newRow("none asked: the first available")
            << QList<bool>{false, true, true} << -1 << 1 << QStringLiteral("0:1 1000:2 1500:-1");
        QTest::newRow("out of range: the first available")
            << QList<bool>{true, true} << 7 << 1 << QStringLiteral("0:0 1000:1 1500:-1");
    }
    void scanBeginsWhereAsked()
    {
        QFETCH(QList<bool>, available);
        QFETCH(int, first);
        QFETCH(int, rounds);
        QFETCH(QString, expected);
        Bench b(available, {500, 500, rounds});
        b.scanner.firstStop = [first] { return first; };
        b.scanner.start();
        b.timer.advance(60000);
        QCOMPARE(b.take(), expected);
        QVERIFY(!b.timer.active());
    }

    void pressChoosesStopInTurnAndBeginsAgain()
    {
        Bench b({true, true, true}, {1000, 1000, 3});
        b.scanner.start();
        b.timer.advance(2500);   // on stop 1 since 2000
        QCOMPARE(b.scanner.current(), 1);
        b.take();
        QVERIFY(b.scanner.press());
        QCOMPARE(b.chosen, QList<int>{1});
        b.timer.advance(3000);
        // Back to the first stop at once, with its longer stay.
        QCOMPARE(b.take(), QStringLiteral("2500:0 4500:1 5500:2"));
    }

    // The choice changes what can be chosen (a panel comes to the front): the scan begins on
    // the first stop of what is available after it, not of what was before.
    void scanBeginsOnWhatTheChoiceLeft()
    {
        Bench b({true, true, false, false}, {1000, 0, 3});
        b.scanner.chosen = [&b](int) { b.available = {false, false, true, true}; };
        b.scanner.start();
        QVERIFY(b.scanner.press());
        QCOMPARE(b.scanner.current(), 2);
        b.timer.advance(1000);
        QCOMPARE(b.scanner.current(), 3);
    }

    void stopThatBecomesUnavailableIsSkipped()
    {
        Bench b({true, true, true}, {1000, 0, 3});
        b.scanner.start();
        b.available[1] = false;
        b.timer.advance(1000);
        QCOMPARE(b.scanner.current(), 2);
    }

    void pressWakesPausedScanWithoutChoosing()
    {
        Bench b({true, true}, {500, 0, 1});
        b.scanner.start();
        b.timer.advance(5000);
        QVERIFY(b.scanner.paused());
        b.take();
        QVERIFY(!b.scanner.press());
        QVERIFY(b.chosen.isEmpty());
        QVERIFY(!b.scanner.paused());
        QCOMPARE(b.take(), QStringLiteral("5000:0"));
        // And it counts its rounds afresh.
        b.timer.advance(5000);
        QCOMPARE(b.take(), QStringLiteral("5500:1 6000:-1"));
    }

    void pressResetsRoundCount()
    {
        Bench b({true, true}, {500, 0, 2});
        b.scanner.start();
        b.timer.advance(1500);   // one round done, on stop 1
        QVERIFY(b.scanner.press());
        b.take();
        b.timer.advance(60000);
        QCOMPARE(b.take(), QStringLiteral("2000:1 2500:0 3000:1 3500:-1"));
    }

    void stopLeavesNoHighlightAndNoTimer()
    {
        Bench b({true, true}, {500, 0, 3});
        b.scanner.start();
        b.scanner.stop();
        QVERIFY(!b.timer.active());
        QCOMPARE(b.scanner.current(), -1);
    }

    // Events are "d<ms>" (switch down) and "u<ms>" (up); the result lists the events at which
    // a press counted.
    void tremorFilters_data()
    {
        QTest::addColumn<int>("acceptance");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("counted");
        QTest::newRow("no filters: every press counts at once")
            << 0 << 0 << "d0 u10 d20 u30" << "d0 d20";
        QTest::newRow("too short a press is ignored, a long one counts on release")
            << 100 << 0 << "d0 u50 d200 u350" << "u350";
        QTest::newRow("held exactly the acceptance time") << 100 << 0 << "d0 u100" << "u100";
        QTest::newRow("presses in the pause after a choice are ignored")
            << 0 << 500 << "d0 u20 d300 u320 d499 u520 d500 u510" << "d0 d500";
        QTest::newRow("a press begun in the pause is ignored whole, even held long")
            << 100 << 500 << "d0 u150 d500 u700 d700 u850" << "u150 u850";
        QTest::newRow("auto-repeat and bouncing: one press")
            << 0 << 0 << "d0 d30 d60 u90 d100" << "d0 d100";
        QTest::newRow("a release with no press is ignored") << 0 << 0 << "u10 d20" << "d20";
        QTest::newRow("longest filters") << 500 << 2000 << "d0 u499 d600 u1100 d2000 u2600 d3100 u3600"
                                         << "u1100 u3600";
    }
    void tremorFilters()
    {
        QFETCH(int, acceptance);
        QFETCH(int, pause);
        QFETCH(QString, events);
        QFETCH(QString, counted);
        SwitchFilter filter(acceptance, pause);
        QStringList result;
        for (const QString &event : events.split(QLatin1Char(' '))) {
            const qint64 ms = event.mid(1).toLongLong();
            const bool counts = event.startsWith(QLatin1Char('d')) ? filter.down(ms) : filter.up(ms);
            if (counts)
                result << event;
        }
        QCOMPARE(result.join(QLatin1Char(' ')), counted);
    }
};

QTEST_GUILESS_MAIN(TestAutoScanner)
#include "tst_auto_scanner.moc"
