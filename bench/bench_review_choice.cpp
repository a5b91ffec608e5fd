// The review drill's choice of problems, timed with QBENCHMARK: from a pupil's meetings with the
// facts to the twenty problems of a drill (each fact's state, the plan, and for every problem
// the fact, a layout code that poses it and the drawn pair), as the exercise engine asks for
// them; and, before that, reading the pupil's meetings from a book of 10,000 drills, which the
// review screen does when the pupil has chosen the objective.
//
// A benchmark, not a test: it fails only when the book cannot be made or the plan poses nothing.

#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/program_state.h"
#include "core/random.h"
#include "engine/problem_source.h"
#include "record_store/sqlite_record_book.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kDrills = 10000;
constexpr int kPupils = 25;

// A pupil's meetings: every fact of the four operations met `each` times, a day apart, wrong,
// slow or sure by turns, so about a third of the facts are to review.
QList<FactMeetings> meetingsOfAPupil(int each)
{
    QList<FactMeetings> all;
    const QDateTime first(QDate(2025, 9, 15), QTime(8, 30));
    int n = 0;
    for (Operation op : operationsOfMode(7)) {
        for (const Fact &fact : allFacts(op)) {
            FactMeetings m{fact, {}};
            for (int k = 0; k < each; ++k, ++n) {
                FactMeeting meeting;
                meeting.when = first.addSecs(qint64(n) * 600);
                meeting.rightFirstTry = (n + k) % 7 != 0;
                meeting.seconds = 1 + (n % 6);
                m.meetings.append(meeting);
            }
            all.append(m);
        }
    }
    return all;
}

// The twenty problems a review drill poses, as the engine asks for them.
int chooseTwenty(const QList<FactMeetings> &meetings, int mode, Random &random)
{
    ProgramState state;
    chooseObjective(state, 6);
    state.operationMode = Integer(mode);
    ReviewProblems source([&] { return reviewCandidates(meetings, mode, FluencyTimes{}); },
                          random);
    source.drillStarted();
    int posed = 0;
    for (int i = 0; i < 20; ++i) {
        if (source.next(state))
            ++posed;
        source.firstTry(i % 3 != 0);
    }
    return posed;
}

// Ten thousand drills of a class of 25, every problem a times-table fact.
QList<DrillRecord> generatedBook()
{
    QList<DrillRecord> drills;
    const QDateTime first(QDate(2025, 9, 15), QTime(8, 30));
    for (int i = 0; i < kDrills; ++i) {
        DrillRecord r;
        r.pupilName = QStringLiteral("Alunno %1").arg(i % kPupils + 1, 2, 10, QLatin1Char('0'));
        r.started = first.addSecs(qint64(i) * 1800);
        r.ended = r.started.addSecs(400);
        r.operationMode = 4;
        r.objectiveText = QStringLiteral("CALCOLO DEL RISULTATO");
        r.levelNumber = 1;
        r.levelText = makeLevelText(1, 30);
        r.posed = 20;
        r.finished = true;
        for (int k = 1; k <= 20; ++k) {
            ProblemRecord p;
            p.position = k;
            const int j = i / kPupils;   // the pupil's own drill number
            const int a = 1 + (j + k) % 10, b = 1 + (j / 10 + 7 * k) % 10;
            p.shown = QStringLiteral("%1 x %2 = ?").arg(a).arg(b);
            p.expected = QString::number(a * b);
            if ((i + k) % 5 == 0)
                p.answers.append({QStringLiteral("0"), false});
            p.answers.append({p.expected, true});
            p.seconds = 1 + (i + k) % 7;
            r.problems.append(p);
        }
        drills.append(r);
    }
    return drills;
}

} // namespace

class BenchReviewChoice : public QObject {
    Q_OBJECT

private slots:
    // The program reads its time zone once (readTimeZoneOnce in runProgram): so does this.
    void initTestCase() { readTimeZoneOnce(); }

    void twentyProblems_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("each");
        QTest::newRow("times tables, 400 meetings") << 4 << 4;
        QTest::newRow("all four, 10,000 meetings") << 7 << 25;
    }
    void twentyProblems()
    {
        QFETCH(int, mode);
        QFETCH(int, each);
        const QList<FactMeetings> meetings = meetingsOfAPupil(each);
        FixedClock clock;
        Random random(clock, 42);
        int posed = 0;
        QBENCHMARK {
            posed = chooseTwenty(meetings, mode, random);
        }
        QCOMPARE(posed, 20);
    }

    void meetingsFromTheBook()
    {
        QTemporaryDir dir;
        SqliteRecordBook book(dir.filePath(QStringLiteral("bench-registro.sqlite")));
        QVERIFY2(book.addDrills(generatedBook()), qPrintable(book.lastError()));
        QList<FactMeetings> meetings;
        QBENCHMARK {
            meetings = book.factMeetingsOf(QStringLiteral("Alunno 07"));
        }
        QCOMPARE(meetings.size(), 100);
    }
};

QTEST_APPLESS_MAIN(BenchReviewChoice)
#include "bench_review_choice.moc"
