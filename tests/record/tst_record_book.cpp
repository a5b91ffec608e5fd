// The record book on a temporary file: what a played drill leaves in it, the name typed
// afterwards, unfinished drills, the first book's schema brought up to date, and the faults
// around the file (read-only folder, a folder in its place, a damaged file, another copy of
// the program holding the lock, a full disk).

#include "record_store/sqlite_record_book.h"
#include "support_played_drill.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace {

DrillRecord playedDrill(int problems, const QString &pupil, int mode = 1, std::uint64_t seed = 5)
{
    Drill d(seed);
    CollectingRecorder recorder;
    d.engine.addObserver(&recorder);
    d.choose(3, 2, mode);
    d.state.pupilName = pupil;
    d.engine.startDrill();
    d.engine.nextProblem();
    if (!playProblems(d, problems))
        return {};
    d.engine.leaveDrill();
    return recorder.closed.value(0);
}

// The tables of the first book, as an older program made them.
const char *const kVersion1Tables[] = {
    "CREATE TABLE drills (id INTEGER PRIMARY KEY, started TEXT NOT NULL,"
    " ended TEXT, operation_mode INTEGER NOT NULL, objective TEXT NOT NULL,"
    " level_number INTEGER NOT NULL, level_text TEXT NOT NULL,"
    " posed INTEGER NOT NULL, right_answers INTEGER NOT NULL,"
    " wrong_answers INTEGER NOT NULL, helps INTEGER NOT NULL,"
    " interventions INTEGER NOT NULL, total_seconds INTEGER NOT NULL,"
    " grade_number INTEGER, grade_text TEXT NOT NULL,"
    " pupil TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE problems (drill_id INTEGER NOT NULL,"
    " position INTEGER NOT NULL, shown TEXT NOT NULL,"
    " expected TEXT NOT NULL, helped INTEGER NOT NULL,"
    " intervention INTEGER NOT NULL, seconds INTEGER,"
    " PRIMARY KEY (drill_id, position))",
    "CREATE TABLE answers (drill_id INTEGER NOT NULL,"
    " position INTEGER NOT NULL, attempt INTEGER NOT NULL,"
    " typed TEXT NOT NULL, right INTEGER NOT NULL,"
    " PRIMARY KEY (drill_id, position, attempt))",
};

// Raw access to a book file, as a second copy of the program or an older one would have.
class RawConnection {
public:
    explicit RawConnection(const QString &path)
        : name_(QStringLiteral("raw-%1").arg(++counter_))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawConnection()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    QVariant value(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    QString name_;
    static inline int counter_ = 0;
};

void compareDrills(const DrillRecord &stored, const DrillRecord &played)
{
    QCOMPARE(stored.started, played.started);
    QCOMPARE(stored.ended, played.ended);
    QCOMPARE(stored.operationMode, played.operationMode);
    QCOMPARE(stored.objectiveText, played.objectiveText);
    QCOMPARE(stored.levelNumber, played.levelNumber);
    QCOMPARE(stored.levelText, played.levelText);
    QCOMPARE(stored.posed, played.posed);
    QCOMPARE(stored.right, played.right);
    QCOMPARE(stored.wrong, played.wrong);
    QCOMPARE(stored.helps, played.helps);
    QCOMPARE(stored.interventions, played.interventions);
    QCOMPARE(stored.totalSeconds, played.totalSeconds);
    QCOMPARE(stored.gradeNumber, played.gradeNumber);
    QCOMPARE(stored.gradeText, played.gradeText);
    QCOMPARE(stored.pupilName, played.pupilName);
    QCOMPARE(stored.finished, played.finished);
    QCOMPARE(stored.problems.size(), played.problems.size());
    for (qsizetype i = 0; i < played.problems.size(); ++i) {
        const ProblemRecord &s = stored.problems[i], &p = played.problems[i];
        QCOMPARE(s.position, p.position);
        QCOMPARE(s.shown, p.shown);
        QCOMPARE(s.expected, p.expected);
        QCOMPARE(s.helped, p.helped);
        QCOMPARE(s.intervention, p.intervention);
        QCOMPARE(s.seconds, p.seconds);
        QCOMPARE(s.answers.size(), p.answers.size());
        for (qsizetype j = 0; j < p.answers.size(); ++j) {
            QCOMPARE(s.answers[j].text, p.answers[j].text);
            QCOMPARE(s.answers[j].right, p.answers[j].right);
        }
    }
}

// A small file system of its own, for the faults only a real one shows; root only.
class TinyMount {
public:
    TinyMount(const QString &where, const QByteArray &options)
        : where_(QFile::encodeName(where))
    {
        mounted_ = geteuid() == 0
                   && ::mount("tmpfs", where_.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TinyMount()
    {
        if (mounted_)
            ::umount2(where_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", where_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray where_;
    bool mounted_ = false;
};

const QString kBookName = QStringLiteral("OPERAZIONI-registro.sqlite");

// A good book of two drills, closed, whose bytes after its first page (4 KiB: the header and
// the list of tables, so it still opens) are made random, as a failing medium leaves it.
QByteArray damagePastFirstPage(const QString &path)
{
    {
        SqliteRecordBook good(path);
        if (!good.addDrill(playedDrill(20, QStringLiteral("Anna")))
            || !good.addDrill(playedDrill(20, QStringLiteral("Bruno"))))
            return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() <= 4096 || !file.seek(4096))
        return {};
    QByteArray noise(int(file.size() - 4096), '\0');
    QRandomGenerator random(2026);
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    file.write(noise);
    file.close();
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The books set aside in `dir`.
QStringList setAside(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("*-rovinato-*")}, QDir::Files, QDir::Name);
}

} // namespace

class TestRecordBook : public QObject {
    Q_OBJECT

private slots:
    void fileName()
    {
        QCOMPARE(RecordBook::fileNameFor(QStringLiteral("OPERAZIONI")), kBookName);
    }

    // A drill played through the engine comes back from the file as it was handed in:
    // counters, times, every problem and every typed answer with its verdict.
    void playedDrillRoundTrip()
    {
        QTemporaryDir dir;
        SqliteRecordBook book(dir.filePath(kBookName));
        DrillRecord played = playedDrill(20, QStringLiteral("Nicolò"));
        QVERIFY(played.finished);
        played.gradeNumber = 5;
        played.gradeText = QStringLiteral("SUFFICIENTE (!)");
        const auto id = book.addDrill(played);
        QVERIFY2(id, qPrintable(book.lastError()));
        const auto stored = book.drill(*id);
        QVERIFY(stored);
        compareDrills(*stored, played);
        QCOMPARE(book.schemaVersion(), RecordBook::kSchemaVersion);

        // A second program reading the file sees the drill too: it is committed, WAL or not.
        RawConnection other(dir.filePath(kBookName));
        // By problem k % 4: one answer, two, one, three; five problems of each.
        QCOMPARE(other.value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 35);
        QCOMPARE(other.value(QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
    }

    // The unfinished drill is kept as such, with the problem left unanswered.
    void unfinishedDrill()
    {
        QTemporaryDir dir;
        SqliteRecordBook book(dir.filePath(kBookName));
        const DrillRecord left = playedDrill(7, QString());
        QVERIFY(!left.finished);
        const auto id = book.addDrill(left);
        QVERIFY(id);
        const auto stored = book.drill(*id);
        QVERIFY(stored);
        compareDrills(*stored, left);
        const QList<DrillSummary> drills = book.drillsOf(QString());
        QCOMPARE(drills.size(), 1);
        QVERIFY(!drills.first().finished);
        QCOMPARE(drills.first().posed, 7);
    }

    // The name typed on the report after the drill was written goes to that drill only.
    void nameTypedAfterwards()
    {
        QTemporaryDir dir;
        SqliteRecordBook book(dir.filePath(kBookName));
        const auto first = book.addDrill(playedDrill(20, QString()));
        const auto second = book.addDrill(playedDrill(20, QString()));
        QVERIFY(first && second);
        QVERIFY(book.setPupilName(*second, QStringLiteral("Anna; \"la\" Bianchi")));
        QCOMPARE(book.drill(*second)->pupilName, QStringLiteral("Anna; \"la\" Bianchi"));
        QCOMPARE(book.drill(*first)->pupilName, QString());
        QCOMPARE(book.drillsOf(QString()).size(), 1);
        QVERIFY(!book.setPupilName(*second + 100, QStringLiteral("Nessuno")));
    }

    // The pupils with their number of drills and the grade of their newest drill of each
    // operation; drills newest first; removing one pupil takes their problems and answers too.
    void pupilsDrillsAndRemoval()
    {
        QTemporaryDir dir;
        SqliteRecordBook book(dir.filePath(kBookName));
        auto add = [&](const QString &pupil, int mode, QDateTime started, const QString &grade) {
            DrillRecord r = playedDrill(2, pupil, mode);
            r.finished = true;
            r.started = started;
            r.gradeText = grade;
            return book.addDrill(r);
        };
        const QDate day(2026, 4, 1);
        QVERIFY(add("Anna", 1, QDateTime(day, QTime(9, 0)), "BUONO"));
        QVERIFY(add("Anna", 1, QDateTime(day.addDays(2), QTime(9, 0)), "OTTIMO"));
        QVERIFY(add("Anna", 5, QDateTime(day.addDays(1), QTime(9, 0)), "DISTINTO"));
        QVERIFY(add("Anna", 1, QDateTime(day.addDays(1), QTime(9, 0)), "SUFFICIENTE"));
        // Left before its end, the newest drill of all: not Anna's last grade.
        DrillRecord left = playedDrill(2, QStringLiteral("Anna"), 1);
        QVERIFY(!left.finished);
        left.started = QDateTime(day.addDays(3), QTime(9, 0));
        left.gradeText = QStringLiteral("Non classificato");
        QVERIFY(book.addDrill(left));
        QVERIFY(add("Bruno", 2, QDateTime(day, QTime(10, 0)), "BUONO"));
        QVERIFY(add("", 4, QDateTime(day, QTime(11, 0)), "Non classificato"));

        const QList<PupilSummary> pupils = book.pupils();
        QCOMPARE(pupils.size(), 3);
        QCOMPARE(pupils[0].name, QString());
        QCOMPARE(pupils[1].name, QStringLiteral("Anna"));
        QCOMPARE(pupils[1].drills, 5);
        QCOMPARE(pupils[1].lastGrades.size(), 2);
        QCOMPARE(pupils[1].lastGrades[0].operationMode, 1);
        QCOMPARE(pupils[1].lastGrades[0].gradeText, QStringLiteral("OTTIMO"));
        QCOMPARE(pupils[1].lastGrades[1].gradeText, QStringLiteral("DISTINTO"));
        QCOMPARE(pupils[2].drills, 1);
        // Who to ask "Chi sei?": the names only, by their newest drill, finished or not.
        QCOMPARE(book.pupilsNewestFirst(), (QStringList{"Anna", "Bruno"}));

        const QList<DrillSummary> anna = book.drillsOf(QStringLiteral("Anna"));
        QCOMPARE(anna.size(), 5);
        for (qsizetype i = 1; i < anna.size(); ++i)
            QVERIFY(anna[i - 1].started >= anna[i].started);
        QVERIFY(!anna.first().finished);
        QCOMPARE(anna[1].gradeText, QStringLiteral("OTTIMO"));
        QCOMPARE(book.allDrills().size(), 7);

        QCOMPARE(book.removePupil(QStringLiteral("Anna")), std::optional<int>(5));
        QCOMPARE(book.pupils().size(), 2);
        RawConnection raw(dir.filePath(kBookName));
        QCOMPARE(raw.value("SELECT count(*) FROM problems").toInt(), 4);
        QCOMPARE(raw.value("SELECT count(*) FROM answers WHERE drill_id NOT IN "
                           "(SELECT id FROM drills)").toInt(), 0);
    }

    // A newer drill puts its pupil first; two drills begun in the same second are told apart
    // by the order they were written.
    void pupilsNewestFirst()
    {
        QTemporaryDir dir;
        SqliteRecordBook book(dir.filePath(kBookName));
        auto add = [&](const QString &pupil, const QDateTime &started) {
            DrillRecord r = playedDrill(1, pupil);
            r.started = started;
            return book.addDrill(r).has_value();
        };
        const QDateTime morning(QDate(2026, 4, 1), QTime(9, 0));
        QVERIFY(book.pupilsNewestFirst().isEmpty());
        QVERIFY(add("Anna", morning));
        QVERIFY(add("Bruno", morning.addSecs(60)));
        QVERIFY(add("", morning.addDays(1)));
        QCOMPARE(book.pupilsNewestFirst(), (QStringList{"Bruno", "Anna"}));
        QVERIFY(add("Anna", morning.addSecs(120)));
        QCOMPARE(book.pupilsNewestFirst(), (QStringList{"Anna", "Bruno"}));
        QVERIFY(add("Carla", morning.addSecs(120)));
        QCOMPARE(book.pupilsNewestFirst(), (QStringList{"Carla", "Anna", "Bruno"}));
    }

    // A book written by the first version of the program: its drills stay, all finished (it
    // kept no others), and new drills, unfinished ones included, go in beside them.
    void migrationFromFirstVersion()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        {
            RawConnection v1(path);
            for (const char *sql : kVersion1Tables)
                QVERIFY(v1.exec(QString::fromLatin1(sql)));
            QVERIFY(v1.exec("INSERT INTO drills VALUES (7, '2025-10-02T09:15:00',"
                            " '2025-10-02T09:21:40', 5, 'Calcolo del risultato', 1,"
                            " 'NUMERO MASSIMO da  1 a 30', 20, 17, 4, 1, 0, 400, 8, 'DISTINTO',"
                            " 'Carla')"));
            QVERIFY(v1.exec("INSERT INTO problems VALUES (7, 1, '12 : 4 = ?', '3', 0, 0, 6)"));
            QVERIFY(v1.exec("INSERT INTO answers VALUES (7, 1, 1, '3', 1)"));
            QVERIFY(v1.exec("PRAGMA user_version = 1"));
        }
        SqliteRecordBook book(path);
        QVERIFY2(book.open(), qPrintable(book.lastError()));
        QCOMPARE(book.schemaVersion(), RecordBook::kSchemaVersion);
        const auto old = book.drill(7);
        QVERIFY(old);
        QVERIFY(old->finished);
        QCOMPARE(old->pupilName, QStringLiteral("Carla"));
        QCOMPARE(old->gradeNumber, std::optional<int>(8));
        QCOMPARE(old->problems.size(), 1);
        QCOMPARE(old->problems.first().answers.size(), 1);
        QVERIFY(old->problems.first().answers.first().right);

        DrillRecord left = playedDrill(3, QStringLiteral("Carla"));
        left.started = QDateTime(QDate(2026, 1, 10), QTime(9, 0));
        QVERIFY(book.addDrill(left));
        const QList<DrillSummary> carla = book.drillsOf(QStringLiteral("Carla"));
        QCOMPARE(carla.size(), 2);
        QVERIFY(!carla.first().finished);
        QVERIFY(carla.last().finished);

        // Opened again, nothing is migrated twice.
        book.close();
        SqliteRecordBook again(path);
        QCOMPARE(again.schemaVersion(), RecordBook::kSchemaVersion);
        QCOMPARE(again.allDrills().size(), 2);
    }

    // A book of the previous version, with problems of every form, gets the number fact of
    // each problem in columns of its own, read from the problem as it was kept; new drills
    // write theirs; and a pupil's meetings with each fact come back oldest first, decided by
    // the first try.
    void factsOfEveryProblem()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        struct Row {
            const char *shown, *expected, *fact;   // fact: "op,a,b" or "" for none
            int seconds;
            bool rightFirst, helped;
        };
        // Drill 1 on 2 October, drill 2 on 3 October, both Carla's.
        const Row rows[] = {
            {"3 + 4 = ?", "7", "+,3,4", 2, true, false},
            {"? - 5 = 7", "12", "-,7,5", 5, true, false},
            {"7 x 8 ? 55", ">", "x,7,8", 3, false, true},
            {"9 ? 56 : 8", ">", ":,7,8", 1, true, false},
            {"? + 12 = 19", "7", "", 4, true, false},
            {"56 : ? = 8", "7", ":,8,7", 2, true, false},
            {"3 + ? = 7", "4", "+,3,4", 1, false, false},
        };
        {
            RawConnection v2(path);
            for (const char *sql :
                 {kVersion1Tables[0], kVersion1Tables[1], kVersion1Tables[2],
                  "ALTER TABLE drills ADD COLUMN finished INTEGER NOT NULL DEFAULT 1",
                  "CREATE INDEX drills_by_pupil ON drills (pupil, started)",
                  "INSERT INTO drills VALUES (1, '2025-10-02T09:15:00', '2025-10-02T09:21:40',"
                  " 7, 'Calcolo del risultato', 1, 'NUMERO MASSIMO da  1 a 30', 4, 3, 1, 1, 0,"
                  " 60, 8, 'DISTINTO', 'Carla', 1)",
                  "INSERT INTO drills VALUES (2, '2025-10-03T09:15:00', '2025-10-03T09:21:40',"
                  " 7, 'Calcolo del risultato', 1, 'NUMERO MASSIMO da  1 a 30', 3, 2, 1, 0, 0,"
                  " 60, NULL, '', 'Carla', 0)",
                  // A problem posed and never answered: no meeting.
                  "INSERT INTO problems VALUES (2, 9, '2 + 2 = ?', '4', 0, 0, NULL)",
                  "PRAGMA user_version = 2"})
                QVERIFY(v2.exec(QString::fromLatin1(sql)));
            int position = 0;
            for (const Row &r : rows) {
                const int drill = position < 4 ? 1 : 2;
                ++position;
                QVERIFY(v2.exec(QStringLiteral("INSERT INTO problems VALUES (%1, %2, '%3', '%4', %5, 0, %6)")
                                    .arg(drill).arg(position).arg(r.shown, r.expected)
                                    .arg(r.helped ? 1 : 0).arg(r.seconds)));
                QVERIFY(v2.exec(QStringLiteral("INSERT INTO answers VALUES (%1, %2, 1, 'x', %3)")
                                    .arg(drill).arg(position).arg(r.rightFirst ? 1 : 0)));
            }
        }
        SqliteRecordBook book(path);
        QCOMPARE(book.schemaVersion(), RecordBook::kSchemaVersion);
        {
            RawConnection after(path);
            int position = 0;
            for (const Row &r : rows) {
                ++position;
                const QString fact =
                    after.value(QStringLiteral("SELECT coalesce(fact_operation || ',' || fact_a || ',' || fact_b, '')"
                                               " FROM problems WHERE position = %1").arg(position))
                        .toString();
                QCOMPARE(fact, QString::fromLatin1(r.fact));
            }
            QVERIFY(after.value(QStringLiteral("SELECT fact_operation FROM problems WHERE position = 9")) == QStringLiteral("+"));
        }

        // By fact, in the order first met; each meeting as the first try went.
        QList<FactMeetings> met = book.factMeetingsOf(QStringLiteral("Carla"));
        QStringList seen;
        for (const FactMeetings &f : met) {
            QStringList tries;
            for (const FactMeeting &m : f.meetings)
                tries << QStringLiteral("%1%2%3@%4").arg(m.rightFirstTry ? "r" : "w")
                             .arg(m.seconds.value_or(-1)).arg(m.helped ? "h" : "")
                             .arg(m.when.date().day());
            seen << QStringLiteral("%1 %2,%3: %4").arg(operationSign(f.fact.operation))
                        .arg(f.fact.a).arg(f.fact.b).arg(tries.join(' '));
        }
        QCOMPARE(seen, (QStringList{"+ 3,4: r2@2 w1@3", "- 7,5: r5@2", "x 7,8: w3h@2",
                                    ": 7,8: r1@2", ": 8,7: r2@3"}));
        QVERIFY(book.factMeetingsOf(QStringLiteral("Nessuno")).isEmpty());

        // A drill written now carries its facts.
        // (Multiplications of the second level: products 30 to 60, mostly of the times table.)
        DrillRecord played = playedDrill(10, QStringLiteral("Dario"), 4);
        QVERIFY(book.addDrill(played));
        int withFact = 0;
        for (const ProblemRecord &p : played.problems)
            withFact += factOf(p.shown, p.expected).has_value();
        QVERIFY(withFact > 0);
        int meetings = 0;
        for (const FactMeetings &f : book.factMeetingsOf(QStringLiteral("Dario")))
            meetings += int(f.meetings.size());
        QCOMPARE(meetings, withFact);
        RawConnection raw(path);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM problems p JOIN drills d ON d.id = p.drill_id"
                                          " WHERE d.pupil = 'Dario' AND fact_operation IS NOT NULL")).toInt(),
                 withFact);
    }

    // The whole class's facts in one reading: each pupil as their own reading gives them,
    // pupils by name, the drills without a name under "", pupils without facts left out.
    void classFactsInOneReading()
    {
        QTemporaryDir dir;
        SqliteRecordBook book(dir.filePath(kBookName));
        const QDateTime day(QDate(2026, 3, 2), QTime(9, 0));
        // Drills of three pupils written in turn, newest of each written first for Bea.
        auto drill = [&](const QString &pupil, int days, const QStringList &shown,
                         const QList<bool> &right) {
            DrillRecord r;
            r.pupilName = pupil;
            r.operationMode = 7;
            r.started = day.addDays(days);
            r.ended = r.started.addSecs(60);
            r.objectiveText = QStringLiteral("Calcolo del risultato");
            r.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30");
            r.posed = int(shown.size());
            for (int k = 0; k < shown.size(); ++k) {
                ProblemRecord p;
                p.position = k + 1;
                p.shown = shown[k].section(QLatin1Char('|'), 0, 0);
                p.expected = shown[k].section(QLatin1Char('|'), 1, 1);
                p.answers = {{p.expected, right[k]}};
                p.seconds = k + 1;
                r.problems.append(p);
            }
            return r;
        };
        QVERIFY(book.addDrill(drill("Bea", 5, {"7 x ? = 56|8", "? - 5 = 7|12"}, {true, false})));
        QVERIFY(book.addDrill(drill("Aldo", 1, {"3 + 4 = ?|7", "25 + 30 = ?|55"}, {false, true})));
        QVERIFY(book.addDrill(drill("Bea", 2, {"7 x 8 = ?|56", "56 : 8 = ?|7"}, {true, true})));
        QVERIFY(book.addDrill(drill("", 3, {"4 + 3 = ?|7"}, {true})));
        QVERIFY(book.addDrill(drill("Aldo", 4, {"3 + 4 ? 8|<"}, {true})));
        QVERIFY(book.addDrill(drill("Carlo", 1, {"30 x 2 = ?|60"}, {true})));

        auto text = [](const QList<FactMeetings> &facts) {
            QStringList lines;
            for (const FactMeetings &f : facts) {
                QStringList tries;
                for (const FactMeeting &m : f.meetings)
                    tries << QStringLiteral("%1%2@%3").arg(m.rightFirstTry ? "r" : "w")
                                 .arg(m.seconds.value_or(-1)).arg(m.when.date().day());
                lines << QStringLiteral("%1 %2,%3: %4").arg(operationSign(f.fact.operation))
                             .arg(f.fact.a).arg(f.fact.b).arg(tries.join(' '));
            }
            return lines;
        };
        const QList<PupilFactMeetings> all = book.factMeetingsOfClass();
        QVERIFY2(book.lastError().isEmpty(), qPrintable(book.lastError()));
        QStringList names;
        for (const PupilFactMeetings &p : all)
            names << p.pupil;
        QCOMPARE(names, (QStringList{"", "Aldo", "Bea"}));
        QCOMPARE(text(all[0].facts), QStringList{"+ 4,3: r1@5"});
        QCOMPARE(text(all[1].facts), QStringList{"+ 3,4: w1@3 r1@6"});
        QCOMPARE(text(all[2].facts), (QStringList{"x 7,8: r1@4 r1@7", ": 7,8: r2@4", "- 7,5: w2@7"}));
        for (const PupilFactMeetings &p : all)
            QCOMPARE(text(book.factMeetingsOf(p.pupil)), text(p.facts));

        // An empty book: no pupils, no error.
        QTemporaryDir emptyDir;
        SqliteRecordBook empty(emptyDir.filePath(kBookName));
        QVERIFY(empty.factMeetingsOfClass().isEmpty());
        QVERIFY(empty.lastError().isEmpty());
    }

    // A book from a newer program is left alone rather than written in a shape it cannot read.
    void newerBookLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        {
            RawConnection newer(path);
            QVERIFY(newer.exec("CREATE TABLE drills (id INTEGER PRIMARY KEY)"));
            QVERIFY(newer.exec("PRAGMA user_version = 9"));
        }
        SqliteRecordBook book(path);
        QVERIFY(!book.addDrill(playedDrill(1, QString())));
        QVERIFY2(book.lastError().contains(QStringLiteral("più recente")),
                 qPrintable(book.lastError()));
        RawConnection after(path);
        QCOMPARE(after.value("PRAGMA user_version").toInt(), 9);
    }

    // The faults around the file. Each gives one Italian message naming the cause and keeps
    // the program going; nothing throws, nothing blocks for longer than the busy wait.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("start");
        QTest::newRow("a folder with its name")
            << "folder" << "c'è una cartella" << "Non riesco ad aprire ";
        QTest::newRow("read-only folder")
            << "read-only" << "nella cartella non si può scrivere" << "Non riesco ad aprire ";
        QTest::newRow("read-only file")
            << "read-only file" << "il file è di sola lettura" << "Non riesco a";
        QTest::newRow("locked by another copy")
            << "locked" << "occupato da un'altra copia" << "Non riesco ad aprire ";
        QTest::newRow("full disk") << "full" << "disco" << "Non riesco a";
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(QString, start);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("classe"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(kBookName);
        const DrillRecord drill = playedDrill(20, QStringLiteral("Pia"));

        std::unique_ptr<TinyMount> mount;
        std::unique_ptr<RawConnection> holder;
        int busyMs = RecordBook::kBusyTimeoutMs;
        if (fault == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (fault == "read-only") {
            if (geteuid() == 0) {
                mount = std::make_unique<TinyMount>(folder, "size=1m");
                if (!mount->mounted() || !mount->makeReadOnly())
                    QSKIP("root, but no read-only file system can be mounted here");
            } else {
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            }
        } else if (fault == "read-only file") {
            if (geteuid() == 0)
                QSKIP("root writes into a read-only file");
            QVERIFY(SqliteRecordBook(path).open());
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        } else if (fault == "locked") {
            QVERIFY(SqliteRecordBook(path).open());
            holder = std::make_unique<RawConnection>(path);
            QVERIFY(holder->exec("BEGIN IMMEDIATE"));
            QVERIFY(holder->exec("INSERT INTO drills (started, operation_mode, objective,"
                                 " level_number, level_text, posed, right_answers, wrong_answers,"
                                 " helps, interventions, total_seconds, grade_text) VALUES"
                                 " ('2026-01-01T08:00:00', 1, '', 1, '', 0, 0, 0, 0, 0, 0, '')"));
            busyMs = 300;
        } else if (fault == "full") {
            mount = std::make_unique<TinyMount>(folder, "size=256k");
            if (!mount->mounted())
                QSKIP("filling a disk needs a small file system of its own, which only root "
                      "can mount");
            // The book opens and takes one drill; then the disk fills up with something else.
            SqliteRecordBook first(path);
            QVERIFY(first.addDrill(drill));
            first.close();
            QFile filler(QDir(folder).filePath(QStringLiteral("riempitivo")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }

        SqliteRecordBook book(path, busyMs);
        QElapsedTimer timer;
        timer.start();
        const auto id = book.addDrill(drill);
        QVERIFY(!id);
        QVERIFY(timer.elapsed() < busyMs + 2000);
        QVERIFY2(book.lastError().contains(message), qPrintable(book.lastError()));
        QVERIFY2(book.lastError().startsWith(start), qPrintable(book.lastError()));
        QVERIFY2(!book.lastError().contains(QStringLiteral("riesco a aprire")),
                 qPrintable(book.lastError()));
        QVERIFY(book.lastError().contains(QStringLiteral("continua")));
        QVERIFY(book.lastError().count(QLatin1Char('\n')) <= 1);

        if (fault == "locked") {
            // Once the other copy lets go, the drill goes in and theirs stays.
            QVERIFY(holder->exec("COMMIT"));
            QVERIFY(book.addDrill(drill));
            QCOMPARE(book.allDrills().size(), 2);
        } else if (fault == "full") {
            // What was in the book before the disk filled up is whole.
            QFile::remove(QDir(folder).filePath(QStringLiteral("riempitivo")));
            QVERIFY2(book.addDrill(drill), qPrintable(book.lastError()));
            QCOMPARE(book.allDrills().size(), 2);
            QCOMPARE(RawConnection(path).value("PRAGMA integrity_check").toString(),
                     QStringLiteral("ok"));
        }
        book.close();
        if (fault == "read-only" && !mount)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A file that is not a book: kept aside under a dated name, byte for byte, and a new book
    // started in its place, with a message that says where the old one went.
    void damagedFileMovedAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("Elenco degli alunni\r\nAnna\r\nBruno\r\n");
        QByteArray header("SQLite format 3");
        header.append('\0');
        header.append(QByteArray(4080, '\xff'));
        QTest::newRow("database header, garbage after") << header;
    }
    void damagedFileMovedAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        SqliteRecordBook book(path);
        const auto id = book.addDrill(playedDrill(20, QStringLiteral("Pia")));
        QVERIFY2(id, qPrintable(book.lastError()));
        const QString notice = book.takeNotice();
        QVERIFY2(notice.contains(QStringLiteral("rovinato")), qPrintable(notice));
        QVERIFY(book.takeNotice().isEmpty());

        const QString aside = book.movedAsideTo();
        QVERIFY(notice.contains(QFileInfo(aside).fileName()));
        QVERIFY2(QFileInfo(aside).fileName().contains(QDate::currentDate().toString("yyyy-MM-dd")),
                 qPrintable(aside));
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        QCOMPARE(book.allDrills().size(), 1);
    }

    // A good book damaged past its first page opens, and SQLite finds the damage only where it
    // reads the pages: at the next write, at a read for the teacher's screen, or when the book
    // is checked. Wherever it is found, the file is set aside byte for byte, a new book is
    // started with a message naming the old one, the drill being written goes into the new
    // book, and later drills are kept too.
    void damagedPastFirstPage_data()
    {
        QTest::addColumn<QString>("foundAt");
        QTest::newRow("a write") << "write";
        QTest::newRow("a read") << "read";
        QTest::newRow("the check") << "check";
    }
    void damagedPastFirstPage()
    {
        QFETCH(QString, foundAt);
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        const QByteArray damaged = damagePastFirstPage(path);
        QVERIFY(!damaged.isEmpty());

        SqliteRecordBook book(path);
        QVERIFY2(book.open(), qPrintable(book.lastError()));
        QVERIFY(setAside(dir).isEmpty());
        const DrillRecord drill = playedDrill(2, QStringLiteral("Pia"));
        if (foundAt == "write") {
            const auto id = book.addDrill(drill);
            QVERIFY2(id, qPrintable(book.lastError()));
            compareDrills(*book.drill(*id), drill);
        } else if (foundAt == "read") {
            QVERIFY(book.pupils().isEmpty());
            QVERIFY2(book.lastError().isEmpty(), qPrintable(book.lastError()));
        } else {
            QVERIFY2(book.check(), qPrintable(book.lastError()));
        }
        const QString notice = book.takeNotice();
        QVERIFY2(notice.contains(QStringLiteral("rovinato")), qPrintable(notice));
        QCOMPARE(setAside(dir).size(), 1);
        const QString aside = setAside(dir).first();
        QCOMPARE(dir.filePath(aside), book.movedAsideTo());
        QVERIFY2(notice.contains(aside), qPrintable(notice));
        QVERIFY2(aside.startsWith(QStringLiteral("OPERAZIONI-registro-rovinato-")
                                  + QDate::currentDate().toString("yyyy-MM-dd")),
                 qPrintable(aside));
        QVERIFY(aside.endsWith(QStringLiteral(".sqlite")));
        QFile kept(book.movedAsideTo());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == damaged);

        // Later drills go into the new book, which is whole.
        QVERIFY2(book.addDrill(drill), qPrintable(book.lastError()));
        QVERIFY2(book.addDrill(drill), qPrintable(book.lastError()));
        QCOMPARE(book.allDrills().size(), foundAt == "write" ? 3 : 2);
        QVERIFY(book.check());
        QVERIFY(book.takeNotice().isEmpty());
        QCOMPARE(setAside(dir).size(), 1);
        book.close();
        QCOMPARE(RawConnection(path).value("PRAGMA integrity_check").toString(),
                 QStringLiteral("ok"));
    }

    // Closing the book copies the journal back into it, even while another copy of the program
    // keeps it open (SQLite alone would leave that to the last one): the .sqlite file copied
    // alone holds every drill. Each drill is copied back as it is written, too.
    void journalCopiedBackIntoTheBook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        const auto drillsInCopyOfFileAlone = [&](const QString &name) {
            const QString copy = dir.filePath(name);
            if (!QFile::copy(path, copy))
                return -1;
            return RawConnection(copy).value("SELECT count(*) FROM drills").toInt();
        };
        SqliteRecordBook book(path);
        QVERIFY(book.open());
        RawConnection other(path);
        QCOMPARE(other.value("SELECT count(*) FROM drills").toInt(), 0);
        QVERIFY(book.addDrill(playedDrill(20, QStringLiteral("Anna"))));
        QCOMPARE(drillsInCopyOfFileAlone(QStringLiteral("aperto.sqlite")), 1);
        QVERIFY(book.addDrill(playedDrill(20, QStringLiteral("Bruno"))));
        QVERIFY(book.setPupilName(1, QStringLiteral("Anna Bianchi")));
        book.close();
        QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        QCOMPARE(drillsInCopyOfFileAlone(QStringLiteral("chiuso.sqlite")), 2);
        QCOMPARE(RawConnection(dir.filePath(QStringLiteral("chiuso.sqlite")))
                     .value("SELECT pupil FROM drills WHERE id = 1")
                     .toString(),
                 QStringLiteral("Anna Bianchi"));
    }

    // The teacher's copy: every committed drill, none that another copy of the program has not
    // committed yet, a whole book; a folder that cannot take it leaves no file and says so.
    void backUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        SqliteRecordBook book(path);
        const DrillRecord drill = playedDrill(20, QStringLiteral("Pia"));
        QVERIFY(book.addDrill(drill));
        QVERIFY(book.addDrill(drill));
        RawConnection other(path);
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        QVERIFY(other.exec("DELETE FROM answers"));

        const QString copy = dir.filePath(QStringLiteral("copia.sqlite"));
        QVERIFY2(book.backUpTo(copy), qPrintable(book.lastError()));
        QVERIFY(other.exec("ROLLBACK"));
        {
            RawConnection copied(copy);
            QCOMPARE(copied.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            QCOMPARE(copied.value("SELECT count(*) FROM drills").toInt(), 2);
            const int answers = RawConnection(path).value("SELECT count(*) FROM answers").toInt();
            QVERIFY(answers > 0);
            QCOMPARE(copied.value("SELECT count(*) FROM answers").toInt(), answers);
            QCOMPARE(copied.value("PRAGMA user_version").toInt(), RecordBook::kSchemaVersion);
        }
        SqliteRecordBook fromCopy(copy);
        compareDrills(*fromCopy.drill(2), drill);

        const QString nowhere = dir.filePath(QStringLiteral("manca/copia.sqlite"));
        QVERIFY(!book.backUpTo(nowhere));
        QVERIFY2(book.lastError().contains(QStringLiteral("copia di sicurezza")),
                 qPrintable(book.lastError()));
        QVERIFY(!QFileInfo::exists(nowhere));
        QVERIFY(!QFileInfo::exists(nowhere + QStringLiteral(".parziale")));
    }

    // A second copy writing at the same moment: the book waits for it and both drills stay.
    void secondWriterWaitedFor()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBookName);
        SqliteRecordBook book(path);
        QVERIFY(book.open());
        const DrillRecord drill = playedDrill(20, QStringLiteral("Pia"));

        std::atomic<bool> locked{false};
        std::atomic<bool> committed{false};
        std::thread other([&] {
            SqliteRecordBook second(path);
            DrillRecord theirs = drill;
            theirs.pupilName = QStringLiteral("Ugo");
            RawConnection raw(path);
            raw.exec("BEGIN IMMEDIATE");
            locked = true;
            QThread::msleep(400);
            raw.exec("COMMIT");
            committed = second.addDrill(theirs).has_value();
        });
        while (!locked)
            QThread::msleep(5);
        const auto id = book.addDrill(drill);
        other.join();
        QVERIFY2(id, qPrintable(book.lastError()));
        QVERIFY(committed);
        QCOMPARE(book.allDrills().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordBook)
#include "tst_record_book.moc"
