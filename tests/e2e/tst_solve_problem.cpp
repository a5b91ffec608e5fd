// The one solver every test answers with (support/problem_solver.h): a wrong answer here would
// make the widget tests, the engine's tests, the fuzz target and the end-to-end scenarios all
// answer wrongly together, so each shape of problem is checked against a worked-out answer, and
// each thing a screen could show wrongly must come back as a fault, not as an answer.
#include "support/problem_solver.h"

#include <QProcess>
#include <QTest>

class TestSolveProblem : public QObject {
    Q_OBJECT

private slots:
    void readings_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("answer");   // "" for none
        // Numbers, each place of the unknown, both shapes.
        QTest::newRow("sum") << "12 + 7 = ?" << "19";
        QTest::newRow("first addend") << "? + 7 = 19" << "12";
        QTest::newRow("minuend") << "? - 9 = 6" << "15";
        QTest::newRow("subtrahend") << "15 - ? = 6" << "9";
        QTest::newRow("factor") << "4 x ? = 28" << "7";
        QTest::newRow("dividend") << "? : 4 = 3" << "12";
        QTest::newRow("divisor") << "12 : ? = 4" << "3";
        QTest::newRow("quotient") << "12 : 4 = ?" << "3";
        QTest::newRow("result on the left") << "? = 3 x 5" << "15";
        QTest::newRow("term on the right") << "28 = 4 x ?" << "7";
        QTest::newRow("first term on the right") << "6 = ? - 9" << "15";
        QTest::newRow("three digits") << "? = 99 x 9" << "891";
        // Signs, the operation on either side.
        QTest::newRow("less") << "15 - 9 ? 7" << "<";
        QTest::newRow("greater") << "15 ? 2 x 7" << ">";
        QTest::newRow("equal") << "12 : 4 ? 3" << "=";
        QTest::newRow("sign, division not whole") << "7 : 2 ? 3" << ">";
        // No single answer a pupil could type.
        QTest::newRow("division not whole") << "13 : ? = 4" << "";
        QTest::newRow("negative") << "9 - ? = 12" << "";
        QTest::newRow("any factor") << "0 x ? = 0" << "";
        QTest::newRow("no factor") << "0 x ? = 5" << "";
        QTest::newRow("division by zero") << "12 : 0 = ?" << "";
        QTest::newRow("no number") << "1a + 2 = ?" << "";
        QTest::newRow("no operation") << "12 % 4 = ?" << "";
        QTest::newRow("no equals") << "12 + 4 + ?" << "";
        QTest::newRow("no unknown") << "12 + 4 = 16" << "";
        QTest::newRow("two unknowns") << "? + 4 = ?" << "";
        QTest::newRow("four cells") << "12 + ? =" << "";
    }
    void readings()
    {
        QFETCH(QString, reading);
        QFETCH(QString, answer);
        QCOMPARE(solveReading(reading), answer);
    }

    // The faults the fuzz target reports, and the open factor it must tell apart from an answer.
    void cellsInPlace_data()
    {
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("answerAt");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("fault");   // a part of the fault's text; "" for none

        const QStringList none;
        QTest::newRow("padded cells") << false << QStringList{" 12", "+", "7 ", "=", "?"} << 4
                                      << QStringList{"19"} << "";
        QTest::newRow("answer cell not read") << false << QStringList{"12", "+", "7", "=", "5"}
                                              << 4 << QStringList{"19"} << "";
        QTest::newRow("open factor") << false << QStringList{"0", "x", "?", "=", "0"} << 2
                                     << QStringList{"any"} << "";
        QTest::newRow("number answer on a sign")
            << false << QStringList{"12", "?", "7", "=", "19"} << 1 << none << "between the numbers";
        QTest::newRow("sign answer on a number")
            << true << QStringList{"?", "+", "7", "=", "19"} << 0 << none << "number's place";
        QTest::newRow("shown division by zero")
            << true << QStringList{"12", ":", "0", "?", "3"} << 3 << none << "division by zero";
        QTest::newRow("negative cell") << false << QStringList{"-3", "+", "7", "=", "?"} << 4
                                       << none << "cell shows \"-3\"";
        QTest::newRow("unknown sign") << true << QStringList{"3", "?", "7", "*", "2"} << 1 << none
                                      << "not an operation sign";
    }
    void cellsInPlace()
    {
        QFETCH(bool, sign);
        QFETCH(QStringList, cells);
        QFETCH(int, answerAt);
        QFETCH(QStringList, answers);
        QFETCH(QString, fault);
        const ProblemAnswers solved = solveProblem(sign, cells, answerAt);
        QCOMPARE(solved.answers, answers);
        if (fault.isEmpty())
            QCOMPARE(solved.fault, QString());
        else
            QVERIFY2(solved.fault.contains(fault), qPrintable(solved.fault));
    }

    // The scenarios' command-line tool: the answer on stdout, a fault as status 1.
    void commandLineTool()
    {
        const QString tool = qEnvironmentVariable("E2E_SOLVE_PROBLEM");
        if (tool.isEmpty())
            QSKIP("E2E_SOLVE_PROBLEM names no tool");
        const auto run = [&](const QStringList &args) {
            QProcess p;
            p.start(tool, args);
            p.waitForFinished();
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
        };
        QCOMPARE(run({"?", "=", "3", "x", "5"}), std::make_pair(0, QStringLiteral("15\n")));
        QCOMPARE(run({"15", "-", "9", "?", "7"}), std::make_pair(0, QStringLiteral("<\n")));
        QCOMPARE(run({"12", ":", "0", "=", "?"}).first, 1);
        QCOMPARE(run({"12", "+", "?"}).first, 2);
    }
};

QTEST_MAIN(TestSolveProblem)
#include "tst_solve_problem.moc"
