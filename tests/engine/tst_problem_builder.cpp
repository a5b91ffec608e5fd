/*
 * Tests the builder that turns an operation, a layout code from 1 to 12 and two numbers into a
 * problem on the drill screen, through the Drill fixture. Each test starts a drill on its
 * fixture's engine and then either poses a chosen problem with pose or lets the engine draw one
 * with nextProblem after choose. The results are read back from the screen (the reading, captions,
 * frames and positions), from the drill state (expected answer, layout code, start time, sum) and
 * from the history line. The random runs check, over many draws, that each number problem holds
 * for its answer and each sign problem for exactly its sign, and that the history repeats the
 * screen.
 */
#include "support_drill.h"

#include <QTest>

#include <set>

// Lets Operation be a column type in QTest data tables.
Q_DECLARE_METATYPE(Operation)

namespace {

// Value of "x op y" as shown on screen; false when the division is not exact.
bool evaluate(int x, const QString &op, int y, int &value)
{
    if (op == "+") value = x + y;
    else if (op == "-") value = x - y;
    else if (op == "x") value = x * y;
    else if (op == ":") {
        // A division by zero or with a remainder, such as 57 : 8, returns false and leaves value
        // unchanged.
        if (y == 0 || x % y != 0)
            return false;
        value = x / y;
    } else
        return false;
    // Any sign other than + - x : also returns false.
    return true;
}

bool holds(int left, const QString &sign, int right)
{
    // Any sign other than =, < or > never holds.
    if (sign == "=") return left == right;
    if (sign == "<") return left < right;
    if (sign == ">") return left > right;
    return false;
}

// The history line read as tokens, the "r." of addition lines left out.
QStringList historyTokens(const QString &line)
{
    // Splitting on single spaces with empty parts skipped drops the padding of history lines, so "
    // . +  12 =  17   r." becomes ". + 12 = 17" once "r." is removed, the screen reading with "?"
    // replaced by ".".
    QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    tokens.removeAll(QStringLiteral("r."));
    return tokens;
}

} // namespace

// Every test builds its own Drill, so no state passes from one test to the next.
class TestProblemBuilder : public QObject {
    Q_OBJECT

private slots:
    // The problems the builder is known to get right or wrong, read off the screen.
    void knownProblems_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        // reading is the problem as read off the screen, with "?" for the hidden cell; history is
        // the first history line as stored, padding included, with "." for the hidden cell.
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("history");

        QTest::newRow("division 1") << Operation::Division << 1 << 3 << 4
                                    << "12 : 4 = ?" << "3" << "12 :  4 = . ";
        QTest::newRow("division 4") << Operation::Division << 4 << 3 << 4
                                    << "? = 12 : 4" << "3" << " . = 12 :  4";
        QTest::newRow("subtraction 6") << Operation::Subtraction << 6 << 15 << 4
                                       << "11 = 15 - ?" << "4" << "11 = 15 - . ";
        // The difference 15 - 7 is 8, but this layout shows 15 - 9 against 7; 6 is less than 7, so
        // the answer is "<".
        QTest::newRow("subtraction 8") << Operation::Subtraction << 8 << 15 << 7
                                       << "15 - 9 ? 7" << "<" << "15 -  9 .  7";
        // The product 11 x 9 is 99 and the screen compares 100 with it, so the answer is ">".
        QTest::newRow("multiplication 11") << Operation::Multiplication << 11 << 9 << 11
                                           << "100 ? 11 x 9" << ">" << "100 . 11 x  9";
        QTest::newRow("addition 2") << Operation::Addition << 2 << 5 << 12
                                    << "? + 12 = 17" << "5" << "  . +  12 =  17   r.";
        QTest::newRow("addition 12") << Operation::Addition << 12 << 5 << 12
                                     << "16 ? 12 + 5" << "<" << " 16 .  12 +   5   r.";
        QTest::newRow("addition 9") << Operation::Addition << 9 << 5 << 12
                                    << "5 + 12 ? 18" << "<" << "  5 +  12 .  18   r.";
    }
    void knownProblems()
    {
        QFETCH(Operation, operation);
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, expected);
        Drill d;
        // A drill is started before each problem is posed.
        d.engine.startDrill();
        d.pose(operation, code, a, b);

        // QTEST compares with the data column of the same name, so the reading and the history are
        // checked per row.
        QTEST(d.view.problemReading(), "reading");
        QCOMPARE(d.state.expectedAnswer, expected);
        QTEST(d.historyLine(1), "history");
        // The state keeps the layout code that was posed.
        QCOMPARE(int(d.state.layoutCode), code);
        // Each problem opens in its keypad's entry state, nothing crossed, no verdict.
        const bool sign = code >= 7;
        // Codes 7 to 12 are sign problems with fraSegno and the reduced keypad of =, < and >;
        // codes 1 to 6 use fraNumero and the full digit keypad.
        QCOMPARE(d.view.frontProblemFrame(), sign ? Frame::fraSegno : Frame::fraNumero);
        QCOMPARE(d.view.frontPanel(), sign ? Frame::fraTastierinoRidotto : Frame::fraTastierino);
        const QStringList entry = sign ? QStringList{"=", "<", ">"}
                                       : QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        QCOMPARE(d.view.pressable(), entry);
        QCOMPARE(d.view.focusCaption(), sign ? QString("=") : QString("0"));
        QCOMPARE(d.view.answerCell(), QString("?"));
        QVERIFY(!d.view.anyCrossShown());
        QCOMPARE(d.view.caption(Control::LblEsito), QString());
        // In a sign problem lblUguale2 carries the operation's sign.
        if (sign)
            QCOMPARE(d.view.caption(Control::lblUguale2), operationSign(operation));
    }

    // The addition sign problems that compare with a neighbour of the sum keep it.
    void additionSignProblemsChangeTheSum_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sum");
        // With 5 + 12 = 17, codes 8 and 12 store a sum one lower (16), codes 9 and 11 one higher
        // (18), and codes 7 and 10 keep 17, as does the number problem.
        QTest::newRow("7") << 7 << 17;
        QTest::newRow("8") << 8 << 16;
        QTest::newRow("9") << 9 << 18;
        QTest::newRow("10") << 10 << 17;
        QTest::newRow("11") << 11 << 18;
        QTest::newRow("12") << 12 << 16;
        QTest::newRow("number problem 1") << 1 << 17;
    }
    void additionSignProblemsChangeTheSum()
    {
        QFETCH(int, code);
        QFETCH(int, sum);
        Drill d;
        d.engine.startDrill();
        d.pose(Operation::Addition, code, 5, 12);
        QCOMPARE(int(d.state.numSum), sum);
        // The numeric sum and its text must agree.
        QCOMPARE(d.state.textSum, QString::number(sum));
    }

    // The cells go to the slots the problem asks for; the correction labels and the cross
    // frames follow the answer cells.
    void cellsCorrectionsAndCrossesFollowTheAnswer_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<Control>("answerMark");
        QTest::addColumn<Control>("number1Mark");
        QTest::addColumn<Control>("number2Mark");
        // Each row names the reference label whose left position the answer cell takes, and those
        // for the two numbers; in sign rows both numbers point at the same label, checked only
        // through lblUguale2.
        QTest::newRow("hidden left") << 4 << Control::lblRifer0 << Control::lblRifer1 << Control::lblRifer2;
        QTest::newRow("hidden middle") << 5 << Control::lblRifer1 << Control::lblRifer0 << Control::lblRifer2;
        QTest::newRow("hidden right") << 1 << Control::lblRifer2 << Control::lblRifer0 << Control::lblRifer1;
        QTest::newRow("sign right") << 7 << Control::lblRif2_3 << Control::lblRif2_1 << Control::lblRif2_1;
        QTest::newRow("sign left") << 10 << Control::lblRif2_1 << Control::lblRif2_3 << Control::lblRif2_3;
    }
    void cellsCorrectionsAndCrossesFollowTheAnswer()
    {
        QFETCH(int, code);
        QFETCH(Control, answerMark);
        QFETCH(Control, number1Mark);
        QFETCH(Control, number2Mark);
        Drill d;
        d.engine.startDrill();
        // Pose the other kind first, so every cell has to move.
        d.pose(Operation::Division, code >= 7 ? 4 : 10, 3, 4);
        d.pose(Operation::Division, code, 3, 4);

        const auto left = [&](Control c) { return d.view.left(c); };
        if (code <= 6) {
            // In number problems lblRisultato1 is the answer cell and LblNumero1 and LblNumero2
            // the numbers; in sign problems lblSegno2 is the answer and lblUguale2 follows
            // number1Mark.
            QCOMPARE(left(Control::lblRisultato1), left(answerMark));
            QCOMPARE(left(Control::LblNumero1), left(number1Mark));
            QCOMPARE(left(Control::LblNumero2), left(number2Mark));
        } else {
            QCOMPARE(left(Control::lblSegno2), left(answerMark));
            QCOMPARE(left(Control::lblUguale2), left(number1Mark));
        }
        // The correction labels sit over the answer cells; lblLinee is placed 700 further right
        // than lblRisultato1, while lblLineeS lines up with lblSegno2.
        QCOMPARE(left(Control::lblCorrezione), left(Control::lblRisultato1));
        QCOMPARE(left(Control::lblCorrezioneS), left(Control::lblSegno2));
        QCOMPARE(left(Control::lblLinee), left(Control::lblRisultato1) + 700);
        QCOMPARE(left(Control::lblLineeS), left(Control::lblSegno2));

        QVERIFY(!d.view.anyCrossShown());
    }

    void startTimeIsTakenWhenTheProblemIsShown()
    {
        Drill d;
        // 45000.25 needs only 18 significant bits, so it is exact as a float and the float
        // comparison below can be exact.
        d.clock.set(45000.25);
        d.engine.startDrill();
        d.pose(Operation::Subtraction, 1, 15, 4);
        QCOMPARE(d.state.problemStartTime, 45000.25f);
    }

    // Each objective's layout codes, and only those, over many problems.
    void objectivesDrawTheirLayoutCodes_data()
    {
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Objective 1 draws only code 1, 2 codes 2 and 3, 3 codes 1 to 3, 4 all number codes 1 to
        // 6, 5 all sign codes 7 to 12, and 6 all twelve.
        QTest::newRow("1: result") << 1 << 1 << 1;
        QTest::newRow("2: term") << 2 << 2 << 3;
        QTest::newRow("3: result or term") << 3 << 1 << 3;
        QTest::newRow("4: number") << 4 << 1 << 6;
        QTest::newRow("5: sign") << 5 << 7 << 12;
        QTest::newRow("6: number or sign") << 6 << 1 << 12;
    }
    void objectivesDrawTheirLayoutCodes()
    {
        QFETCH(int, objective);
        QFETCH(int, first);
        QFETCH(int, last);
        Drill d;
        // The arguments are objective, level and operation mode, as used in operationModes.
        d.choose(objective, 1, 7);
        std::set<int> codes;
        // 600 draws give every code in the range a chance to turn up.
        for (int i = 0; i < 600; ++i) {
            d.engine.startDrill();
            d.clock.advance(1.3);
            d.engine.nextProblem();
            codes.insert(d.state.layoutCode);
            QCOMPARE(d.view.frontProblemFrame(),
                     d.state.layoutCode >= 7 ? Frame::fraSegno : Frame::fraNumero);
        }
        QCOMPARE(*codes.begin(), first);
        QCOMPARE(*codes.rbegin(), last);
        // With the lowest and highest code matching, a set of last - first + 1 codes means no code
        // in the range is missing.
        QCOMPARE(int(codes.size()), last - first + 1);
    }

    // The operation mode decides the operations drilled; the mixed modes use all of theirs.
    void operationModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("signs");
        // Modes 1 to 7 map to the signs drilled; modes 3, 6 and 7 mix two or four operations.
        QTest::newRow("1 addition") << 1 << "+";
        QTest::newRow("2 subtraction") << 2 << "-";
        QTest::newRow("3 addition or subtraction") << 3 << "+-";
        QTest::newRow("4 multiplication") << 4 << "x";
        QTest::newRow("5 division") << 5 << ":";
        QTest::newRow("6 multiplication or division") << 6 << "x:";
        QTest::newRow("7 any") << 7 << "+-x:";
    }
    void operationModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, signs);
        Drill d;
        d.choose(1, 4, mode);   // objective 1: the operation sign is always LblSegno
        QString seen;
        for (int i = 0; i < 200; ++i) {
            d.engine.startDrill();
            d.clock.advance(0.7);
            d.engine.nextProblem();
            const QString sign = d.view.caption(Control::LblSegno);
            QVERIFY2(signs.contains(sign), qPrintable(sign));
            if (!seen.contains(sign))
                seen += sign;
        }
        // seen only gains signs it lacks, so equal length means every sign of the mode turned up
        // in 200 draws.
        QCOMPARE(seen.size(), signs.size());
    }

    // A mode outside 1..7 poses nothing: the problem is counted but no cell, answer or line
    // is set; a layout code outside 1..12 likewise, though the time is still taken.
    void nothingIsPosedWithoutAModeOrACode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("objective");
        // Modes 0 and 8 lie outside 1 to 7; the third row keeps mode 5 but sets no objective.
        QTest::newRow("mode 0") << 0 << 1;
        QTest::newRow("mode 8") << 8 << 1;
        QTest::newRow("no objective") << 5 << 0;
    }
    void nothingIsPosedWithoutAModeOrACode()
    {
        QFETCH(int, mode);
        QFETCH(int, objective);
        Drill d;
        // With objective 0, chooseObjective is not called at all.
        if (objective)
            chooseObjective(d.state, objective);
        chooseLevel(d.state, 1);
        d.state.operationMode = Integer(mode);
        d.clock.set(1234.5);
        d.engine.startDrill();
        d.engine.nextProblem();
        // The problem is counted even when nothing is posed.
        QCOMPARE(int(d.state.exerciseIndex), 1);
        QCOMPARE(d.historyLine(1), QString());
        QCOMPARE(d.state.expectedAnswer, QString());
        QCOMPARE(d.view.caption(Control::LblNumero1), QString());
        QCOMPARE(d.view.caption(Control::lblNumero4), QString());
        // The start time is taken only when the mode is valid: 1234.5 for the row with no
        // objective, 0 for modes 0 and 8.
        QCOMPARE(d.state.problemStartTime, mode >= 1 && mode <= 7 ? 1234.5f : 0.0f);
    }

    // Over many draws, for every operation and level: a number problem's hidden number makes
    // the equality true, and a sign problem holds for its sign and for no other. The history
    // line shows the same numbers as the screen.
    void everyProblemHoldsForItsAnswer_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("level");
        // Only the single-operation modes, each with levels 1 to 4, giving 16 rows.
        for (int mode : {1, 2, 4, 5})
            for (int level = 1; level <= 4; ++level)
                QTest::addRow("mode %d level %d", mode, level) << mode << level;
    }
    void everyProblemHoldsForItsAnswer()
    {
        QFETCH(int, mode);
        QFETCH(int, level);
        // mode * 100 + level differs for each row, e.g. 403 for mode 4 at level 3, so each row
        // gets its own Drill value.
        Drill d(mode * 100 + level);
        // Objective 6 draws both number and sign layouts.
        d.choose(6, level, mode);
        std::map<QString, int> signs;
        for (int i = 0; i < 1500; ++i) {
            d.engine.startDrill();
            d.clock.advance(0.9);
            d.engine.nextProblem();
            const QString reading = d.view.problemReading();
            const QStringList t = reading.split(QLatin1Char(' '));
            // Every reading is three numbers and two signs separated by single spaces.
            QCOMPARE(t.size(), 5);
            const QString expected = d.state.expectedAnswer;

            QStringList withDot = t;
            withDot.replaceInStrings(QStringLiteral("?"), QStringLiteral("."));
            QCOMPARE(historyTokens(d.historyLine(1)), withDot);

            // Number problems: the answer fills "?"; if token 3 is "=", the operation is on the
            // left ("x op y = z"), else on the right ("z = x op y"). For "? = 12 : 4" with answer
            // 3, 12 : 4 gives 3, which must equal filled[0].
            if (d.state.layoutCode <= 6) {
                QStringList filled = t;
                filled.replaceInStrings(QStringLiteral("?"), expected);
                int value = 0;
                const bool resultRight = filled[3] == "=";
                const bool ok = resultRight
                    ? evaluate(filled[0].toInt(), filled[1], filled[2].toInt(), value)
                    : evaluate(filled[2].toInt(), filled[3], filled[4].toInt(), value);
                QVERIFY2(ok, qPrintable(reading + " / " + expected));
                QVERIFY2(value == (resultRight ? filled[4] : filled[0]).toInt(),
                         qPrintable(reading + " / " + expected));
            } else {
                // Sign problems: "?" as token 3 means "x op y ? z", otherwise "z ? x op y"; the
                // operation side is computed first.
                const bool operatorLeft = t[3] == "?";
                int side = 0;
                QVERIFY(operatorLeft ? evaluate(t[0].toInt(), t[1], t[2].toInt(), side)
                                     : evaluate(t[2].toInt(), t[3], t[4].toInt(), side));
                const int left = operatorLeft ? side : t[0].toInt();
                const int right = operatorLeft ? t[4].toInt() : side;
                // Exactly one of the three signs may hold, the expected one: for "15 - 9 ? 7" the
                // side is 6, so only "<" is true.
                for (QString s : {"=", "<", ">"})
                    QVERIFY2(holds(left, s, right) == (s == expected),
                             qPrintable(reading + " / " + expected + " / " + s));
                // Counts sign answers only; number problems are not counted here.
                ++signs[expected];
            }
        }
        // The three signs come up about equally often.
        QCOMPARE(int(signs.size()), 3);
        // Each of the three signs must come up more than 150 times over the 1500 draws.
        for (const auto &[sign, count] : signs)
            QVERIFY2(count > 150, qPrintable(sign));
    }
};

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestProblemBuilder)
#include "tst_problem_builder.moc"
