// The fluency map of a pupil and of the class: every cell's state, the counts, when a cell
// last changed and the answers it lists.

#include "engine/fact_map.h"

#include <QtTest>

Q_DECLARE_METATYPE(FactState)

namespace {

const QDateTime kDay1(QDate(2026, 11, 2), QTime(9, 0));

// "r2" right at the first try in 2 s, "w" wrong at the first try, "h" wrong and helped;
// one meeting a day from kDay1 plus `firstDay`.
FactMeetings meetingsOf(Operation op, int a, int b, const QString &code, int firstDay = 0)
{
    FactMeetings f{Fact{op, a, b}, {}};
    int day = firstDay;
    for (const QString &m : code.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        FactMeeting meeting;
        meeting.when = kDay1.addDays(day++);
        meeting.rightFirstTry = m[0] == QLatin1Char('r');
        meeting.helped = m[0] == QLatin1Char('h');
        if (m.size() > 1)
            meeting.seconds = m.mid(1).toInt();
        f.meetings.append(meeting);
    }
    return f;
}

StateCounts counts(int never, int sure, int slow, int review)
{
    StateCounts c{};
    c[int(FactState::NeverSeen)] = never;
    c[int(FactState::Sure)] = sure;
    c[int(FactState::Slow)] = slow;
    c[int(FactState::Review)] = review;
    return c;
}

} // namespace

class TestFactMap : public QObject {
    Q_OBJECT

private slots:
    // A pupil's four maps: each cell in its table's place, its state, since when, the counts.
    void pupilMaps()
    {
        const QList<FactMeetings> facts = {
            meetingsOf(Operation::Addition, 3, 4, "r1 r2 r1"),                 // sicuro
            meetingsOf(Operation::Subtraction, 7, 5, "w r1 r2 r5"),           // lento from day 3
            meetingsOf(Operation::Multiplication, 7, 8, "r2 r2 w"),           // da ripassare
            meetingsOf(Operation::Division, 7, 8, "h r3 r3 r3 r3"),            // sicuro from day 3
            // Outside the tables: left out, counted nowhere.
            meetingsOf(Operation::Addition, 11, 4, "w"),
            meetingsOf(Operation::Multiplication, 0, 4, "w"),
        };
        const QList<PupilFactMap> maps = pupilFactMaps(facts, FluencyTimes{});
        QCOMPARE(maps.size(), 4);
        QCOMPARE(maps[0].operation, Operation::Addition);
        QCOMPARE(maps[1].operation, Operation::Subtraction);
        QCOMPARE(maps[2].operation, Operation::Multiplication);
        QCOMPARE(maps[3].operation, Operation::Division);
        QCOMPARE(maps[0].cells.size(), 121);
        QCOMPARE(maps[2].cells.size(), 100);
        QCOMPARE(maps[0].counts, counts(120, 1, 0, 0));
        QCOMPARE(maps[1].counts, counts(120, 0, 1, 0));
        QCOMPARE(maps[2].counts, counts(99, 0, 0, 1));
        QCOMPARE(maps[3].counts, counts(99, 1, 0, 0));

        const FactCell *sum = maps[0].cell(3, 4);
        QVERIFY(sum);
        QCOMPARE(sum->fact, (Fact{Operation::Addition, 3, 4}));
        QCOMPARE(sum->status.state, FactState::Sure);
        QCOMPARE(sum->status.since, kDay1);
        QCOMPARE(maps[0].cell(4, 3)->status.state, FactState::NeverSeen);
        QVERIFY(!maps[0].cell(4, 3)->status.since.isValid());

        const FactCell *difference = maps[1].cell(7, 5);
        QCOMPARE(difference->status.state, FactState::Slow);
        QCOMPARE(difference->status.since, kDay1.addDays(3));
        QCOMPARE(difference->status.meetings, 4);

        QCOMPARE(maps[2].cell(7, 8)->status.state, FactState::Review);
        QCOMPARE(maps[2].cell(7, 8)->status.since, kDay1.addDays(2));
        // Sure at the fourth meeting, when the wrong first one fell out of the window.
        QCOMPARE(maps[3].cell(7, 8)->status.state, FactState::Sure);
        QCOMPARE(maps[3].cell(7, 8)->status.since, kDay1.addDays(3));

        // Cells outside the table are none; the times table starts at 1.
        QVERIFY(!maps[2].cell(0, 4));
        QVERIFY(!maps[0].cell(11, 0));
        QVERIFY(maps[0].cell(0, 0));
        QVERIFY(maps[0].cell(10, 10));
    }

    // The latest answers, newest first, at most kCellAnswers of them.
    void lastAnswers()
    {
        const QList<PupilFactMap> maps = pupilFactMaps(
            {meetingsOf(Operation::Division, 6, 3, "w r9 h r2 r3 r1 r4")}, FluencyTimes{});
        const FactCell *cell = maps[3].cell(6, 3);
        QCOMPARE(cell->lastAnswers.size(), kCellAnswers);
        QCOMPARE(cell->lastAnswers.first().when, kDay1.addDays(6));
        QCOMPARE(cell->lastAnswers.first().seconds, std::optional<int>(4));
        QCOMPARE(cell->lastAnswers.last().when, kDay1.addDays(2));
        QVERIFY(cell->lastAnswers.last().helped);
        QCOMPARE(cell->status.meetings, 7);
    }

    // The fluency time changes the states: 3 s is slow for + at 3 s and fluent at 4 s.
    void fluencyTimeChangesStates()
    {
        const QList<FactMeetings> facts = {meetingsOf(Operation::Addition, 2, 2, "r3 r3"),
                                           meetingsOf(Operation::Multiplication, 2, 2, "r3 r3")};
        auto stateOf = [&](const FluencyTimes &t, int map) {
            return pupilFactMaps(facts, t)[map].cell(2, 2)->status.state;
        };
        QCOMPARE(stateOf(FluencyTimes{3, 4}, 0), FactState::Slow);
        QCOMPARE(stateOf(FluencyTimes{3, 4}, 2), FactState::Sure);
        QCOMPARE(stateOf(FluencyTimes{4, 4}, 0), FactState::Sure);
        QCOMPARE(stateOf(FluencyTimes{4, 3}, 2), FactState::Slow);
    }

    void classCellState_data()
    {
        QTest::addColumn<int>("never");
        QTest::addColumn<int>("sure");
        QTest::addColumn<int>("slow");
        QTest::addColumn<int>("review");
        QTest::addColumn<FactState>("state");
        QTest::newRow("nobody met it") << 30 << 0 << 0 << 0 << FactState::NeverSeen;
        QTest::newRow("one pupil sure") << 29 << 1 << 0 << 0 << FactState::Sure;
        QTest::newRow("most sure") << 0 << 20 << 6 << 4 << FactState::Sure;
        QTest::newRow("most slow") << 10 << 5 << 10 << 5 << FactState::Slow;
        QTest::newRow("tie sure and slow") << 0 << 5 << 5 << 1 << FactState::Slow;
        QTest::newRow("tie of three") << 0 << 4 << 4 << 4 << FactState::Review;
        QTest::newRow("most to review") << 0 << 1 << 2 << 3 << FactState::Review;
    }
    void classCellState()
    {
        QFETCH(int, never);
        QFETCH(int, sure);
        QFETCH(int, slow);
        QFETCH(int, review);
        QFETCH(FactState, state);
        QCOMPARE(::classCellState(counts(never, sure, slow, review)), state);
    }

    // The class: for each fact how many pupils are in each state, the class's state of the
    // cell, the latest change of any pupil.
    void classMaps()
    {
        const QList<QList<FactMeetings>> pupils = {
            {meetingsOf(Operation::Multiplication, 7, 8, "r1 r1"),
             meetingsOf(Operation::Addition, 5, 5, "w")},
            {meetingsOf(Operation::Multiplication, 7, 8, "r1", 4)},
            {meetingsOf(Operation::Multiplication, 7, 8, "r9 w", 1)},
            {},
        };
        const QList<ClassFactMap> maps = classFactMaps(pupils, FluencyTimes{});
        QCOMPARE(maps.size(), 4);
        QCOMPARE(maps[2].pupils, 4);
        const ClassFactCell *cell = maps[2].cell(7, 8);
        QCOMPARE(cell->sure(), 2);
        QCOMPARE(cell->pupils, counts(1, 2, 0, 1));
        QCOMPARE(cell->state, FactState::Sure);
        QCOMPARE(cell->since, kDay1.addDays(4));
        QCOMPARE(maps[2].cell(8, 7)->pupils, counts(4, 0, 0, 0));
        QCOMPARE(maps[2].counts, counts(99, 1, 0, 0));
        QCOMPARE(maps[0].cell(5, 5)->state, FactState::Review);
        QCOMPARE(maps[0].counts, counts(120, 0, 0, 1));
        QCOMPARE(maps[1].counts, counts(121, 0, 0, 0));
        // An empty class has every cell unseen.
        QCOMPARE(classFactMaps({}, FluencyTimes{})[3].counts, counts(100, 0, 0, 0));
    }

    void texts_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("text");
        QTest::newRow("+") << int(Operation::Addition) << 3 << 4 << "3 + 4";
        QTest::newRow("-") << int(Operation::Subtraction) << 7 << 5 << "12 - 5";
        QTest::newRow("x") << int(Operation::Multiplication) << 7 << 8 << "7 x 8";
        QTest::newRow(":") << int(Operation::Division) << 7 << 8 << "56 : 8";
        QTest::newRow("- zero") << int(Operation::Subtraction) << 0 << 0 << "0 - 0";
    }
    void texts()
    {
        QFETCH(int, operation);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, text);
        const Fact fact{Operation(operation), a, b};
        QCOMPARE(factText(fact), text);
        // The text read back as a problem is the same fact.
        QVERIFY(factOf(text + QStringLiteral(" = ?"), QString()) == fact);
    }

    void answerTexts()
    {
        const FactMeetings f = meetingsOf(Operation::Addition, 1, 1, "r2 w h4 r");
        QCOMPARE(meetingText(f.meetings[0]), "02/11/2026, esatta al primo tentativo, 2 s");
        QCOMPARE(meetingText(f.meetings[1]), "03/11/2026, sbagliata al primo tentativo");
        QCOMPARE(meetingText(f.meetings[2]),
                 "04/11/2026, sbagliata al primo tentativo, 4 s, con aiuto");
        QCOMPARE(meetingText(f.meetings[3]), "05/11/2026, esatta al primo tentativo");
    }
};

QTEST_GUILESS_MAIN(TestFactMap)
#include "tst_fact_map.moc"
