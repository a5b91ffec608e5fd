/*
 * Drives the exercise engine through the Drill fixture and checks the times, history lines,
 * counters and panels that a pupil sees. Each test builds a fresh Drill and calls
 * engine.startDrill(). It then poses problems with pose() or engine.nextProblem(), sends answers
 * and presses through d.pupil, moves time with d.clock, and reads the results back from d.state,
 * d.view and d.historyLine(). startDrill() leaves exerciseIndex at 0 until the next nextProblem().
 * Times are checked as whole seconds rounded down, and each history line is checked against a
 * fixed column where its time begins.
 */
#include "support_drill.h"
#include "support/problem_solver.h"

#include <QTest>

namespace {

// Builds the dot leader that pads a history line, so that the expected lines in the table below
// can be written with their dot counts.
QString dots(int n)
{
    return QString(n, QLatin1Char('.'));
}

} // namespace

// Each slot builds its own Drill, so no state is carried from one test to the next.
class TestProgress : public QObject {
    Q_OBJECT

private slots:
    // The time of an answer is whole seconds, rounded down; the label shows at most 99, the
    // history line the real time. The time of day starts again at midnight.
    void answerTimes_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("lineEnd");
        // The row name is a duration, but the engine sees two times of day: 36009.9 - 36000 = 9.9,
        // which floors to 9. Below 99 the label is a space and the number, and the line pads the
        // number to two places.
        QTest::newRow("9.9 seconds count 9") << 36000.0 << 36009.9 << 9 << " 9" << "(s. 9)";
        QTest::newRow("under a second") << 36000.0 << 36000.99 << 0 << " 0" << "(s. 0)";
        QTest::newRow("ten seconds") << 36000.5 << 36010.5 << 10 << " 10" << "(s.10)";
        QTest::newRow("98 seconds") << 100.0 << 198.0 << 98 << " 98" << "(s.98)";
        QTest::newRow("99 seconds") << 100.0 << 199.0 << 99 << "99" << "(s.99)";
        // At 120 seconds the label stops at "99", while the history line shows all three digits,
        // "(s.120)".
        QTest::newRow("120 seconds show 99") << 36000.0 << 36120.0 << 120 << "99" << "(s.120)";
        // Worked across midnight: 86400 - 86395.5 = 4.5 seconds before midnight, plus 4.0 after
        // it, gives 8.5, which floors to 8.
        QTest::newRow("across midnight") << 86395.5 << 4.0 << 8 << " 8" << "(s. 8)";
        QTest::newRow("up to midnight") << 86390.0 << 86399.9 << 9 << " 9" << "(s. 9)";
    }
    void answerTimes()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(int, seconds);
        QFETCH(QString, label);
        QFETCH(QString, lineEnd);
        // The same time taken by a right answer and by accepted help.
        for (bool help : {false, true}) {
            Drill d;
            d.clock.set(start);
            d.engine.startDrill();
            d.pose(Operation::Addition, 1, 9, 10);
            // With help, the wrong "18" (the sum is 19) is typed at the start time, so the time
            // measured runs to the "Sì" press that ends the problem, not to the wrong answer.
            if (help)
                QVERIFY(d.pupil.answer("18"));
            // The clock moves only after the first answer, so either path ends the problem exactly
            // at the end time.
            d.clock.set(end);
            QVERIFY(help ? d.pupil.press("Sì") : d.pupil.answer("19"));

            QCOMPARE(d.state.partialTime, seconds);
            QCOMPARE(d.view.caption(Control::LblTempoParziale), label);
            QVERIFY2(d.historyLine(1).endsWith(lineEnd), qPrintable(d.historyLine(1)));
            // After a single problem the running total equals that problem's time.
            QCOMPARE(d.state.totalTime, seconds);
            // The stored total text keeps a leading space and has no cap. For 120 it is " 120",
            // while the partial label shows "99".
            QCOMPARE(d.state.totalTimeTexts[1], " " + QString::number(seconds));
            QCOMPARE(d.view.caption(Control::LblTempoTotale), " " + QString::number(seconds));
        }
    }

    // The total is shown up to 999; the stored text keeps counting.
    void totalTimeShowsAtMost999()
    {
        Drill d;
        d.engine.startDrill();
        // Each problem takes 120 seconds, so the totals are 120·k. The eighth is 960, the ninth
        // 1080 and the tenth 1200, and both of the last two are shown as "999".
        const QStringList labels = {" 120", " 240", " 360", " 480", " 600", " 720", " 840",
                                    " 960", "999", "999"};
        for (int k = 1; k <= 10; ++k) {
            d.pose(Operation::Division, 1, 3, 4);
            d.clock.advance(120);
            QVERIFY(d.pupil.answer("3"));
            QCOMPARE(d.view.caption(Control::LblTempoTotale), labels[k - 1]);
            // The stored text follows the true total past the cap, for example " 1080" on the
            // ninth problem.
            QCOMPARE(d.state.totalTimeTexts[1], " " + QString::number(120 * k));
        }
    }

    // Whole history lines: the problem part, one suffix per wrong answer, then the right or
    // help suffix with the dot leader that puts "(" of "(s." in column 45.
    void historyLines_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("finalPress");
        QTest::addColumn<QString>("line");

        QTest::newRow("right at once")
            << Operation::Addition << 1 << 9 << 10 << QStringList{"1", "9"} << 7 << "Verifica"
            << "  9 +  10 = .     r. 19  " + dots(18) + " (s. 7)";
        QTest::newRow("wrong 12 and 5, then right 15")
            << Operation::Addition << 1 << 7 << 8
            << QStringList{"1", "2", "Verifica", "No", "5", "Verifica", "No", "1", "5"} << 7
            << "Verifica" << "  7 +   8 = .     r. 12*   5*  15  " + dots(8) + " (s. 7)";
        QTest::newRow("wrong 12 and 5, then help for 7")
            << Operation::Addition << 1 << 3 << 4
            << QStringList{"1", "2", "Verifica", "No", "5", "Verifica"} << 7 << "Sì"
            << "  3 +   4 = .     r. 12*   5*   7°  " + dots(8) + "(s. 7)";
        QTest::newRow("intervention")
            << Operation::Subtraction << 1 << 15 << 4
            << QStringList{"1", "Verifica", "No", "2", "Verifica", "No", "3", "Verifica", "No"}
            << 33 << "OK" << "15 -  4 = .   1*   2*   3*  11°  " + dots(11) + "(s.33)";
        QTest::newRow("120 seconds")
            << Operation::Subtraction << 1 << 15 << 4 << QStringList{"1", "1"} << 120
            << "Verifica" << "15 -  4 = .  11  " + dots(26) + " (s.120)";
        QTest::newRow("sign")
            << Operation::Subtraction << 8 << 15 << 7 << QStringList{"<"} << 42 << "Verifica"
            << "15 -  9 .  7  <  " + dots(26) + " (s.42)";
        QTest::newRow("three digits")
            << Operation::Multiplication << 11 << 9 << 11 << QStringList{">"} << 5 << "Verifica"
            << "100 . 11 x  9  >  " + dots(25) + " (s. 5)";
    }
    void historyLines()
    {
        QFETCH(Operation, operation);
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QStringList, presses);
        QFETCH(int, seconds);
        QFETCH(QString, finalPress);
        QFETCH(QString, line);
        Drill d;
        d.engine.startDrill();
        d.pose(operation, code, a, b);
        for (const QString &p : presses)
            QVERIFY2(d.pupil.press(p), qPrintable(p));
        // Time passes only before the final press, so the whole of `seconds` belongs to this
        // problem.
        d.clock.advance(seconds);
        QVERIFY(d.pupil.press(finalPress));
        QCOMPARE(d.historyLine(1), line);
        // Zero-based index 44 is column 45. This holds for every row, whatever the length of the
        // answer part.
        QCOMPARE(d.historyLine(1).indexOf(QLatin1Char('(')), 44);
    }

    // Twenty problems through the screen, answered right, wrong and then right after "No",
    // wrong with "Sì", and through the intervention; then "Ricomincia".
    void wholeDrill()
    {
        Drill d;
        d.choose(6, 4, 7);
        d.clock.set(30000);
        d.engine.startDrill();
        QCOMPARE(int(d.state.seriesNumber), 1);
        d.engine.nextProblem();   // the screen's first layout

        int right = 0, wrong = 0, total = 0;
        for (int k = 1; k <= 20; ++k) {
            // The index counts from 1, while the operation caption shows the number of problems
            // already finished, k - 1.
            QCOMPARE(int(d.state.exerciseIndex), k);
            QCOMPARE(d.view.caption(Control::LblOperazione), QString::number(k - 1));
            QCOMPARE(d.view.caption(Control::LblEsito), QString());
            const QString expected = d.state.expectedAnswer;
            // One wrong answer is taken per problem and reused, so each refusal repeats the same
            // wrong text.
            const QString wrongAnswer = wrongAnswerFor(expected);
            QVERIFY(!expected.isEmpty());

            // Problem k takes k seconds, so the running total is 1 + 2 + … + k, and 210 after the
            // twentieth.
            d.clock.advance(k);
            // Over twenty problems each branch runs five times. That gives 10 right answers and 5
            // + 5 + 15 = 25 wrong ones, the counts checked at the end.
            switch (k % 4) {
            case 0:   // right at once
                QVERIFY(d.pupil.answer(expected));
                ++right;
                break;
            case 1:   // wrong, "No", right
                QVERIFY(d.pupil.answer(wrongAnswer));
                QVERIFY(d.pupil.press("No"));
                QVERIFY(d.pupil.answer(expected));
                ++right;
                ++wrong;
                break;
            case 2:   // wrong, "Sì"
                QVERIFY(d.pupil.answer(wrongAnswer));
                QVERIFY(d.pupil.press("Sì"));
                QCOMPARE(d.view.correction(), expected);
                ++wrong;
                break;
            case 3:   // three refusals and the intervention
                for (int i = 0; i < 3; ++i) {
                    QVERIFY(d.pupil.answer(wrongAnswer));
                    QVERIFY(d.pupil.press("No"));
                }
                QCOMPARE(d.view.frontPanel(), Frame::fraIntervento);
                QVERIFY(d.pupil.press("OK"));
                QCOMPARE(d.view.correction(), expected);
                wrong += 3;
                break;
            }
            total += k;

            QCOMPARE(int(d.state.rightCount), right);
            QCOMPARE(int(d.state.rightTotal), right);
            QCOMPARE(int(d.state.wrongCount), wrong);
            QCOMPARE(d.state.totalTime, total);
            const QString line = d.historyLine(k);
            QCOMPARE(line.indexOf(QStringLiteral("(s.")), 44);
            QVERIFY2(line.endsWith(QString::number(k) + ")"), qPrintable(line));
            // The number of "*" marks equals the wrong answers the line records: three for the
            // intervention, none for a right first answer, one otherwise.
            QCOMPARE(int(line.count(QLatin1Char('*'))), k % 4 == 3 ? 3 : k % 4 == 0 ? 0 : 1);
            // "°" appears only when the problem ended with help ("Sì" or the intervention).
            QCOMPARE(line.contains(QStringLiteral("°")), k % 4 >= 2);
            // The report entry comes on with the first measured answer from problem 11 on.
            QCOMPARE(d.view.menuEntriesEnabled.isEmpty(), k < 11);

            // After the twentieth problem there is no "Avanti"; the end panel is checked below the
            // loop.
            if (k < 20) {
                QCOMPARE(d.view.pressable(), QStringList({"Avanti", "Esco"}));
                QVERIFY(d.pupil.press("Avanti"));
            }
        }

        QCOMPARE(d.view.frontPanel(), Frame::fraAvviso);
        QCOMPARE(d.view.pressable(), QStringList({"VISUALIZZA", "Ricomincia"}));
        // On the end panel both keypads, help and intervention frames are disabled, so only the
        // two end buttons can be reached.
        for (Frame other : {Frame::fraTastierino, Frame::fraTastierinoRidotto, Frame::fraAiuto,
                            Frame::fraIntervento})
            QVERIFY(!d.view.isFrameEnabled(other));
        QCOMPARE(d.view.caption(Control::LblOperazione), QString("19"));
        QCOMPARE(d.view.caption(Control::lblRisEsatte), QString::number(right));
        QCOMPARE(d.view.caption(Control::lblRisErrate), QString::number(wrong));
        QCOMPARE(d.view.caption(Control::LblTempoTotale), QString(" 210"));
        QCOMPARE(d.state.totalTimeTexts[1], QString(" 210"));
        // The drill runs as series 1, so the text at index 2 stays empty.
        QCOMPARE(d.state.totalTimeTexts[2], QString());
        QCOMPARE(int(d.state.operationNumber), 20);

        // The report leaves the drill as it is.
        QVERIFY(d.pupil.press("VISUALIZZA"));
        QCOMPARE(d.view.reportsOpened, 1);
        QCOMPARE(d.view.frontPanel(), Frame::fraAvviso);
        QCOMPARE(int(d.state.exerciseIndex), 20);

        QVERIFY(d.pupil.press("Ricomincia"));
        QCOMPARE(int(d.state.exerciseIndex), 1);
        QCOMPARE(int(d.state.operationNumber), 1);
        QCOMPARE(d.view.caption(Control::LblOperazione), QString("0"));
        for (Control c : {Control::lblRisEsatte, Control::lblRisErrate, Control::LblTempoParziale,
                          Control::LblTempoTotale, Control::LblEsito})
            QCOMPARE(d.view.caption(c), QString());
        QCOMPARE(int(d.state.rightCount), 0);
        QCOMPARE(int(d.state.rightTotal), 0);
        QCOMPARE(int(d.state.wrongCount), 0);
        QCOMPARE(d.state.totalTime, 0);
        QCOMPARE(d.state.totalTimeTexts[1], QString());
        QVERIFY(!d.historyLine(1).isEmpty());
        for (int k = 2; k <= ExerciseEngine::kHistoryLines; ++k)
            QVERIFY(d.historyLine(k).isEmpty());
        // Either keypad panel is accepted after the restart.
        QVERIFY(d.view.frontPanel() == Frame::fraTastierino
                || d.view.frontPanel() == Frame::fraTastierinoRidotto);
        // The new problem starts with "?" in the answer cell and none of the crosses from the last
        // drill.
        QCOMPARE(d.view.answerCell(), QString("?"));
        QVERIFY(!d.view.anyCrossShown());
    }

    // The end panel comes after the twentieth problem however it was finished.
    void theTwentiethProblemEndsTheDrill_data()
    {
        QTest::addColumn<QStringList>("finish");
        QTest::newRow("right answer") << QStringList{"right"};
        QTest::newRow("accepted help") << QStringList{"wrong", "Sì"};
        QTest::newRow("intervention")
            << QStringList{"wrong", "No", "wrong", "No", "wrong", "No", "OK"};
    }
    void theTwentiethProblemEndsTheDrill()
    {
        QFETCH(QStringList, finish);
        Drill d;
        d.choose(3, 1, 1);
        d.engine.startDrill();
        d.engine.nextProblem();
        for (int k = 1; k <= 20; ++k) {
            const QString expected = d.state.expectedAnswer;
            // Only the twentieth problem is finished the row's way. The nineteen before it are
            // answered right, so every row reaches the end the same way.
            const QStringList steps = k < 20 ? QStringList{"right"} : finish;
            for (const QString &step : steps) {
                if (step == "right")
                    QVERIFY(d.pupil.answer(expected));
                else if (step == "wrong")
                    QVERIFY(d.pupil.answer(wrongAnswerFor(expected)));
                else
                    QVERIFY(d.pupil.press(step));
            }
            if (k < 20) {
                // Between problems the pupil is back on the full keypad, where "Avanti" is
                // pressed.
                QCOMPARE(d.view.frontPanel(), Frame::fraTastierino);
                QVERIFY(d.pupil.press("Avanti"));
            }
        }
        QCOMPARE(d.view.frontPanel(), Frame::fraAvviso);
        QCOMPARE(d.view.pressable(), QStringList({"VISUALIZZA", "Ricomincia"}));
        // On the end panel "Avanti" cannot be reached, so press() reports false.
        QVERIFY(!d.pupil.press("Avanti"));
    }

    // The history has 90 lines. Problems beyond the twentieth come only from the screen
    // posing one on each change of size; the ninety-first is not posed: the end panel comes.
    void noProblemBeyondTheHistory()
    {
        Drill d;
        d.choose(1, 1, 2);
        d.engine.startDrill();
        // Ninety posings with no answers fill every history line and leave the index at 90.
        for (int i = 1; i <= 90; ++i)
            d.engine.nextProblem();
        QCOMPARE(int(d.state.exerciseIndex), 90);
        QCOMPARE(d.view.caption(Control::LblOperazione), QString("89"));
        const QString last = d.historyLine(90);
        QVERIFY(!last.isEmpty());
        QCOMPARE(d.view.frontPanel(), Frame::fraTastierino);

        // Each extra call is refused. The index, the operation number and the last line stay as
        // they were, and only the front panel changes.
        for (int i = 0; i < 5; ++i)
            d.engine.nextProblem();
        QCOMPARE(int(d.state.exerciseIndex), 90);
        QCOMPARE(int(d.state.operationNumber), 90);
        QCOMPARE(d.historyLine(90), last);
        QCOMPARE(d.view.frontPanel(), Frame::fraAvviso);
        QCOMPARE(d.view.pressable(), QStringList({"VISUALIZZA", "Ricomincia"}));

        QVERIFY(d.pupil.press("Ricomincia"));
        QCOMPARE(int(d.state.exerciseIndex), 1);
        for (int k = 2; k <= 90; ++k)
            QVERIFY(d.historyLine(k).isEmpty());
    }

    // Opening the screen empties the drill and poses nothing yet.
    void startDrillEmptiesTheDrill()
    {
        Drill d;
        d.choose(1, 1, 5);
        d.engine.startDrill();
        d.engine.nextProblem();
        d.clock.advance(12);
        QVERIFY(d.pupil.answer(d.state.expectedAnswer));
        QVERIFY(d.pupil.press("Avanti"));
        // The drill is left halfway through a problem, with a wrong answer typed, to show that
        // startDrill() drops even unfinished work.
        QVERIFY(d.pupil.answer(wrongAnswerFor(d.state.expectedAnswer)));

        d.engine.startDrill();
        QCOMPARE(int(d.state.exerciseIndex), 0);
        QCOMPARE(int(d.state.operationNumber), 0);
        QCOMPARE(int(d.state.rightCount), 0);
        QCOMPARE(int(d.state.rightTotal), 0);
        QCOMPARE(int(d.state.wrongCount), 0);
        QCOMPARE(d.state.totalTime, 0);
        // The series number is 1 again after the restart, not raised.
        QCOMPARE(int(d.state.seriesNumber), 1);
        QCOMPARE(d.state.totalTimeTexts[1], QString());
        QVERIFY(d.historyLine(1).isEmpty() && d.historyLine(2).isEmpty());
        for (Control c : {Control::LblOperazione, Control::lblRisEsatte, Control::lblRisErrate,
                          Control::LblTempoParziale, Control::LblTempoTotale})
            QCOMPARE(d.view.caption(c), QString());

        // The first nextProblem() after startDrill() poses problem 1, with 0 finished shown in the
        // caption.
        d.engine.nextProblem();
        QCOMPARE(int(d.state.exerciseIndex), 1);
        QCOMPARE(d.view.caption(Control::LblOperazione), QString("0"));
    }
};

// Runs without a GUI application, which is enough since the engine is driven only through the
// Drill fixture.
QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
