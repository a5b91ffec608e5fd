// Where a drill's problems come from: the pair generators of the normal drill, or a source
// the engine asks for each pair and layout code (the review drill's facts).

#include "engine/facts.h"
#include "engine/problem.h"
#include "engine/problem_source.h"
#include "support_drill.h"

#include <QtTest>

namespace {

// The problems of a whole drill as posed, one "code|shown|expected" a problem, each answered
// right so the drill goes on.
QStringList playedDrill(Drill &drill)
{
    QStringList posed;
    drill.engine.startDrill();
    drill.engine.nextProblem();
    for (int i = 0; i < ExerciseEngine::kDrillLength; ++i) {
        posed << QStringLiteral("%1|%2|%3")
                     .arg(drill.state.layoutCode)
                     .arg(drill.view.problemReading(), drill.state.expectedAnswer);
        drill.pupil.answer(drill.state.expectedAnswer);
        if (i + 1 < ExerciseEngine::kDrillLength)
            drill.pupil.press(QStringLiteral("Avanti"));
    }
    return posed;
}

const QDateTime kDay1(QDate(2026, 11, 2), QTime(9, 0));

// A pupil's meetings with a fact on the days given: "r2" right at the first try in 2 s,
// "w" wrong at the first try.
FactMeetings met(Operation op, int a, int b, int day, const QString &code)
{
    FactMeetings m{Fact{op, a, b}, {}};
    for (const QString &one : code.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        FactMeeting meeting;
        meeting.when = kDay1.addDays(day++);
        meeting.rightFirstTry = one[0] == QLatin1Char('r');
        if (one.size() > 1)
            meeting.seconds = one.mid(1).toInt();
        m.meetings.append(meeting);
    }
    return m;
}

QString describe(const std::optional<Fact> &fact)
{
    if (!fact)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2,%3").arg(operationSign(fact->operation)).arg(fact->a).arg(fact->b);
}

// The fact of the problem on show, read from the screen as the pupil sees it.
QString factOnShow(const Drill &drill)
{
    QString shown = drill.view.problemReading();
    return describe(factOf(shown, drill.state.expectedAnswer));
}

// An answer that is not the expected one, of the same kind.
QString wrongAnswer(const QString &expected)
{
    if (expected == QLatin1String("="))
        return QStringLiteral("<");
    if (expected == QLatin1String("<") || expected == QLatin1String(">"))
        return QStringLiteral("=");
    return QString::number(expected.toInt() + 1);
}

// A review drill of the facts of `meetings`, problem by problem: the fact on show of each, the
// problems numbered in `wrong` answered wrongly at the first try (then shown with "Sì").
struct PlayedReview {
    QStringList facts;
    QList<int> codes;
};

PlayedReview playReview(Drill &drill, const QList<FactMeetings> &meetings,
                        const QList<int> &wrong = {})
{
    ReviewProblems source(
        [&meetings, mode = int(drill.state.operationMode)] {
            return reviewCandidates(meetings, mode, FluencyTimes{});
        },
        drill.random);
    drill.engine.setProblemSource(&source);
    PlayedReview played;
    drill.engine.startDrill();
    drill.engine.nextProblem();
    for (int i = 1; i <= ExerciseEngine::kDrillLength; ++i) {
        played.facts << factOnShow(drill);
        played.codes << drill.state.layoutCode;
        if (wrong.contains(i)) {
            drill.pupil.answer(wrongAnswer(drill.state.expectedAnswer));
            drill.pupil.press(QStringLiteral("Sì"));
        } else {
            drill.pupil.answer(drill.state.expectedAnswer);
        }
        if (i < ExerciseEngine::kDrillLength)
            drill.pupil.press(QStringLiteral("Avanti"));
    }
    drill.engine.setProblemSource(nullptr);
    return played;
}

// Five weak times-table facts met on different days, oldest first: x 9,6 (slow, day 1),
// x 4,8 (wrong, day 3), x 8,9 (wrong, day 5), x 7,8 (slow, day 5), x 6,7 (wrong, day 9); and
// two sure ones.
QList<FactMeetings> weakTimesTables()
{
    const auto mul = Operation::Multiplication;
    return {met(mul, 7, 8, 5, "r6"), met(mul, 6, 7, 9, "w"), met(mul, 8, 9, 5, "w"),
            met(mul, 9, 6, 1, "r5"), met(mul, 4, 8, 3, "w"), met(mul, 2, 3, 0, "r1 r1"),
            met(mul, 5, 5, 0, "r2")};
}

} // namespace

class TestProblemSource : public QObject {
    Q_OBJECT

private slots:
    void normalDrillDrawsAsBefore_data();
    void normalDrillDrawsAsBefore();
    void reviewPosesThePlannedFacts_data();
    void reviewPosesThePlannedFacts();
    void reviewAsksAgainAfterAWrongAnswer();
    void mixedReviewTakesEveryOperation();
    void nothingToReview();
    void everyFactHasAFormInEveryObjective();
};

void TestProblemSource::normalDrillDrawsAsBefore_data()
{
    QTest::addColumn<int>("objective");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all four, number or sign, level 4") << 6 << 4 << 7 << QStringList{
        QStringLiteral("10|16 ? 97 - 81|="),
        QStringLiteral("9|75 : 5 ? 16|<"),
        QStringLiteral("6|24 = 28 - ?|4"),
        QStringLiteral("1|72 + 21 = ?|93"),
        QStringLiteral("9|1 x 24 ? 48|<"),
        QStringLiteral("10|74 ? 27 + 47|="),
        QStringLiteral("12|1 ? 20 : 10|<"),
        QStringLiteral("9|5 x 12 ? 72|<"),
        QStringLiteral("12|55 ? 57 - 1|<"),
        QStringLiteral("9|1 x 43 ? 86|<"),
        QStringLiteral("12|7 ? 64 : 8|<"),
        QStringLiteral("1|28 : 4 = ?|7"),
        QStringLiteral("3|90 - ? = 18|72"),
        QStringLiteral("2|? : 4 = 10|40"),
        QStringLiteral("2|? x 5 = 90|18"),
        QStringLiteral("7|2 x 9 ? 18|="),
        QStringLiteral("11|47 ? 92 : 2|>"),
        QStringLiteral("3|45 + ? = 73|28"),
        QStringLiteral("12|2 ? 27 : 9|<"),
        QStringLiteral("5|61 = ? - 31|92"),
    };
    QTest::newRow("addition, result, level 1") << 1 << 1 << 1 << QStringList{
        QStringLiteral("1|9 + 2 = ?|11"),
        QStringLiteral("1|1 + 19 = ?|20"),
        QStringLiteral("1|4 + 13 = ?|17"),
        QStringLiteral("1|15 + 4 = ?|19"),
        QStringLiteral("1|15 + 14 = ?|29"),
        QStringLiteral("1|8 + 14 = ?|22"),
        QStringLiteral("1|15 + 14 = ?|29"),
        QStringLiteral("1|3 + 8 = ?|11"),
        QStringLiteral("1|4 + 8 = ?|12"),
        QStringLiteral("1|7 + 17 = ?|24"),
        QStringLiteral("1|17 + 3 = ?|20"),
        QStringLiteral("1|14 + 3 = ?|17"),
        QStringLiteral("1|20 + 4 = ?|24"),
        QStringLiteral("1|12 + 7 = ?|19"),
        QStringLiteral("1|2 + 5 = ?|7"),
        QStringLiteral("1|9 + 20 = ?|29"),
        QStringLiteral("1|8 + 15 = ?|23"),
        QStringLiteral("1|6 + 7 = ?|13"),
        QStringLiteral("1|1 + 19 = ?|20"),
        QStringLiteral("1|17 + 2 = ?|19"),
    };
    QTest::newRow("division, sign, level 2") << 5 << 2 << 5 << QStringList{
        QStringLiteral("7|56 : 14 ? 4|="),
        QStringLiteral("9|58 : 2 ? 30|<"),
        QStringLiteral("12|2 ? 60 : 20|<"),
        QStringLiteral("8|48 : 12 ? 3|>"),
        QStringLiteral("9|54 : 18 ? 4|<"),
        QStringLiteral("7|30 : 10 ? 3|="),
        QStringLiteral("9|56 : 7 ? 9|<"),
        QStringLiteral("10|13 ? 52 : 4|="),
        QStringLiteral("8|35 : 5 ? 6|>"),
        QStringLiteral("11|13 ? 48 : 4|>"),
        QStringLiteral("9|60 : 15 ? 5|<"),
        QStringLiteral("7|57 : 19 ? 3|="),
        QStringLiteral("10|2 ? 46 : 23|="),
        QStringLiteral("8|46 : 2 ? 22|>"),
        QStringLiteral("7|54 : 3 ? 18|="),
        QStringLiteral("8|48 : 24 ? 1|>"),
        QStringLiteral("11|6 ? 45 : 9|>"),
        QStringLiteral("8|52 : 13 ? 3|>"),
        QStringLiteral("7|51 : 17 ? 3|="),
        QStringLiteral("8|44 : 2 ? 21|>"),
    };
}

void TestProblemSource::normalDrillDrawsAsBefore()
{
    QFETCH(int, objective);
    QFETCH(int, level);
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    Drill drill(77);
    drill.choose(objective, level, mode);
    const QStringList posed = playedDrill(drill);
    QCOMPARE(posed, expected);
}

void TestProblemSource::reviewPosesThePlannedFacts_data()
{
    QTest::addColumn<int>("objective");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("firstFive");
    const QStringList times{"x 9,6", "x 4,8", "x 8,9", "x 7,8"};
    QStringList division = times;
    division.replaceInStrings(QStringLiteral("x"), QStringLiteral(":"));
    QTest::newRow("times tables, the result") << 1 << 4 << times;
    QTest::newRow("times tables, a term") << 2 << 4 << times;
    QTest::newRow("times tables, the sign") << 5 << 4 << times;
    QTest::newRow("times tables, any form") << 6 << 4 << times;
    QTest::newRow("division, the result") << 1 << 5 << division;
    QTest::newRow("division, the sign") << 5 << 5 << division;
}

// Whatever the objective's forms, the problems are the plan's facts, oldest first, each in a
// layout of the objective's range, with a sure fact fifth; the level plays no part.
void TestProblemSource::reviewPosesThePlannedFacts()
{
    QFETCH(int, objective);
    QFETCH(int, mode);
    QFETCH(QStringList, firstFive);
    QList<FactMeetings> meetings = weakTimesTables();
    if (mode == 5)
        for (FactMeetings &m : meetings)
            m.fact.operation = Operation::Division;
    Drill drill(11);
    chooseObjective(drill.state, objective);
    drill.state.operationMode = Integer(mode);
    const PlayedReview played = playReview(drill, meetings);

    QCOMPARE(played.facts.size(), ExerciseEngine::kDrillLength);
    QCOMPARE(played.facts.mid(0, 4), firstFive);
    const QString sign = mode == 5 ? QStringLiteral(":") : QStringLiteral("x");
    QVERIFY2(played.facts[4] == sign + " 2,3" || played.facts[4] == sign + " 5,5",
             qPrintable(played.facts[4]));
    for (int i = 0; i < played.facts.size(); ++i) {
        QVERIFY2(played.codes[i] >= drill.state.layoutCodeMin
                     && played.codes[i] <= drill.state.layoutCodeMax,
                 qPrintable(QString::number(played.codes[i])));
        QVERIFY2(played.facts[i].startsWith(sign), qPrintable(played.facts[i]));
        if (i > 0)
            QVERIFY2(played.facts[i] != played.facts[i - 1], qPrintable(played.facts[i]));
    }
    // The drill is kept like any other: its problems, answered, under the review's objective.
    QCOMPARE(drill.engine.drillRecord().problems.size(), ExerciseEngine::kDrillLength);
    QCOMPARE(drill.engine.drillRecord().objectiveText, drill.state.objectiveText);
}

// A fact answered wrongly comes back after three other problems, and only then.
void TestProblemSource::reviewAsksAgainAfterAWrongAnswer()
{
    Drill drill(5);
    chooseObjective(drill.state, 6);
    drill.state.operationMode = 4;
    const PlayedReview right = playReview(drill, weakTimesTables());
    const PlayedReview wrong = playReview(drill, weakTimesTables(), {2});

    QCOMPARE(wrong.facts[1], QStringLiteral("x 4,8"));
    QCOMPARE(wrong.facts[1 + ReviewPlan::kRetryAfter + 1], QStringLiteral("x 4,8"));
    for (int i = 2; i <= 1 + ReviewPlan::kRetryAfter; ++i)
        QVERIFY2(wrong.facts[i] != QLatin1String("x 4,8"), qPrintable(QString::number(i)));
    // Answered right, it waits its turn with the other weak facts.
    QVERIFY(right.facts[1 + ReviewPlan::kRetryAfter + 1] != QLatin1String("x 4,8"));
}

void TestProblemSource::mixedReviewTakesEveryOperation()
{
    const QList<FactMeetings> meetings{
        met(Operation::Addition, 7, 5, 0, "w"), met(Operation::Subtraction, 6, 7, 1, "r9"),
        met(Operation::Multiplication, 3, 4, 2, "w"), met(Operation::Division, 8, 7, 3, "w")};
    Drill drill(3);
    chooseObjective(drill.state, 3);
    drill.state.operationMode = 7;
    const PlayedReview played = playReview(drill, meetings);
    QCOMPARE(played.facts.mid(0, 4),
             (QStringList{"+ 7,5", "- 6,7", "x 3,4", ": 8,7"}));
}

void TestProblemSource::nothingToReview()
{
    FixedClock clock;
    Random random(clock, 1);
    // Sure facts of the times tables, and a weak addition fact that a times-table drill leaves out.
    const QList<FactMeetings> meetings{met(Operation::Multiplication, 2, 3, 0, "r1"),
                                       met(Operation::Addition, 2, 3, 0, "w")};
    ReviewProblems times([&] { return reviewCandidates(meetings, 4, FluencyTimes{}); }, random);
    times.drillStarted();
    QVERIFY(!times.hasWeakFacts());
    ProgramState state;
    chooseObjective(state, 6);
    QVERIFY(!times.next(state));
    ReviewProblems sums([&] { return reviewCandidates(meetings, 1, FluencyTimes{}); }, random);
    sums.drillStarted();
    QVERIFY(sums.hasWeakFacts());
}

// Every fact has a layout code in every objective's range that poses it, so a review of any
// objective asks every fact the plan chooses (a fact without one would be passed over).
void TestProblemSource::everyFactHasAFormInEveryObjective()
{
    QStringList unposable;
    for (int objective = 1; objective <= int(kObjectives.size()); ++objective) {
        const ObjectiveRow &row = kObjectives[objective - 1];
        for (Operation op : operationsOfMode(7)) {
            for (const Fact &fact : allFacts(op)) {
                bool posed = false;
                for (int code = row.layoutCodeMin; code <= row.layoutCodeMax && !posed; ++code)
                    posed = pairForFact(fact, code).has_value();
                if (!posed)
                    unposable << QStringLiteral("%1: %2").arg(objective).arg(describe(fact));
            }
        }
    }
    QCOMPARE(unposable, QStringList{});
}

QTEST_APPLESS_MAIN(TestProblemSource)
#include "tst_problem_source.moc"
