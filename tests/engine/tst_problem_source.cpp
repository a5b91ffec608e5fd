// Where a drill's problems come from: the pair generators of the normal drill, or a source
// the engine asks for each pair and layout code (the review drill's facts).

#include "engine/facts.h"
#include "engine/problem.h"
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

} // namespace

class TestProblemSource : public QObject {
    Q_OBJECT

private slots:
    void normalDrillDrawsAsBefore_data();
    void normalDrillDrawsAsBefore();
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

QTEST_APPLESS_MAIN(TestProblemSource)
#include "tst_problem_source.moc"
