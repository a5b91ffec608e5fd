#include "support_played_drill.h"

#include <QTest>

class TestDrillRecord : public QObject {
    Q_OBJECT

private slots:
    // A whole drill: one record, handed on once at the end panel, that agrees problem by
    // problem with what the pupil did and with the history lines, graded and with the name as
    // the certificate writes it.
    void wholeDrill()
    {
        Drill d;
        CollectingRecorder recorder;
        d.engine.addObserver(&recorder);
        d.choose(6, 4, 7);
        d.state.pupilName = QStringLiteral("LUCIA");
        d.clock.setDate(QDate(2026, 3, 9));
        d.clock.set(30000);
        d.engine.startDrill();
        d.engine.nextProblem();
        QCOMPARE(recorder.started, 1);
        QVERIFY(playProblems(d, 19));
        QVERIFY(recorder.closed.isEmpty());
        QVERIFY(playProblems(d, 0) && d.pupil.press(QStringLiteral("Avanti")));
        // Problem 20 (k % 4 == 0): right at once.
        d.clock.advance(20);
        QVERIFY(d.pupil.answer(d.state.expectedAnswer));
        QCOMPARE(recorder.closed.size(), 1);

        const DrillRecord &r = recorder.closed.first();
        QVERIFY(r.finished);
        QCOMPARE(r.started, QDateTime(QDate(2026, 3, 9), QTime(8, 20)));
        QCOMPARE(r.ended, QDateTime(QDate(2026, 3, 9), QTime(8, 23, 30)));   // 210 s later
        QCOMPARE(r.operationMode, 7);
        QCOMPARE(r.objectiveText, d.state.objectiveText);
        QCOMPARE(r.levelNumber, 4);
        QCOMPARE(r.levelText, d.state.levelText);
        QCOMPARE(r.pupilName, QStringLiteral("Lucia"));
        QCOMPARE(r.gradeNumber, std::optional<int>(5));   // 10 right of 20
        QCOMPARE(r.gradeText, QStringLiteral("SUFFICIENTE (!)"));
        QCOMPARE(r.posed, 20);
        QCOMPARE(r.right, int(d.state.rightTotal));
        QCOMPARE(r.right, 10);
        QCOMPARE(r.wrong, int(d.state.wrongCount));
        QCOMPARE(r.helps, 5);
        QCOMPARE(r.interventions, 5);
        QCOMPARE(r.totalSeconds, 210);
        QCOMPARE(r.problems.size(), 20);
        for (int k = 1; k <= 20; ++k) {
            const ProblemRecord &p = r.problems[k - 1];
            const QString line = d.historyLine(k);
            QCOMPARE(p.position, k);
            QCOMPARE(p.seconds, std::optional<int>(k));
            QCOMPARE(p.helped, k % 4 == 2);
            QCOMPARE(p.intervention, k % 4 == 3);
            QVERIFY2(!p.shown.contains(QLatin1Char('.')) && p.shown.count(QLatin1Char('?')) == 1,
                     qPrintable(p.shown));
            const int tries = k % 4 == 0 ? 1 : k % 4 == 1 ? 2 : k % 4 == 2 ? 1 : 3;
            QCOMPARE(p.answers.size(), tries);
            QCOMPARE(p.answers.last().right, k % 4 <= 1);
            // Each wrong answer is the starred entry of the history line, in order.
            QString starred;
            for (const TypedAnswer &a : p.answers) {
                QVERIFY(a.right == (a.text == p.expected));
                if (!a.right)
                    starred += threeCharPad(a.text) + a.text + QStringLiteral("* ");
            }
            QVERIFY2(line.contains(starred), qPrintable(line + " / " + starred));
            QVERIFY2(line.endsWith(QStringLiteral("%1)").arg(k)), qPrintable(line));
            if (p.helped || p.intervention)
                QVERIFY2(line.contains(p.expected + QStringLiteral("°")), qPrintable(line));
        }
    }

    // Keeping the drill changes nothing the report reads.
    void historyUnchangedByRecorder()
    {
        Drill plain(77), kept(77);
        CollectingRecorder recorder;
        kept.engine.addObserver(&recorder);
        for (Drill *d : {&plain, &kept}) {
            d->choose(3, 2, 3);
            d->engine.startDrill();
            d->engine.nextProblem();
            QVERIFY(playProblems(*d, 20));
        }
        QCOMPARE(recorder.closed.size(), 1);
        QCOMPARE(kept.state.exerciseHistory, plain.state.exerciseHistory);
        QCOMPARE(kept.state.totalTimeTexts, plain.state.totalTimeTexts);
        QCOMPARE(kept.state.rightTotal, plain.state.rightTotal);
    }

    // A drill left before its end is handed on once, unfinished; one left before anything was
    // posed is not; one left after its end is not handed on again; "Ricomincia" starts anew.
    void leavingAndRestarting()
    {
        Drill d;
        CollectingRecorder recorder;
        d.engine.addObserver(&recorder);
        d.choose(1, 1, 1);
        d.engine.startDrill();
        d.engine.leaveDrill();
        QVERIFY(recorder.closed.isEmpty());

        d.engine.startDrill();
        d.engine.nextProblem();
        QVERIFY(playProblems(d, 3));
        QVERIFY(d.pupil.press(QStringLiteral("Avanti")));   // problem 4 posed, not answered
        d.engine.leaveDrill();
        d.engine.leaveDrill();
        QCOMPARE(recorder.closed.size(), 1);
        const DrillRecord &left = recorder.closed.first();
        QVERIFY(!left.finished);
        QCOMPARE(left.gradeNumber, std::nullopt);   // no certificate, no grade
        QCOMPARE(left.gradeText, QString());
        QCOMPARE(left.posed, 4);
        QCOMPARE(left.problems.size(), 4);
        QVERIFY(left.problems.last().answers.isEmpty());
        QCOMPARE(left.problems.last().seconds, std::nullopt);

        d.engine.startDrill();
        d.engine.nextProblem();
        QVERIFY(playProblems(d, 20));
        QCOMPARE(recorder.closed.size(), 2);
        d.engine.leaveDrill();
        QCOMPARE(recorder.closed.size(), 2);

        QVERIFY(d.pupil.press(QStringLiteral("Ricomincia")));
        QCOMPARE(recorder.started, 4);
        QCOMPARE(d.engine.drillRecord().problems.size(), 1);
        QCOMPARE(d.engine.drillRecord().problems.first().position, 1);
        d.engine.leaveDrill();
        QCOMPARE(recorder.closed.size(), 3);
        QVERIFY(!recorder.closed.last().finished);
    }

    // Every observer hears what the screen shows, in order, as the narrator says it: a wrong
    // answer and the help offer, the intervention after three refusals, the last answer and
    // the end, after the book has the drill. One removed hears nothing more.
    void observersHearTheDrill()
    {
        Drill d;
        CollectingRecorder first, second;
        d.engine.addObserver(&first);
        d.engine.addObserver(&second);
        d.engine.addObserver(&first);   // added once only
        d.choose(1, 1, 1);
        d.engine.startDrill();
        d.engine.nextProblem();
        QVERIFY(playProblems(d, 4));   // problem 3: three refusals and the intervention
        const QStringList opening = {"started", "posed", "wrong", "help", "right", "posed",
                                     "wrong", "help", "posed", "wrong", "help", "wrong", "help",
                                     "wrong", "help", "intervention", "posed", "right"};
        QCOMPARE(first.events, opening);
        d.engine.removeObserver(&second);
        for (int k = 5; k <= 20; ++k) {
            QVERIFY(d.pupil.press(QStringLiteral("Avanti")));
            QVERIFY(d.pupil.answer(d.state.expectedAnswer));
        }
        QCOMPARE(first.events.mid(first.events.size() - 4),
                 (QStringList{"posed", "right", "closed", "ended"}));
        QCOMPARE(first.closed.size(), 1);
        QCOMPARE(second.events, opening);
        QVERIFY(second.closed.isEmpty());
    }

    void problemAsShown_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("shown");
        QTest::newRow("result hidden") << int(Operation::Addition) << 1 << 7 << 5 << "7 + 5 = ?";
        QTest::newRow("first term hidden") << int(Operation::Addition) << 2 << 7 << 5
                                           << "? + 5 = 12";
        QTest::newRow("equals first, middle hidden") << int(Operation::Addition) << 5 << 7 << 5
                                                     << "12 = ? + 5";
        QTest::newRow("right end hidden") << int(Operation::Subtraction) << 6 << 9 << 4
                                          << "5 = 9 - ?";
        QTest::newRow("sign, operation on the left") << int(Operation::Multiplication) << 8 << 3
                                                     << 4 << "3 x 4 ? 11";
        QTest::newRow("sign, operation on the right") << int(Operation::Division) << 10 << 3 << 4
                                                      << "3 ? 12 : 4";
    }
    void problemAsShown()
    {
        QFETCH(int, operation);
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, shown);
        const auto problem = composeProblem(Operation(operation), code, a, b);
        QVERIFY(problem);
        QCOMPARE(::problemAsShown(*problem), shown);
    }
};

QTEST_GUILESS_MAIN(TestDrillRecord)
#include "tst_drill_record.moc"
