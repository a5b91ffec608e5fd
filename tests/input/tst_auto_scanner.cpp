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
            << QList<bool>{true, true, true} << 2000 << 500 << 3
            << QStringLiteral("0:0 2500:1 4500:2 6500:0 8500:1 10500:2 12500:0 14500:1 16500:2 "
                              "18500:-1");
        QTest::newRow("unavailable stops skipped, first stop is the first available")
            << QList<bool>{false, true, false, true} << 2000 << 0 << 3
            << QStringLiteral("0:1 2000:3 4000:1 6000:3 8000:1 10000:3 12000:-1");
        QTest::newRow("a single stop: each step is a round")
            << QList<bool>{false, true} << 4000 << 500 << 3
            << QStringLiteral("0:1 4500:1 8500:1 12500:-1");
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

    // The rounds are counted with a least time: a scan over few stops, or with few rounds set,
    // runs at least three intervals a stop and at least 10 s before it pauses, at the end of
    // the round that reaches it. Only the stops that can be chosen count.
    void pauseWaitsForTheLeastTime_data()
    {
        QTest::addColumn<QList<bool>>("available");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("firstExtra");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("pausedAt");
        QTest::newRow("two stops left after a verdict, two rounds: not before 10 s")
            << QList<bool>{true, true} << 1500 << 1500 << 2 << 10500;
        QTest::newRow("one round over six stops: three intervals a stop")
            << QList<bool>(6, true) << 1000 << 0 << 1 << 18000;
        QTest::newRow("many rounds: the rounds decide") << QList<bool>(4, true) << 1000 << 0 << 5
                                                       << 20000;
        QTest::newRow("only the stops that can be chosen count")
            << QList<bool>{true, false, false, false, false, true} << 1000 << 0 << 1 << 10000;
        QTest::newRow("the shortest interval") << QList<bool>(3, true) << 500 << 500 << 3 << 11000;
    }
    void pauseWaitsForTheLeastTime()
    {
        QFETCH(QList<bool>, available);
        QFETCH(int, interval);
        QFETCH(int, firstExtra);
        QFETCH(int, rounds);
        QFETCH(int, pausedAt);
        Bench b(available, {interval, firstExtra, rounds});
        b.scanner.start();
        b.timer.advance(pausedAt - 1);
        QVERIFY(!b.scanner.paused());
        QVERIFY(b.scanner.current() >= 0);
        b.timer.advance(1);
        QVERIFY(b.scanner.paused());
        QVERIFY(b.take().endsWith(QStringLiteral(" %1:-1").arg(pausedAt)));
    }

    // A scan may begin in the middle of the stops (on the panel that holds the focus): its
    // rounds end where it began, not at the end of the list, so it pauses there; and a stop
    // that cannot be chosen gives way to the next one.
    void scanBeginsWhereAsked_data()
    {
        QTest::addColumn<QList<bool>>("available");
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("round");   // up to the first return where it began
        QTest::addColumn<int>("pausedAt");    // the first return past 10 s
        QTest::newRow("from the third stop")
            << QList<bool>{true, true, true, true} << 2 << QStringLiteral("0:2 1000:3 1500:0 2000:1 2500:2")
            << 10500;
        QTest::newRow("from the second stop")
            << QList<bool>{true, true, true} << 1 << QStringLiteral("0:1 1000:2 1500:0 2000:1") << 11000;
        QTest::newRow("an unavailable first stop gives way to the next")
            << QList<bool>{true, false, true} << 1 << QStringLiteral("0:2 1000:0 1500:2") << 10500;
        QTest::newRow("none asked: the first available")
            << QList<bool>{false, true, true} << -1 << QStringLiteral("0:1 1000:2 1500:1") << 10500;
        QTest::newRow("out of range: the first available")
            << QList<bool>{true, true} << 7 << QStringLiteral("0:0 1000:1 1500:0") << 10500;
    }
    void scanBeginsWhereAsked()
    {
        QFETCH(QList<bool>, available);
        QFETCH(int, first);
        QFETCH(QString, round);
        QFETCH(int, pausedAt);
        Bench b(available, {500, 500, 1});
        b.scanner.firstStop = [first] { return first; };
        b.scanner.start();
        b.timer.advance(60000);
        const QString timeline = b.take();
        QVERIFY2(timeline.startsWith(round + QLatin1Char(' ')), qPrintable(timeline));
        // The stop before the pause is the one before the scan's first.
        const QString last = round.section(QLatin1Char(' '), -2, -2).section(QLatin1Char(':'), 1);
        QVERIFY2(timeline.endsWith(QStringLiteral(":%1 %2:-1").arg(last).arg(pausedAt)),
                 qPrintable(timeline));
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
        b.timer.advance(20000);
        QVERIFY(b.scanner.paused());
        b.take();
        QVERIFY(!b.scanner.press());
        QVERIFY(b.chosen.isEmpty());
        QVERIFY(!b.scanner.paused());
        QCOMPARE(b.take(), QStringLiteral("20000:0"));
        // And it counts its rounds and its time afresh.
        b.timer.advance(9999);
        QVERIFY(!b.scanner.paused());
        b.timer.advance(1);
        QVERIFY(b.scanner.paused());
    }

    void pressResetsRoundCount()
    {
        Bench b({true, true}, {500, 0, 2});
        b.scanner.start();
        b.timer.advance(9500);   // nine rounds done, on stop 1
        QVERIFY(b.scanner.press());
        QCOMPARE(b.chosen, QList<int>{1});
        b.take();
        // From the press, not from the first start: 10 s again.
        b.timer.advance(9999);
        QVERIFY(!b.scanner.paused());
        b.timer.advance(1);
        QVERIFY(b.scanner.paused());
        QVERIFY(b.take().endsWith(QStringLiteral("19000:1 19500:-1")));
    }

    // A press is judged by the time the switch went down, which the program may read late: it
    // chooses the stop in turn at that time, as the pupil saw it. Three stops at 1.5 s, the
    // first 1.5 s longer, begun at 1000: 1000:0 4000:1 5500:2 7000:0 8500:1.
    void pressChoosesTheStopOfItsMoment_data()
    {
        QTest::addColumn<qint64>("downAt");   // -1: not known, judged when read
        QTest::addColumn<qint64>("readAt");
        QTest::addColumn<int>("chosen");
        QTest::newRow("read at once") << qint64(4500) << qint64(4500) << 1;
        QTest::newRow("1.23 s into the turn, read after the move") << qint64(5230) << qint64(5600) << 1;
        QTest::newRow("read two moves later") << qint64(5400) << qint64(7100) << 1;
        QTest::newRow("down as the stop moved") << qint64(5500) << qint64(5510) << 2;
        QTest::newRow("down a moment before the move") << qint64(5499) << qint64(5510) << 1;
        QTest::newRow("on the first stop, read on the second") << qint64(3999) << qint64(4200) << 0;
        QTest::newRow("down before the scan began: its first stop") << qint64(200) << qint64(1100) << 0;
        QTest::newRow("no time: judged when read") << qint64(-1) << qint64(5600) << 2;
        QTest::newRow("a time ahead of the clock: judged when read") << qint64(9000) << qint64(5600) << 2;
    }
    void pressChoosesTheStopOfItsMoment()
    {
        QFETCH(qint64, downAt);
        QFETCH(qint64, readAt);
        QFETCH(int, chosen);
        Bench b({true, true, true}, {1500, 1500, 3});
        b.timer.now = 1000;
        b.scanner.start();
        b.timer.advance(readAt - b.timer.now);
        QVERIFY(b.scanner.press(downAt));
        QCOMPARE(b.chosen, QList<int>{chosen});
        // And the scan begins again at once, from the first stop.
        QCOMPARE(b.scanner.current(), 0);
    }

    // A press that went down before the scan paused, read after, chooses the last stop; one
    // that went down in the pause only wakes.
    void pressAroundThePause_data()
    {
        QTest::addColumn<qint64>("downAt");
        QTest::addColumn<int>("chosen");   // -1: woken only
        QTest::newRow("down before the pause") << qint64(10400) << 1;
        QTest::newRow("down in the pause") << qint64(10500) << -1;
    }
    void pressAroundThePause()
    {
        QFETCH(qint64, downAt);
        QFETCH(int, chosen);
        Bench b({true, true}, {1500, 1500, 2});
        b.scanner.start();
        b.timer.advance(10600);   // ... 9000:1 10500:-1
        QVERIFY(b.scanner.paused());
        QCOMPARE(b.scanner.press(downAt), chosen >= 0);
        QCOMPARE(b.chosen, chosen >= 0 ? QList<int>{chosen} : QList<int>{});
        QVERIFY(!b.scanner.paused());
        QCOMPARE(b.scanner.current(), 0);
    }

    // Each stop stays in turn the interval from the moment it is seen, and not longer: the
    // work a move sets off (focus, frame, speech; here the highlighted callback moves the clock
    // on) is not added to it, and its time starts at the first paint of its highlight, which
    // comes after the move's work, in a later turn of the event loop. Interval 1000 ms.
    void eachStopStaysTheIntervalFromItsPaint_data()
    {
        QTest::addColumn<int>("firstExtra");
        QTest::addColumn<int>("workMs");       // taken by each move
        QTest::addColumn<int>("paintAfter");   // ms after each move; -1: no paint reported
        QTest::addColumn<QString>("expected");
        QTest::newRow("slow moves, no paint reported: the moves keep the interval")
            << 0 << 200 << -1 << QStringLiteral("0:0 1000:1 2000:2 3000:0");
        QTest::newRow("paint at once") << 0 << 0 << 0 << QStringLiteral("0:0 1000:1 2000:2 3000:0");
        QTest::newRow("a late paint: the interval from it")
            << 0 << 50 << 300 << QStringLiteral("0:0 1300:1 2600:2 3900:0");
        QTest::newRow("the first stop's extra time from its paint too")
            << 500 << 50 << 300 << QStringLiteral("0:0 1800:1 3100:2 4400:0");
    }
    void eachStopStaysTheIntervalFromItsPaint()
    {
        QFETCH(int, firstExtra);
        QFETCH(int, workMs);
        QFETCH(int, paintAfter);
        QFETCH(QString, expected);
        Bench b({true, true, true}, {1000, firstExtra, 3});
        const auto writeDown = b.scanner.highlighted;
        qint64 movedAt = -1;
        b.scanner.highlighted = [&](int stop) {
            writeDown(stop);
            movedAt = b.timer.now;
            b.timer.now += workMs;
        };
        b.scanner.start();
        for (int move = 0; move < 3; ++move) {
            const qint64 at = movedAt;
            if (paintAfter >= 0) {
                b.timer.advance(std::max<qint64>(0, at + paintAfter - b.timer.now));
                QCOMPARE(movedAt, at);
                b.scanner.painted();
            }
            while (movedAt == at)
                b.timer.advance(1);
        }
        QCOMPARE(b.take(), expected);
    }

    // Only the first paint after a move counts: a repaint later in the turn (an expose, a
    // window moved) does not keep the stop longer; and a press that went down after a move but
    // before its paint meant the stop still seen.
    void laterPaintsAndPressesBeforeThePaint()
    {
        Bench b({true, true, true}, {1000, 0, 3});
        b.scanner.start();
        b.scanner.painted();
        b.timer.advance(600);
        b.scanner.painted();   // a repaint
        b.timer.advance(400);
        QCOMPARE(b.take(), QStringLiteral("0:0 1000:1"));
        b.timer.advance(300);   // stop 1 is painted only now
        b.scanner.painted();
        QVERIFY(b.scanner.press(1200));
        QCOMPARE(b.chosen, QList<int>{0});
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
