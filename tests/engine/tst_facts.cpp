// The number facts under the problems, how well a pupil knows each one, and the choice of
// problems for a review drill.

#include "core/clock.h"
#include "core/random.h"
#include "engine/drill_record.h"
#include "engine/facts.h"

#include <QtTest>

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(FactState)

namespace {

// Every meeting date in these tests counts whole days from this instant, so an expected start of a
// state is written as kDay1.addDays(n) with n the index of the meeting in the code string.
const QDateTime kDay1(QDate(2026, 11, 2), QTime(9, 0));

// Gives a fact as "sign a,b", or "none" when it is absent, so the data rows can state a missing
// fact as plain text and a failed QCOMPARE prints both facts readably.
QString describe(const std::optional<Fact> &fact)
{
    if (!fact)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2,%3").arg(operationSign(fact->operation)).arg(fact->a).arg(fact->b);
}

// "r2" right at the first try in 2 s, "r" right with no time, "w" wrong at the first try,
// "h3" wrong at the first try and shown after help at 3 s; one meeting a day from kDay1.
QList<FactMeeting> meetings(const QString &code)
{
    QList<FactMeeting> list;
    int day = 0;
    for (const QString &m : code.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        FactMeeting meeting;
        meeting.when = kDay1.addDays(day++);
        meeting.rightFirstTry = m[0] == QLatin1Char('r');
        // An "h" sets helped and leaves rightFirstTry false, so a helped meeting always counts as
        // wrong at the first try as well.
        meeting.helped = m[0] == QLatin1Char('h');
        // Only a letter followed by digits sets seconds; a bare "r" leaves seconds unset, which
        // the "no time" row of state_data expects to read as Slow.
        if (m.size() > 1)
            meeting.seconds = m.mid(1).toInt();
        list.append(meeting);
    }
    return list;
}

// Builds one review candidate in a given state, begun on kDay1 plus `day`; meetings is 0 only for
// NeverSeen and 1 otherwise, so the count never contradicts the state.
ReviewPlan::Candidate candidate(Operation op, int a, int b, FactState state, int day)
{
    ReviewPlan::Candidate c;
    c.fact = Fact{op, a, b};
    c.status.state = state;
    c.status.since = kDay1.addDays(day);
    c.status.meetings = state == FactState::NeverSeen ? 0 : 1;
    return c;
}

// Makes one candidate per fact of allFacts(op), all in the same state and day; tests then
// overwrite entries by index, so those indices follow the order of allFacts.
QList<ReviewPlan::Candidate> table(Operation op, FactState state, int day)
{
    QList<ReviewPlan::Candidate> list;
    for (const Fact &f : allFacts(op))
        list.append(candidate(op, f.a, f.b, state, day));
    return list;
}

} // namespace

// The slots are only declared here and defined below; each slot ending in _data feeds the slot of
// the same name through QFETCH, once per row.
class TestFacts : public QObject {
    Q_OBJECT

private slots:
    void factOfShownProblem_data();
    void factOfShownProblem();
    void everyLayoutPosesTheFactItWasDrawnFor();
    void state_data();
    void state();
    void sinceTheStateBegan_data();
    void sinceTheStateBegan();
    void reviewOrder();
    void reviewAsksAgainAfterAWrongAnswer();
    void reviewNeverTwiceInARow_data();
    void reviewNeverTwiceInARow();
    void reviewIsRepeatableFromItsSeed();
    void nothingToReview();
};

// Each row gives the problem as shown with "?" for the hidden cell, the expected answer text, and
// the fact factOf must find. The rows show the fact's order: subtraction is kept as difference
// then subtrahend and division as quotient then divisor, so "12 - ? = 7" with answer 5 gives "-
// 7,5". An operand outside the tables (11, 12, a factor of 0 or 11), a result below zero, an
// inexact or by-zero division, a missing operation or an empty answer gives "none".
void TestFacts::factOfShownProblem_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("fact");

    QTest::newRow("result") << "3 + 4 = ?" << "7" << "+ 3,4";
    QTest::newRow("first term") << "? + 4 = 7" << "3" << "+ 3,4";
    // Addends keep the order in which they are written, so "4 + ?" with answer 3 gives "+ 4,3",
    // not "+ 3,4".
    QTest::newRow("right side, swapped") << "7 = 4 + ?" << "3" << "+ 4,3";
    QTest::newRow("zero and ten") << "0 + 10 = ?" << "10" << "+ 0,10";
    QTest::newRow("sum past 20") << "11 + 2 = ?" << "13" << "none";
    QTest::newRow("spec example") << "? + 12 = 19" << "7" << "none";
    QTest::newRow("sign, operation left") << "3 + 4 ? 8" << "<" << "+ 3,4";
    QTest::newRow("sign, operation right") << "8 ? 4 + 3" << ">" << "+ 4,3";
    QTest::newRow("difference") << "12 - 5 = ?" << "7" << "- 7,5";
    QTest::newRow("minuend") << "? - 5 = 7" << "12" << "- 7,5";
    QTest::newRow("subtrahend") << "12 - ? = 7" << "5" << "- 7,5";
    // The hidden sign does not change the fact: 12 - 7 leaves 5, so the difference is 5 and the
    // subtrahend 7.
    QTest::newRow("sign subtraction") << "12 - 7 ? 5" << "=" << "- 5,7";
    QTest::newRow("difference past 10") << "25 - 3 = ?" << "22" << "none";
    QTest::newRow("below zero") << "3 - 5 ? 0" << "<" << "none";
    QTest::newRow("product") << "7 x 8 = ?" << "56" << "x 7,8";
    QTest::newRow("sign product") << "7 x 8 ? 55" << ">" << "x 7,8";
    QTest::newRow("times zero") << "0 x 5 = ?" << "0" << "none";
    QTest::newRow("times eleven") << "11 x 5 = ?" << "55" << "none";
    QTest::newRow("quotient") << "56 : 8 = ?" << "7" << ": 7,8";
    QTest::newRow("dividend") << "7 = ? : 8" << "56" << ": 7,8";
    // With the divisor hidden and answer 7, the quotient is 8, so the fact is ": 8,7", the reverse
    // of the quotient row.
    QTest::newRow("divisor") << "56 : ? = 8" << "7" << ": 8,7";
    QTest::newRow("sign division") << "9 ? 56 : 8" << ">" << ": 7,8";
    QTest::newRow("inexact") << "57 : 8 ? 7" << ">" << "none";
    QTest::newRow("by zero") << "5 : 0 ? 5" << "<" << "none";
    QTest::newRow("no operation") << "? = 12" << "12" << "none";
    QTest::newRow("empty") << "" << "" << "none";
    // Without an answer the hidden addend cannot be filled in, so no fact can be read from the
    // problem.
    QTest::newRow("hidden not a number") << "? + 4 = 7" << "" << "none";
}

void TestFacts::factOfShownProblem()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QFETCH(QString, fact);
    QCOMPARE(describe(factOf(shown, expected)), fact);
}

// For every fact and every layout the pair drawn for it composes a problem of that fact, both
// from the problem and from its text as the record book keeps it, with no number below zero;
// only a result of 0 cannot be shown one less.
void TestFacts::everyLayoutPosesTheFactItWasDrawnFor()
{
    // Walks every operation, every fact in its table and every layout code 1 to 12.
    for (Operation op : {Operation::Addition, Operation::Subtraction, Operation::Multiplication,
                         Operation::Division}) {
        for (const Fact &fact : allFacts(op)) {
            for (int code = 1; code <= 12; ++code) {
                const QString where = QStringLiteral("%1 code %2").arg(describe(fact)).arg(code);
                // pairForFact gives the two numbers that layout needs to pose the fact, or
                // nothing.
                const auto pair = pairForFact(fact, code);
                // These layouts show the sum or the difference one less: below zero for 0.
                const bool impossible =
                    (op == Operation::Addition && fact.a + fact.b == 0 && (code == 8 || code == 12))
                    || (op == Operation::Subtraction && fact.a == 0 && (code == 9 || code == 12));
                // Checks both directions: a pair exists for each possible case and none exists for
                // the impossible ones.
                QVERIFY2(pair.has_value() != impossible, qPrintable(where));
                if (!pair)
                    continue;
                // Any pair that pairForFact hands out must be accepted by composeProblem for the
                // same operation and layout code.
                const auto problem = composeProblem(op, code, pair->a, pair->b);
                QVERIFY2(problem, qPrintable(where));
                // The fact is read back twice: once from the composed problem and once from its
                // text with "?" together with the expected answer.
                QCOMPARE(describe(factOf(*problem)), describe(fact));
                QCOMPARE(describe(factOf(problemAsShown(*problem), problem->expectedAnswer)),
                         describe(fact));
            }
        }
    }
    // Layout codes 0 and 13 lie outside 1 to 12 and get no pair.
    QVERIFY(!pairForFact(Fact{Operation::Addition, 1, 2}, 0));
    QVERIFY(!pairForFact(Fact{Operation::Addition, 1, 2}, 13));
}

// From the rows, only the last three meetings count: any wrong or helped answer among them gives
// Review, which wins over Slow; else any right answer untimed or at or above the time limit gives
// Slow; else Sure. For example, "w r1 r1 r1" is Sure because the wrong answer is the fourth from
// last. The default limits make + at 2 s quick and 3 s slow, - at 3 s slow, x at 3 s quick and x
// or : at 4 s slow.
void TestFacts::state_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("meetings");
    QTest::addColumn<FactState>("state");

    const auto add = Operation::Addition, mul = Operation::Multiplication;
    QTest::newRow("never met") << add << "" << FactState::NeverSeen;
    QTest::newRow("one quick") << add << "r1" << FactState::Sure;
    QTest::newRow("three quick") << add << "r0 r2 r1" << FactState::Sure;
    QTest::newRow("one wrong") << add << "w" << FactState::Review;
    QTest::newRow("wrong among quick") << add << "r1 w r1" << FactState::Review;
    QTest::newRow("wrong left the window") << add << "w r1 r1 r1" << FactState::Sure;
    QTest::newRow("wrong just in the window") << add << "r1 w r1 r1" << FactState::Review;
    QTest::newRow("one slow") << add << "r1 r5 r1" << FactState::Slow;
    QTest::newRow("slow left the window") << add << "r9 r1 r1 r1" << FactState::Sure;
    QTest::newRow("answer shown after help") << add << "r1 r1 h1" << FactState::Review;
    QTest::newRow("no time") << add << "r1 r" << FactState::Slow;
    QTest::newRow("wrong beats slow") << add << "r9 w" << FactState::Review;
    QTest::newRow("+ 2 s is quick") << add << "r2" << FactState::Sure;
    QTest::newRow("+ 3 s is slow") << add << "r3" << FactState::Slow;
    QTest::newRow("- 3 s is slow") << Operation::Subtraction << "r3" << FactState::Slow;
    QTest::newRow("x 3 s is quick") << mul << "r3" << FactState::Sure;
    QTest::newRow("x 4 s is slow") << mul << "r4" << FactState::Slow;
    QTest::newRow(": 4 s is slow") << Operation::Division << "r4" << FactState::Slow;
}

void TestFacts::state()
{
    QFETCH(Operation, op);
    QFETCH(QString, meetings);
    QFETCH(FactState, state);
    // The state from factState must match the state factStatus reports, checked on the next
    // statement.
    QCOMPARE(factStateName(factState(::meetings(meetings), op, FluencyTimes{})),
             factStateName(state));
    QCOMPARE(factStatus(::meetings(meetings), op, FluencyTimes{}).state, state);

    // A teacher's longer fluency time turns the slow answers quick; untimed ones stay slow.
    if (state == FactState::Slow && !meetings.contains(QRegularExpression(QStringLiteral("r( |$)")))) {
        // The regular expression skips rows with an untimed "r"; every timed answer in the rows is
        // at most 9 s, so a limit of 20 s turns each remaining Slow row, such as "r1 r5 r1", into
        // Sure.
        QCOMPARE(factState(::meetings(meetings), op, FluencyTimes{20, 20}), FactState::Sure);
    }
}

// sinceDay is the offset of the meeting at which the present state began, or -1 with no meetings.
// For "r9 r1 r1 r1 r9" the window is slow up to day 2, sure at day 3 once "r9" has left it, and
// slow again from day 4.
void TestFacts::sinceTheStateBegan_data()
{
    QTest::addColumn<QString>("meetings");
    QTest::addColumn<int>("sinceDay");

    QTest::newRow("never met") << "" << -1;
    QTest::newRow("sure from the start") << "r1 r1 r1" << 0;
    QTest::newRow("sure once the wrong one left") << "w r1 r1 r1" << 3;
    QTest::newRow("review from the wrong one") << "r1 r1 w r1" << 2;
    QTest::newRow("slow, then sure, then slow") << "r9 r1 r1 r1 r9" << 4;
}

void TestFacts::sinceTheStateBegan()
{
    QFETCH(QString, meetings);
    QFETCH(int, sinceDay);
    const auto list = ::meetings(meetings);
    const FactStatus status = factStatus(list, Operation::Addition, FluencyTimes{});
    // meetings counts every meeting, including those outside the three-meeting window.
    QCOMPARE(status.meetings, int(list.size()));
    if (sinceDay < 0) {
        // With no meetings both times stay invalid.
        QVERIFY(!status.since.isValid());
        QVERIFY(!status.lastMeeting.isValid());
        return;
    }
    QCOMPARE(status.since, kDay1.addDays(sinceDay));
    QCOMPARE(status.lastMeeting, list.last().when);
}

// The facts to review come oldest first, "da ripassare" before "lento" on the same day; every
// fifth problem is a sure fact.
void TestFacts::reviewOrder()
{
    // Starts from the whole times table as Sure on day 0, then swaps five facts for weak ones.
    const auto mul = Operation::Multiplication;
    QList<ReviewPlan::Candidate> facts = table(mul, FactState::Sure, 0);
    // Five weak facts, given out of order.
    const QList<ReviewPlan::Candidate> weak{
        candidate(mul, 7, 8, FactState::Slow, 5), candidate(mul, 6, 7, FactState::Review, 9),
        candidate(mul, 8, 9, FactState::Review, 5), candidate(mul, 9, 6, FactState::Slow, 1),
        candidate(mul, 4, 8, FactState::Review, 3)};
    // Replaces the matching entries rather than appending, so each fact appears once in the list.
    for (const auto &w : weak)
        for (auto &f : facts)
            if (f.fact == w.fact)
                f = w;
    FixedClock clock;
    // A FixedClock and a fixed seed make the draws repeat on every run.
    Random random(clock, 7);
    ReviewPlan plan(facts, random);
    QVERIFY(!plan.isEmpty());
    // Slow and Review facts are counted as weak; the Sure fillers are not.
    QCOMPARE(plan.weakCount(), 5);

    QStringList posed;
    for (int i = 1; i <= 20; ++i) {
        const auto fact = plan.next();
        QVERIFY(fact);
        plan.answered(*fact, true);
        const bool isWeak = std::any_of(weak.begin(), weak.end(),
                                        [&](const auto &w) { return w.fact == *fact; });
        // Problem i is a sure fact exactly when i is a multiple of kSureEvery, and weak at every
        // other position.
        QVERIFY2(isWeak == (i % ReviewPlan::kSureEvery != 0), qPrintable(QString::number(i)));
        if (isWeak)
            posed << describe(fact);
    }
    // Oldest since first, Review before Slow on the same day: 9,6 (day 1), 4,8 (day 3), 8,9
    // (Review, day 5), 7,8 (Slow, day 5), 6,7 (day 9).
    QCOMPARE(posed.mid(0, 5), (QStringList{"x 9,6", "x 4,8", "x 8,9", "x 7,8", "x 6,7"}));
    // Then round again, in the same order.
    QCOMPARE(posed.mid(5, 5), posed.mid(0, 5));
}

void TestFacts::reviewAsksAgainAfterAWrongAnswer()
{
    const auto add = Operation::Addition;
    QList<ReviewPlan::Candidate> facts;
    // Eleven Review facts 3 + b, each since day b, so the oldest-first order starts with 3,0 and
    // then 3,1.
    for (int b = 0; b <= 10; ++b)
        facts.append(candidate(add, 3, b, FactState::Review, b));
    FixedClock clock;
    Random random(clock, 3);
    ReviewPlan plan(facts, random);

    QList<Fact> posed;
    for (int i = 1; i <= 12; ++i) {
        const auto fact = plan.next();
        QVERIFY(fact);
        posed.append(*fact);
        // The second problem is answered wrongly at the first try.
        plan.answered(*fact, i != 2);
    }
    const Fact missed = posed[1];
    // back is the 1-based position where the missed fact returns: problem 2, then kRetryAfter
    // other problems, then the retry. With kRetryAfter 3, back is 6 and posed[5] must be the
    // missed fact; the loop poses 12 problems, so back must not pass 12.
    const int back = 2 + ReviewPlan::kRetryAfter + 1;
    QCOMPARE(describe(posed[back - 1]), describe(missed));
    // The missed fact must not come back before its turn.
    for (int i = 2; i < back - 1; ++i)
        QVERIFY(posed[i] != missed);
}

// Each row sets how many facts are weak, whether the rest are Sure or NeverSeen, and whether every
// answer is wrong; one or two weak facts are the cases where a repeat is hardest to avoid.
void TestFacts::reviewNeverTwiceInARow_data()
{
    QTest::addColumn<int>("weakFacts");
    QTest::addColumn<bool>("sureFacts");
    QTest::addColumn<bool>("wrongAlways");

    QTest::newRow("one weak fact among unseen") << 1 << false << false;
    QTest::newRow("one weak fact among sure") << 1 << true << false;
    QTest::newRow("two weak facts, always wrong") << 2 << false << true;
    QTest::newRow("many weak, always wrong") << 40 << true << true;
}

void TestFacts::reviewNeverTwiceInARow()
{
    QFETCH(int, weakFacts);
    QFETCH(bool, sureFacts);
    QFETCH(bool, wrongAlways);
    const auto sub = Operation::Subtraction;
    QList<ReviewPlan::Candidate> facts =
        table(sub, sureFacts ? FactState::Sure : FactState::NeverSeen, 0);
    // Every third subtraction fact, from index 0, is made Slow; for 40 weak facts the last index
    // is 117, which must stay inside allFacts(Subtraction).
    for (int i = 0; i < weakFacts; ++i)
        facts[i * 3].status.state = FactState::Slow;
    FixedClock clock;
    Random random(clock, 11);
    ReviewPlan plan(facts, random);
    // NeverSeen and Sure entries are not counted as weak, whichever the row uses as filler.
    QCOMPARE(plan.weakCount(), weakFacts);

    std::optional<Fact> previous;
    int weakPosed = 0;
    for (int i = 1; i <= 20; ++i) {
        const auto fact = plan.next();
        QVERIFY(fact);
        // previous is empty before the first problem, so the first problem always passes this
        // check.
        QVERIFY2(fact != previous, qPrintable(QStringLiteral("problem %1: %2 again")
                                                  .arg(i).arg(describe(fact))));
        for (int w = 0; w < weakFacts; ++w)
            weakPosed += facts[w * 3].fact == *fact;
        plan.answered(*fact, !wrongAlways);
        previous = fact;
    }
    // Mostly the facts to review, whatever else fills the gaps.
    QVERIFY2(weakPosed >= 10, qPrintable(QString::number(weakPosed)));
}

void TestFacts::reviewIsRepeatableFromItsSeed()
{
    const auto div = Operation::Division;
    // The whole division table as Sure, with entries 5 and 17 made weak, one to review and one
    // slow.
    QList<ReviewPlan::Candidate> facts = table(div, FactState::Sure, 0);
    facts[5].status.state = FactState::Review;
    facts[17].status.state = FactState::Slow;
    // Each run builds its own clock, Random and plan, so two runs share only the seed; answers 0,
    // 3, 6 and so on are wrong, which brings retries into the sequence.
    auto run = [&](std::uint64_t seed) {
        FixedClock clock;
        Random random(clock, seed);
        ReviewPlan plan(facts, random);
        QStringList posed;
        for (int i = 0; i < 20; ++i) {
            const auto fact = plan.next();
            posed << describe(fact);
            if (fact)
                plan.answered(*fact, i % 3 != 0);
        }
        return posed;
    };
    QCOMPARE(run(5), run(5));
    // Seeds 5 and 6 must give different sequences over these 20 problems.
    QVERIFY(run(5) != run(6));
}

// Only Sure and NeverSeen entries: with no weak fact the plan is empty and next gives nothing, so
// Sure facts are never posed alone.
void TestFacts::nothingToReview()
{
    FixedClock clock;
    Random random(clock, 1);
    QList<ReviewPlan::Candidate> facts = table(Operation::Addition, FactState::Sure, 0);
    facts[3].status.state = FactState::NeverSeen;
    ReviewPlan plan(facts, random);
    QVERIFY(plan.isEmpty());
    QVERIFY(!plan.next());

    // An empty candidate list behaves the same.
    ReviewPlan none({}, random);
    QVERIFY(none.isEmpty());
    QVERIFY(!none.next());
}

// No application object is created for this test.
QTEST_APPLESS_MAIN(TestFacts)
#include "tst_facts.moc"
