// The clock the engine times answers with is the time of day: it jumps back to 0 at midnight,
// and whoever sets the system clock can move it back at any moment. Whatever it does, a drill
// goes on to its end panel with every answer timed, no time negative, and the history lines,
// labels and total agreeing with each other.

#include "support_drill.h"
#include "support/problem_solver.h"

#include <QTest>

namespace {

// The seconds at the end of a finished history line: "... (s.13)" gives 13.
int lineSeconds(const QString &line)
{
    const qsizetype at = line.indexOf(QStringLiteral("(s."));
    if (at < 0 || !line.endsWith(QLatin1Char(')')))
        return -1;
    return line.mid(at + 3, line.size() - at - 4).trimmed().toInt();
}

} // namespace

class TestClockFaults : public QObject {
    Q_OBJECT

private slots:
    // A whole drill that runs through midnight: the answer given across it takes as long as
    // the others, whether it was right or given by the program.
    void drillThroughMidnight_data()
    {
        QTest::addColumn<bool>("help");
        QTest::newRow("right answers") << false;
        QTest::newRow("help accepted") << true;
    }
    void drillThroughMidnight()
    {
        QFETCH(bool, help);
        Drill d;
        d.choose(6, 4, 7);
        d.clock.set(86400.0 - 100.0);   // 23:58:20
        d.engine.startDrill();
        d.engine.nextProblem();
        for (int k = 1; k <= 20; ++k) {
            const double now = d.clock.secondsSinceMidnight() + 13.5;
            d.clock.set(now >= 86400.0 ? now - 86400.0 : now);
            if (help) {
                QVERIFY(d.pupil.answer(wrongAnswerFor(d.state.expectedAnswer)));
                QVERIFY(d.pupil.press("Sì"));
            } else {
                QVERIFY(d.pupil.answer(d.state.expectedAnswer));
            }
            QCOMPARE(d.state.partialTime, 13);
            QCOMPARE(d.view.caption(Control::LblTempoParziale), QString(" 13"));
            QCOMPARE(lineSeconds(d.historyLine(k)), 13);
            if (k < 20)
                QVERIFY(d.pupil.press("Avanti"));
        }
        // Midnight was passed on the way.
        QVERIFY(d.clock.secondsSinceMidnight() < 300);
        QCOMPARE(d.state.totalTime, 260);
        QCOMPARE(d.state.totalTimeTexts[1], QString(" 260"));
        QCOMPARE(d.view.caption(Control::LblTempoTotale), QString(" 260"));
        QCOMPARE(d.view.frontPanel(), Frame::fraAvviso);
    }

    // The clock is set back while a problem is open. The time of day alone cannot tell this
    // from a midnight passed, so the answer counts as one that took till the same time next
    // day: never negative, shown as "99", written out in full in the history line, added to the
    // total like any other; the drill itself goes on to its end.
    void clockSetBack_data()
    {
        QTest::addColumn<double>("posed");
        QTest::addColumn<double>("answered");
        QTest::addColumn<int>("seconds");
        QTest::newRow("five seconds back") << 36005.0 << 36000.0 << 86395;
        QTest::newRow("an hour back") << 10800.0 << 7230.0 << 82830;
        QTest::newRow("back to the evening before") << 10.0 << 86395.0 << 86385;
    }
    void clockSetBack()
    {
        QFETCH(double, posed);
        QFETCH(double, answered);
        QFETCH(int, seconds);
        Drill d;
        d.choose(1, 1, 1);
        d.clock.set(posed);
        d.engine.startDrill();
        d.engine.nextProblem();
        d.clock.set(answered);
        QVERIFY(d.pupil.answer(d.state.expectedAnswer));

        QCOMPARE(d.state.partialTime, seconds);
        QCOMPARE(d.view.caption(Control::LblTempoParziale), QString("99"));
        QCOMPARE(d.view.caption(Control::LblTempoTotale), QString("999"));
        const QString line = d.historyLine(1);
        QCOMPARE(lineSeconds(line), seconds);
        QCOMPARE(line.indexOf(QStringLiteral("(s.")), 44);

        // The rest of the drill is timed as usual from the new time on.
        int total = seconds;
        for (int k = 2; k <= 20; ++k) {
            QVERIFY(d.pupil.press("Avanti"));
            d.clock.advance(4);
            QVERIFY(d.pupil.answer(d.state.expectedAnswer));
            QCOMPARE(d.state.partialTime, 4);
            total += 4;
        }
        QCOMPARE(d.state.totalTime, total);
        QCOMPARE(d.state.totalTimeTexts[1], " " + QString::number(total));
        QCOMPARE(int(d.state.rightTotal), 20);
        for (int k = 1; k <= 20; ++k)
            QVERIFY2(lineSeconds(d.historyLine(k)) >= 0, qPrintable(d.historyLine(k)));
        QCOMPARE(d.view.frontPanel(), Frame::fraAvviso);
        QCOMPARE(d.view.pressable(), QStringList({"VISUALIZZA", "Ricomincia"}));
    }
};

QTEST_GUILESS_MAIN(TestClockFaults)
#include "tst_clock_faults.moc"
