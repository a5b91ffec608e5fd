/*
 * Plays single problems through the pupil's presses and checks the screen, the counters and the
 * history line afterwards. Each test starts a drill, poses a fixed problem with Drill::pose and
 * presses buttons by caption, so a press the screen would not let through fails the test. The
 * table-driven test compares one sequence of presses against many readings at once; the others
 * check that refusals restart on every problem, when "Esco" is offered, that a new problem empties
 * the cell, and the textual comparison on its own.
 */
#include "support_drill.h"

#include <QTest>

namespace {
// What the number keypad lets through while the cell is empty.
const QStringList kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// What is left to press once a problem is finished, right or helped.
const QStringList kFinished = {"Avanti", "Esco"};
// The sign keypad without "Verifica", as when no sign is chosen.
const QStringList kSigns = {"=", "<", ">"};
} // namespace

class TestAnswerChecking : public QObject {
    Q_OBJECT

private slots:
    // The pupil's presses on one problem and what the screen shows afterwards. Number
    // problem: 14 : 2 = ? (answer 7), problem part "14 :  2 = . " (12 characters). Sign
    // problem: 15 - 9 ? 7 (answer "<"). The clock stands still, so every time is 0.
    void presses_data()
    {
        QTest::addColumn<bool>("signProblem");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<Frame>("panel");
        QTest::addColumn<QStringList>("pressable");
        QTest::addColumn<QString>("focus");
        // focus the engine asked for during the last press
        QTest::addColumn<QStringList>("focusMoves");
        QTest::addColumn<bool>("crossed");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        // what follows the problem part of the history line
        QTest::addColumn<QString>("historyTail");

        // The number keypad once at least one digit is in the cell.
        const QStringList typing = kDigits + QStringList{"Cancella", "Verifica"};
        const QStringList help = {"No", "Sì"};
        const QString dots = QStringLiteral(".");

        // The cell keeps "123": it holds three digits at most.
        QTest::newRow("a fourth digit is dropped")
            << false << QStringList{"1", "2", "3", "4"} << "123" << "" << Frame::fraTastierino
            << typing << "0" << QStringList{} << false << "" << 0 << 0 << "";
        QTest::newRow("Cancella back to nothing turns Verifica and Cancella off")
            << false << QStringList{"7", "Cancella"} << "?" << "" << Frame::fraTastierino
            << kDigits << "0" << QStringList{} << false << "" << 0 << 0 << "";
        QTest::newRow("Cancella keeps the other digits")
            << false << QStringList{"1", "2", "Cancella"} << "1" << "" << Frame::fraTastierino
            << typing << "0" << QStringList{} << false << "" << 0 << 0 << "";
        // Numerically 7, but "07" differs from "7" as text. The tail " 07* " shows each wrong
        // answer padded to three characters and followed by "*" and a blank.
        QTest::newRow("a leading zero is wrong: the comparison is textual")
            << false << QStringList{"0", "7", "Verifica"} << "07" << "Errato" << Frame::fraAiuto
            << help << "No" << QStringList{"No"} << true << "" << 0 << 1 << " 07* ";
        // Unlike a right sign, a right number asks for no focus. The tail is 5 + 26 + 1 = 32
        // characters before "(s. 0)"; the helped rows keep the same width: 11 + 21 = 32 and 21 +
        // 11 = 32.
        QTest::newRow("right number: the focus is not moved")
            << false << QStringList{"7", "Verifica"} << "7" << "Esatto" << Frame::fraTastierino
            << kFinished << "" << QStringList{} << false << "" << 1 << 0
            << "  7  " + dots.repeated(26) + " (s. 0)";
        // The cell goes back to "?" and the focus is asked for "0" twice during the "No" press.
        QTest::newRow("wrong, No: try again")
            << false << QStringList{"5", "Verifica", "No"} << "?" << "" << Frame::fraTastierino
            << kDigits << "0" << QStringList{"0", "0"} << false << "" << 0 << 1 << "  5* ";
        QTest::newRow("wrong, Sì: the correct answer at once under the crossed one")
            << false << QStringList{"5", "Verifica", "Sì"} << "5" << "" << Frame::fraTastierino
            << kFinished << "" << QStringList{} << true << "7" << 0 << 1
            << "  5*   7°  " + dots.repeated(21) + "(s. 0)";
        // The third "No" opens the intervention at once; the cell still shows the last wrong
        // answer.
        QTest::newRow("three refusals bring the intervention")
            << false
            << QStringList{"1", "Verifica", "No", "2", "Verifica", "No", "3", "Verifica", "No"}
            << "3" << "" << Frame::fraIntervento << QStringList{"OK"} << "OK"
            << QStringList{"OK"} << true << "" << 0 << 3 << "  1*   2*   3* ";
        QTest::newRow("the intervention's OK shows the answer under the third")
            << false
            << QStringList{"1", "Verifica", "No", "2", "Verifica", "No", "3", "Verifica", "No",
                           "OK"}
            << "3" << "" << Frame::fraTastierino << kFinished << "" << QStringList{} << true
            << "7" << 0 << 3 << "  1*   2*   3*   7°  " + dots.repeated(11) + "(s. 0)";
        // Choosing a second sign is not a judgement: nothing is counted and no focus is asked for.
        QTest::newRow("a later sign replaces the earlier one, Verifica stays on")
            << true << QStringList{"<", ">"} << ">" << "" << Frame::fraTastierinoRidotto
            << kSigns + QStringList{"Verifica"} << "=" << QStringList{} << false << "" << 0 << 0
            << "";
        QTest::newRow("right sign: the focus goes to Avanti")
            << true << QStringList{"<", "Verifica"} << "<" << "Esatto"
            << Frame::fraTastierinoRidotto << kFinished << "Avanti" << QStringList{"Avanti"}
            << false << "" << 1 << 0 << "  <  " + dots.repeated(26) + " (s. 0)";
        QTest::newRow("wrong sign, No: choose again, Verifica off")
            << true << QStringList{">", "Verifica", "No"} << "?" << ""
            << Frame::fraTastierinoRidotto << kSigns << "=" << QStringList{"=", "="} << false
            << "" << 0 << 1 << "  >* ";
        QTest::newRow("wrong sign, Sì: the correct sign, focus on Avanti")
            << true << QStringList{"=", "Verifica", "Sì"} << "=" << ""
            << Frame::fraTastierinoRidotto << kFinished << "Avanti"
            << QStringList{"=", "Avanti"} << true << "<" << 0 << 1
            << "  =*   <°  " + dots.repeated(21) + "(s. 0)";
        // After the intervention's OK the sign keypad stays in front, not the number one.
        QTest::newRow("three refused signs bring the intervention")
            << true
            << QStringList{"=", "Verifica", "No", ">", "Verifica", "No", "=", "Verifica", "No",
                           "OK"}
            << "=" << "" << Frame::fraTastierinoRidotto << kFinished << "Avanti"
            << QStringList{"=", "Avanti"} << true << "<" << 0 << 3
            << "  =*   >*   =*   <°  " + dots.repeated(11) + "(s. 0)";
    }
    void presses()
    {
        QFETCH(bool, signProblem);
        QFETCH(QStringList, presses);
        QFETCH(QStringList, focusMoves);
        QFETCH(bool, crossed);
        // Both problems are posed as problem 1 of a just-started drill, with the layout codes
        // pinned by pose.
        Drill d;
        d.engine.startDrill();
        if (signProblem)
            d.pose(Operation::Subtraction, 8, 15, 7);
        else
            d.pose(Operation::Division, 1, 7, 2);
        // Taken before any press, so whatever follows it in the line is what the presses added.
        const QString problemPart = d.historyLine(1);

        for (qsizetype i = 0; i < presses.size(); ++i) {
            // Cleared just before the last press, so focusMoves sees only that press's requests.
            if (i == presses.size() - 1)
                d.view.focusRequests.clear();
            QVERIFY2(d.pupil.press(presses[i]), qPrintable("cannot press " + presses[i]));
        }

        QTEST(d.view.answerCell(), "cell");
        QTEST(d.view.caption(Control::LblEsito), "verdict");
        QTEST(d.view.frontPanel(), "panel");
        QTEST(d.view.pressable(), "pressable");
        QTEST(d.view.focusCaption(), "focus");
        QStringList moves;
        for (ButtonId b : d.view.focusRequests)
            moves << buttonCaption(b);
        QCOMPARE(moves, focusMoves);
        // The cross of the frame in front must match, and no other line may be visible when there
        // is none.
        QCOMPARE(signProblem ? d.view.signCrossShown() : d.view.numberCrossShown(), crossed);
        QCOMPARE(d.view.anyCrossShown(), crossed);
        QTEST(d.view.correction(), "correction");
        // With a single problem the per-problem and total right counts must agree.
        QTEST(int(d.state.rightCount), "right");
        QTEST(int(d.state.rightTotal), "right");
        QTEST(int(d.state.wrongCount), "wrong");
        // The error label shows the count, and stays empty while it is zero.
        QCOMPARE(d.view.caption(Control::lblRisErrate),
                 d.state.wrongCount ? QString::number(d.state.wrongCount) : QString());
        QVERIFY(d.historyLine(1).startsWith(problemPart));
        QTEST(d.historyLine(1).mid(problemPart.size()), "historyTail");
        // Never a fourth attempt: the refusals go back to 0 with the intervention.
        QVERIFY(d.state.wrongTries < 3);
    }

    // Refusals count per problem: two on one problem and one on the next do not bring the
    // intervention.
    void refusalsStartFromZeroOnEveryProblem()
    {
        Drill d;
        // Objective 1, level 1, mode 5; the problem itself is drawn by nextProblem with the fixed
        // seed.
        d.choose(1, 1, 5);
        d.engine.startDrill();
        d.engine.nextProblem();
        // One more than the expected number never equals it as text, so this is always a wrong
        // answer.
        const QString wrong = QString::number(d.state.expectedAnswer.toInt() + 1);
        QVERIFY(d.pupil.answer(wrong));
        QVERIFY(d.pupil.press("No"));
        QVERIFY(d.pupil.answer(wrong));
        QVERIFY(d.pupil.press("No"));
        // Two refusals, one short of the intervention.
        QCOMPARE(int(d.state.wrongTries), 2);
        QVERIFY(d.pupil.answer(d.state.expectedAnswer));
        QVERIFY(d.pupil.press("Avanti"));

        QCOMPARE(int(d.state.exerciseIndex), 2);
        // Avanti put the refusals back to 0 for problem 2.
        QCOMPARE(int(d.state.wrongTries), 0);
        QVERIFY(d.pupil.answer(QString::number(d.state.expectedAnswer.toInt() + 1)));
        QVERIFY(d.pupil.press("No"));
        // A single refusal here leaves the keypad in front; a count carried over would have made
        // it the third.
        QCOMPARE(d.view.frontPanel(), Frame::fraTastierino);
        QCOMPARE(d.view.pressable(), kDigits);
    }

    // "Esco" closes the screen, and only a finished problem offers it.
    void escoClosesTheScreenWhenTheProblemIsFinished_data()
    {
        QTest::addColumn<bool>("signProblem");
        QTest::newRow("number keypad") << false;
        QTest::newRow("sign keypad") << true;
    }
    void escoClosesTheScreenWhenTheProblemIsFinished()
    {
        QFETCH(bool, signProblem);
        Drill d;
        d.engine.startDrill();
        if (signProblem)
            d.pose(Operation::Subtraction, 8, 15, 7);
        else
            d.pose(Operation::Division, 1, 7, 2);
        // Neither button is offered before the answer, so the pupil's presses are refused and the
        // engine never sees them.
        QVERIFY(!d.pupil.press("Esco"));
        QVERIFY(!d.pupil.press("Avanti"));
        QVERIFY(d.pupil.answer(d.state.expectedAnswer));
        // closes counts how often the screen was closed.
        QCOMPARE(d.view.closes, 0);
        QVERIFY(d.pupil.press("Esco"));
        QCOMPARE(d.view.closes, 1);
    }

    // The answer cells turn "Verifica" on and off whoever changes them: a new problem puts
    // "?" back and "Verifica" off on both keypads.
    void aNewProblemStartsWithVerificaOff()
    {
        Drill d;
        d.engine.startDrill();
        d.pose(Operation::Subtraction, 8, 15, 7);
        QVERIFY(d.pupil.answer("<"));
        QVERIFY(d.pupil.press("Avanti"));
        // Posed straight after "Avanti", with the cell still holding the earlier sign.
        d.pose(Operation::Subtraction, 9, 15, 7);
        QCOMPARE(d.view.answerCell(), QString("?"));
        QCOMPARE(d.view.pressable(), kSigns);
        // From a sign problem to a number problem: the number keypad's cell is reset too.
        d.pose(Operation::Division, 1, 7, 2);
        QCOMPARE(d.view.answerCell(), QString("?"));
        QCOMPARE(d.view.pressable(), kDigits);
        QCOMPARE(d.state.typedAnswer, QString());
    }

    // Blanks around either text do not count; nothing else is forgiven.
    void comparison_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("right");
        QTest::newRow("same") << "12" << "12" << true;
        QTest::newRow("blanks around") << " 12 " << "12" << true;
        QTest::newRow("leading zero") << "012" << "12" << false;
        QTest::newRow("other number") << "21" << "12" << false;
        QTest::newRow("sign") << "<" << "<" << true;
        QTest::newRow("other sign") << ">" << "<" << false;
    }
    void comparison()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, right);
        Drill d;
        d.engine.startDrill();
        d.pose(Operation::Division, 1, 7, 2);
        // Set directly because the keys cannot type blanks; the expected text is replaced as well.
        d.state.typedAnswer = typed;
        d.state.expectedAnswer = expected;
        // Straight to the engine, bypassing the pupil's check that "Verifica" is enabled.
        d.engine.press({ButtonArray::Option1, NumberKey::Verifica});
        QCOMPARE(d.view.caption(Control::LblEsito), right ? QString("Esatto") : QString("Errato"));
        QCOMPARE(int(d.state.rightCount), right ? 1 : 0);
        QCOMPARE(int(d.state.wrongCount), right ? 0 : 1);
    }
};

// No GUI application is needed, since the screen is only the model.
QTEST_GUILESS_MAIN(TestAnswerChecking)
#include "tst_answer_checking.moc"
