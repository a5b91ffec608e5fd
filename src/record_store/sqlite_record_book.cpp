#include "record_store/sqlite_record_book.h"

#include "engine/facts.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Dates are kept as local time in ISO text ("2026-03-09T08:20:00"), which sorts as it reads;
// Qt's ISO parser is several times quicker than a format string on a book of 10,000 drills.
QString timeText(const QDateTime &time)
{
    return time.toString(Qt::ISODate);
}

QDateTime timeOf(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

// The first book: drills, their problems and each typed answer. Kept here as written, since
// the migrations start from it.
const char *const kSchemaV1[] = {
    "CREATE TABLE drills ("
    " id INTEGER PRIMARY KEY,"
    " started TEXT NOT NULL, ended TEXT,"
    " operation_mode INTEGER NOT NULL, objective TEXT NOT NULL,"
    " level_number INTEGER NOT NULL, level_text TEXT NOT NULL,"
    " posed INTEGER NOT NULL, right_answers INTEGER NOT NULL, wrong_answers INTEGER NOT NULL,"
    " helps INTEGER NOT NULL, interventions INTEGER NOT NULL, total_seconds INTEGER NOT NULL,"
    " grade_number INTEGER, grade_text TEXT NOT NULL,"
    " pupil TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE problems ("
    " drill_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    " shown TEXT NOT NULL, expected TEXT NOT NULL,"
    " helped INTEGER NOT NULL, intervention INTEGER NOT NULL, seconds INTEGER,"
    " PRIMARY KEY (drill_id, position))",
    "CREATE TABLE answers ("
    " drill_id INTEGER NOT NULL, position INTEGER NOT NULL, attempt INTEGER NOT NULL,"
    " typed TEXT NOT NULL, right INTEGER NOT NULL,"
    " PRIMARY KEY (drill_id, position, attempt))",
};

// Version 2: drills left before their end are kept too, marked unfinished (the first book
// only ever held finished ones); the teacher's screen reads by pupil and date.
const char *const kMigrationV2[] = {
    "ALTER TABLE drills ADD COLUMN finished INTEGER NOT NULL DEFAULT 1",
    "CREATE INDEX drills_by_pupil ON drills (pupil, started)",
};

// Version 3: each problem names the number fact under it (the operation's sign and the cell
// of its table, engine/facts.h), so a pupil's facts are read without parsing every problem;
// NULL for a problem of larger numbers. The rows already kept are filled in from their text.
const char *const kMigrationV3[] = {
    "ALTER TABLE problems ADD COLUMN fact_operation TEXT",
    "ALTER TABLE problems ADD COLUMN fact_a INTEGER",
    "ALTER TABLE problems ADD COLUMN fact_b INTEGER",
};

// The fact of a problem as its three columns.
QVariantList factColumns(const QString &shown, const QString &expected)
{
    const auto fact = factOf(shown, expected);
    if (!fact)
        return {QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::Int)),
                QVariant(QMetaType(QMetaType::Int))};
    return {operationSign(fact->operation), fact->a, fact->b};
}

// The operation of a fact_operation column as SQLite hands it over, without making a string.
std::optional<Operation> operationOfSign(const char *sign, int bytes)
{
    if (!sign || bytes != 1)
        return std::nullopt;
    switch (sign[0]) {
    case '+': return Operation::Addition;
    case '-': return Operation::Subtraction;
    case 'x': return Operation::Multiplication;
    case ':': return Operation::Division;
    default: return std::nullopt;
    }
}

// A time as the book writes it ("2026-03-02T09:00:00"), read quickly; any other shape goes
// through Qt's reading.
QDateTime timeOfText(const char *text, int bytes)
{
    const auto digits = [&](int at, int count) {
        int n = 0;
        for (int i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    if (text && bytes == 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T'
        && text[13] == ':' && text[16] == ':') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime::fromString(QString::fromUtf8(text, bytes), Qt::ISODate);
}

int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

bool isDamaged(const QSqlError &error)
{
    const int code = primaryCode(error);
    return code == 26 /* NOTADB */ || code == 11 /* CORRUPT */;
}

QString reasonFor(const QSqlError &error, const QString &path)
{
    switch (primaryCode(error)) {
    case 5:   // BUSY
    case 6:   // LOCKED
        return QStringLiteral("il registro è occupato da un'altra copia del programma");
    case 13:  // FULL
        return QStringLiteral("il disco è pieno");
    case 8:   // READONLY
    case 14:  // CANTOPEN
    case 23:  // AUTH
        // A folder (or medium) that takes nothing, or only the book's own file made read-only.
        if (QFileInfo(QFileInfo(path).absolutePath()).isWritable() && QFileInfo::exists(path)
            && !QFileInfo(path).isWritable())
            return QStringLiteral("il file è di sola lettura");
        return QStringLiteral("nella cartella non si può scrivere");
    case 10:  // IOERR
        return QStringLiteral("il disco non accetta la scrittura (forse è pieno)");
    case 11:
    case 26:
        return QStringLiteral("il file è rovinato");
    default:
        return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    }
}

bool execAll(QSqlDatabase &db, const char *const *statements, std::size_t count, QSqlError *error)
{
    QSqlQuery q(db);
    for (std::size_t i = 0; i < count; ++i) {
        if (!q.exec(QString::fromLatin1(statements[i]))) {
            *error = q.lastError();
            return false;
        }
    }
    return true;
}

QVariant optionalInt(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
}

// An unset text is kept as an empty one: the columns take no NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

std::optional<int> toOptionalInt(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

// The columns of a drill's own row, in the order addDrills writes them and drillFromRow reads
// them.
constexpr const char *kDrillColumns =
    "started, ended, operation_mode, objective, level_number, level_text, posed, right_answers,"
    " wrong_answers, helps, interventions, total_seconds, grade_number, grade_text, pupil,"
    " finished";

// A drill's own row (kDrillColumns, starting at column `first`), without its problems.
void drillFromRow(const QSqlQuery &q, int first, DrillRecord &d)
{
    const auto at = [&](int i) { return q.value(first + i); };
    d.started = timeOf(at(0));
    d.ended = timeOf(at(1));
    d.operationMode = at(2).toInt();
    d.objectiveText = at(3).toString();
    d.levelNumber = at(4).toInt();
    d.levelText = at(5).toString();
    d.posed = at(6).toInt();
    d.right = at(7).toInt();
    d.wrong = at(8).toInt();
    d.helps = at(9).toInt();
    d.interventions = at(10).toInt();
    d.totalSeconds = at(11).toInt();
    d.gradeNumber = toOptionalInt(at(12));
    d.gradeText = at(13).toString();
    d.pupilName = at(14).toString();
    d.finished = at(15).toInt() != 0;
}

std::atomic<int> connectionCounter{0};

} // namespace

SqliteRecordBook::SqliteRecordBook(QString path, int busyTimeoutMs)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs),
      connection_(QStringLiteral("registro-%1").arg(++connectionCounter))
{
}

SqliteRecordBook::~SqliteRecordBook()
{
    close();
}

void SqliteRecordBook::close()
{
    // The drills still in the -wal file go into the book itself, so that the .sqlite alone
    // holds them all (SQLite does it only when no other copy of the program has the book open).
    if (open_)
        checkpoint();
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    open_ = false;
    checked_ = false;
}

QString SqliteRecordBook::takeNotice()
{
    return std::exchange(notice_, QString());
}

void SqliteRecordBook::fail(const QString &what, const QSqlError &error)
{
    damaged_ = isDamaged(error);
    error_ = QStringLiteral("Non riesco %1 il registro della classe (%2): %3.\n"
                            "L'esercizio continua normalmente.")
                 .arg(what, QFileInfo(path_).fileName(), reasonFor(error, path_));
}

void SqliteRecordBook::clearError()
{
    error_.clear();
    damaged_ = false;
}

void SqliteRecordBook::checkpoint()
{
    QSqlQuery(QSqlDatabase::database(connection_, false))
        .exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

bool SqliteRecordBook::open()
{
    if (open_)
        return true;
    clearError();
    return openOnce() || startAgainIfDamaged();
}

bool SqliteRecordBook::startAgainIfDamaged()
{
    if (!damaged_)
        return false;
    damaged_ = false;
    // A damaged book cannot be mended here: it is kept aside for whoever can, as it is (no
    // checkpoint writes into it), and the class starts a new one.
    open_ = false;
    close();
    if (!moveAside()) {
        error_ = QStringLiteral("Il registro della classe (%1) è rovinato e non riesco a "
                                "metterlo da parte.\nL'esercizio continua normalmente.")
                     .arg(QFileInfo(path_).fileName());
        return false;
    }
    notice_ = QStringLiteral("Il registro della classe era rovinato: l'ho messo da parte nel "
                             "file %1 e ne ho cominciato uno nuovo.")
                  .arg(QFileInfo(movedAside_).fileName());
    clearError();
    return openOnce();
}

bool SqliteRecordBook::check()
{
    if (!open())
        return false;
    // Once for each opening of the file: reading every page of a large book takes a good part
    // of a second, and the damage found later at a read is handled all the same.
    if (checked_)
        return true;
    {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.setForwardOnly(true);
        QStringList problems;
        if (q.exec(QStringLiteral("PRAGMA quick_check"))) {
            while (q.next())
                problems << q.value(0).toString();
            if (problems == QStringList{QStringLiteral("ok")}) {
                checked_ = true;
                return true;
            }
            damaged_ = true;
        } else {
            fail(QStringLiteral("a leggere"), q.lastError());
        }
    }
    if (!damaged_)
        return false;
    return startAgainIfDamaged();
}

bool SqliteRecordBook::openOnce()
{
    close();
    if (QFileInfo(path_).isDir()) {
        error_ = QStringLiteral("Non riesco ad aprire il registro della classe: al suo posto c'è "
                                "una cartella che si chiama %1.\nL'esercizio continua "
                                "normalmente.")
                     .arg(QFileInfo(path_).fileName());
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
    if (!db.open()) {
        fail(QStringLiteral("ad aprire"), db.lastError());
        return false;
    }
    QSqlQuery q(db);
    // The first read of the file tells a database from anything else.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
        fail(QStringLiteral("ad aprire"), q.lastError());
        return false;
    }
    q.finish();
    // Removed records are overwritten, not only unlinked: a parent may ask for them to go.
    q.exec(QStringLiteral("PRAGMA secure_delete=ON"));
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()) {
        fail(QStringLiteral("ad aprire"), q.lastError());
        return false;
    }
    q.finish();
    if (!migrate())
        return false;
    open_ = true;
    return true;
}

bool SqliteRecordBook::migrate()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // Only one copy of the program migrates; the other waits for it, then finds it done.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        fail(QStringLiteral("ad aprire"), q.lastError());
        return false;
    }
    auto rollback = [&](const QSqlError &error) {
        fail(QStringLiteral("ad aprire"), error);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return rollback(q.lastError());
    int version = q.value(0).toInt();
    q.finish();
    if (version > kSchemaVersion) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        error_ = QStringLiteral("Il registro della classe (%1) è stato scritto da una versione "
                                "più recente del programma: non lo tocco.\nL'esercizio continua "
                                "normalmente.")
                     .arg(QFileInfo(path_).fileName());
        return false;
    }
    QSqlError error;
    const int found = version;
    if (version == 0) {
        if (!execAll(db, kSchemaV1, std::size(kSchemaV1), &error))
            return rollback(error);
        version = 1;
    }
    if (version == 1) {
        if (!execAll(db, kMigrationV2, std::size(kMigrationV2), &error))
            return rollback(error);
        version = 2;
    }
    if (version == 2) {
        if (!execAll(db, kMigrationV3, std::size(kMigrationV3), &error) || !fillFacts(db, &error))
            return rollback(error);
        version = 3;
    }
    // A book already up to date is not written to: opening a damaged one leaves it as it was.
    if (version != found && !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)))
        return rollback(q.lastError());
    if (!q.exec(QStringLiteral("COMMIT")))
        return rollback(q.lastError());
    return true;
}

bool SqliteRecordBook::fillFacts(QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery read(db);
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT rowid, shown, expected FROM problems"))) {
        *error = read.lastError();
        return false;
    }
    QSqlQuery write(db);
    write.prepare(QStringLiteral(
        "UPDATE problems SET fact_operation = ?, fact_a = ?, fact_b = ? WHERE rowid = ?"));
    while (read.next()) {
        for (const QVariant &v : factColumns(read.value(1).toString(), read.value(2).toString()))
            write.addBindValue(v);
        write.addBindValue(read.value(0));
        if (!write.exec()) {
            *error = write.lastError();
            return false;
        }
    }
    if (read.lastError().isValid()) {
        *error = read.lastError();
        return false;
    }
    return true;
}

bool SqliteRecordBook::moveAside()
{
    const QFileInfo info(path_);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString aside = info.dir().filePath(info.completeBaseName() + QStringLiteral("-rovinato-")
                                              + stamp + QStringLiteral(".sqlite"));
    if (!QFile::rename(path_, aside))
        return false;
    // What the journal held belonged to the damaged file.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString side = path_ + QLatin1String(suffix);
        if (QFile::exists(side))
            QFile::rename(side, aside + QLatin1String(suffix));
    }
    movedAside_ = aside;
    return true;
}

int SqliteRecordBook::schemaVersion()
{
    if (!open())
        return -1;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

std::optional<qint64> SqliteRecordBook::addDrill(const DrillRecord &drill)
{
    const auto ids = addDrills({drill});
    return ids ? std::optional<qint64>(ids->value(0)) : std::nullopt;
}

std::optional<QSqlDatabase> SqliteRecordBook::beginWriting()
{
    if (!open())
        return std::nullopt;
    clearError();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        fail(QStringLiteral("a scrivere"), begin.lastError());
        return std::nullopt;
    }
    return db;
}

std::optional<QList<qint64>> SqliteRecordBook::addDrills(const QList<DrillRecord> &drills)
{
    std::optional<QList<qint64>> ids = addDrillsOnce(drills);
    // Found damaged on the way: the drills go into the new book.
    if (!ids && startAgainIfDamaged())
        ids = addDrillsOnce(drills);
    if (ids)
        QSqlQuery(QSqlDatabase::database(connection_, false))
            .exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    return ids;
}

std::optional<QList<qint64>> SqliteRecordBook::addDrillsOnce(const QList<DrillRecord> &drills)
{
    const std::optional<QSqlDatabase> writing = beginWriting();
    if (!writing)
        return std::nullopt;
    QSqlDatabase db = *writing;
    QSqlQuery q(db);
    QSqlQuery problem(db);
    QSqlQuery answer(db);
    auto rollback = [&](const QSqlError &error) -> std::optional<QList<qint64>> {
        fail(QStringLiteral("a scrivere"), error);
        q.finish();
        problem.finish();
        answer.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    };

    q.prepare(QStringLiteral("INSERT INTO drills (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                  .arg(QLatin1String(kDrillColumns)));
    problem.prepare(QStringLiteral(
        "INSERT INTO problems (drill_id, position, shown, expected, helped, intervention, seconds,"
        " fact_operation, fact_a, fact_b) VALUES (?,?,?,?,?,?,?,?,?,?)"));
    answer.prepare(QStringLiteral(
        "INSERT INTO answers (drill_id, position, attempt, typed, right) VALUES (?,?,?,?,?)"));
    QList<qint64> ids;
    for (const DrillRecord &drill : drills) {
        for (const QVariant &v :
             {QVariant(timeText(drill.started)),
              QVariant(timeText(drill.ended)), QVariant(drill.operationMode),
              text(drill.objectiveText), QVariant(drill.levelNumber), text(drill.levelText),
              QVariant(drill.posed), QVariant(drill.right), QVariant(drill.wrong),
              QVariant(drill.helps), QVariant(drill.interventions), QVariant(drill.totalSeconds),
              optionalInt(drill.gradeNumber), text(drill.gradeText), text(drill.pupilName),
              QVariant(drill.finished ? 1 : 0)})
            q.addBindValue(v);
        if (!q.exec())
            return rollback(q.lastError());
        const qint64 id = q.lastInsertId().toLongLong();
        ids.append(id);
        for (const ProblemRecord &p : drill.problems) {
            problem.addBindValue(id);
            problem.addBindValue(p.position);
            problem.addBindValue(text(p.shown));
            problem.addBindValue(text(p.expected));
            problem.addBindValue(p.helped ? 1 : 0);
            problem.addBindValue(p.intervention ? 1 : 0);
            problem.addBindValue(optionalInt(p.seconds));
            for (const QVariant &v : factColumns(p.shown, p.expected))
                problem.addBindValue(v);
            if (!problem.exec())
                return rollback(problem.lastError());
            for (int attempt = 0; attempt < p.answers.size(); ++attempt) {
                answer.addBindValue(id);
                answer.addBindValue(p.position);
                answer.addBindValue(attempt + 1);
                answer.addBindValue(text(p.answers[attempt].text));
                answer.addBindValue(p.answers[attempt].right ? 1 : 0);
                if (!answer.exec())
                    return rollback(answer.lastError());
            }
        }
    }
    problem.finish();
    answer.finish();
    q.finish();
    if (!q.exec(QStringLiteral("COMMIT")))
        return rollback(q.lastError());
    return ids;
}

bool SqliteRecordBook::setPupilName(qint64 drillId, const QString &name)
{
    if (!open())
        return false;
    clearError();
    {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral("UPDATE drills SET pupil = ? WHERE id = ?"));
        q.addBindValue(text(name));
        q.addBindValue(drillId);
        if (q.exec())
            return q.numRowsAffected() == 1;
        fail(QStringLiteral("a scrivere"), q.lastError());
    }
    // The drill was in the damaged book: the new one has no row to name.
    startAgainIfDamaged();
    return false;
}

QList<PupilSummary> SqliteRecordBook::pupils()
{
    QList<PupilSummary> result = pupilsOnce();
    if (startAgainIfDamaged())
        result = pupilsOnce();
    return result;
}

QStringList SqliteRecordBook::pupilsNewestFirst()
{
    auto result = pupilsNewestFirstOnce();
    if (startAgainIfDamaged())
        result = pupilsNewestFirstOnce();
    return result.value_or(QStringList{});
}

std::optional<QStringList> SqliteRecordBook::pupilsNewestFirstOnce()
{
    if (!open())
        return std::nullopt;
    clearError();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Drills begun in the same second: the one written last is the newer.
    if (!q.exec(QStringLiteral("SELECT pupil FROM drills WHERE pupil <> '' GROUP BY pupil"
                               " ORDER BY max(started) DESC, max(id) DESC"))) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return std::nullopt;
    }
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    if (q.lastError().isValid()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return std::nullopt;
    }
    return names;
}

QList<PupilSummary> SqliteRecordBook::pupilsOnce()
{
    QList<PupilSummary> result;
    if (!open())
        return result;
    clearError();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT pupil, count(*) FROM drills GROUP BY pupil ORDER BY pupil"))) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return result;
    }
    std::map<QString, qsizetype> index;
    while (q.next()) {
        PupilSummary pupil;
        pupil.name = q.value(0).toString();
        pupil.drills = q.value(1).toInt();
        index[pupil.name] = result.size();
        result.append(pupil);
    }
    if (q.lastError().isValid()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return {};
    }
    // The grade of each pupil's newest finished drill of each operation mode (a drill left
    // before its end has no grade): with max(), SQLite takes the other columns from the row
    // that holds the maximum, in one pass.
    if (!q.exec(QStringLiteral(
            "SELECT pupil, operation_mode, grade_text, max(started) FROM drills WHERE finished"
            " GROUP BY pupil, operation_mode ORDER BY pupil, operation_mode"))) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return result;
    }
    while (q.next()) {
        const auto it = index.find(q.value(0).toString());
        if (it != index.end())
            result[it->second].lastGrades.append({q.value(1).toInt(), q.value(2).toString()});
    }
    if (q.lastError().isValid()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return {};
    }
    return result;
}

QList<DrillSummary> SqliteRecordBook::summaries(const QString &where, const QString &pupilName)
{
    QList<DrillSummary> result = summariesOnce(where, pupilName);
    if (startAgainIfDamaged())
        result = summariesOnce(where, pupilName);
    return result;
}

QList<DrillSummary> SqliteRecordBook::summariesOnce(const QString &where, const QString &pupilName)
{
    QList<DrillSummary> result;
    if (!open())
        return result;
    clearError();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, %1 FROM drills %2 ORDER BY started DESC, id DESC")
                  .arg(QLatin1String(kDrillColumns), where));
    if (!where.isEmpty())
        q.addBindValue(text(pupilName));
    if (!q.exec()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return result;
    }
    while (q.next()) {
        DrillSummary d;
        d.id = q.value(0).toLongLong();
        drillFromRow(q, 1, d);
        result.append(d);
    }
    // A damaged page can show up halfway through the rows.
    if (q.lastError().isValid()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        result.clear();
    }
    return result;
}

QList<DrillSummary> SqliteRecordBook::drillsOf(const QString &pupilName)
{
    return summaries(QStringLiteral("WHERE pupil = ?"), pupilName);
}

QList<DrillSummary> SqliteRecordBook::allDrills()
{
    return summaries(QString(), QString());
}

std::optional<DrillRecord> SqliteRecordBook::drill(qint64 id)
{
    std::optional<DrillRecord> result = drillOnce(id);
    // The drill was in the damaged book; the new one starts empty.
    if (startAgainIfDamaged())
        result = drillOnce(id);
    return result;
}

QList<FactMeetings> SqliteRecordBook::factMeetingsOf(const QString &pupilName)
{
    auto result = factMeetingsOnce(&pupilName);
    if (startAgainIfDamaged())
        result = factMeetingsOnce(&pupilName);
    return result && !result->isEmpty() ? result->first().facts : QList<FactMeetings>{};
}

QList<PupilFactMeetings> SqliteRecordBook::factMeetingsOfClass()
{
    auto result = factMeetingsOnce(nullptr);
    if (startAgainIfDamaged())
        result = factMeetingsOnce(nullptr);
    return result.value_or(QList<PupilFactMeetings>{});
}

std::optional<QList<PupilFactMeetings>> SqliteRecordBook::factMeetingsOnce(const QString *pupilName)
{
    if (!open())
        return std::nullopt;
    clearError();
    // A class's book holds some 200,000 problems: they are read with SQLite's own calls, in
    // three plain scans put together here, which is several times quicker than one joined and
    // sorted query read through QSqlQuery.
    const QVariant handle = QSqlDatabase::database(connection_, false).driver()->handle();
    sqlite3 *db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3 *const *>(handle.constData())
                      : nullptr;
    if (!db) {
        fail(QStringLiteral("a leggere"),
             QSqlError(QString(), QStringLiteral("not an SQLite database"),
                       QSqlError::ConnectionError));
        return std::nullopt;
    }
    struct Statement {
        sqlite3_stmt *s = nullptr;
        ~Statement() { sqlite3_finalize(s); }
    };
    bool reading = false;
    const auto failed = [&](int rc) -> std::optional<QList<PupilFactMeetings>> {
        fail(QStringLiteral("a leggere"),
             QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)),
                       QSqlError::StatementError, QString::number(rc)));
        if (reading)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    };
    const QByteArray name = pupilName ? pupilName->toUtf8() : QByteArray();
    const char *const onePupil = " AND drill_id IN (SELECT id FROM drills WHERE pupil = ?1)";
    auto prepare = [&](Statement &st, QByteArray sql, bool filtered) {
        if (pupilName && filtered)
            sql.replace("/*pupil*/", onePupil);
        else
            sql.replace("/*pupil*/", "");
        int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st.s, nullptr);
        if (rc == SQLITE_OK && pupilName)
            rc = sqlite3_bind_text(st.s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        return rc;
    };
    // One snapshot for the three readings, so a drill written meanwhile is in all or none.
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(sqlite3_extended_errcode(db));
    reading = true;

    // The drills, pupil by pupil and oldest first: each one's pupil and place in that order.
    struct Drill {
        int pupil;
        int order;
        QDateTime started;
    };
    QHash<qint64, Drill> drills;
    QList<PupilFactMeetings> pupils;
    {
        Statement st;
        rc = prepare(st,
                     pupilName ? "SELECT id, pupil, started FROM drills WHERE pupil = ?1"
                                 " ORDER BY started, id"
                               : "SELECT id, pupil, started FROM drills ORDER BY pupil, started, id",
                     false);
        if (rc != SQLITE_OK)
            return failed(rc);
        QByteArray pupil;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const QByteArray rowPupil(reinterpret_cast<const char *>(sqlite3_column_text(st.s, 1)),
                                      sqlite3_column_bytes(st.s, 1));
            if (pupils.isEmpty() || rowPupil != pupil) {
                pupil = rowPupil;
                pupils.append(PupilFactMeetings{QString::fromUtf8(rowPupil), {}});
            }
            drills.insert(sqlite3_column_int64(st.s, 0),
                          Drill{int(pupils.size()) - 1, int(drills.size()),
                                timeOfText(reinterpret_cast<const char *>(
                                               sqlite3_column_text(st.s, 2)),
                                           sqlite3_column_bytes(st.s, 2))});
        }
        if (rc != SQLITE_DONE)
            return failed(rc);
    }

    // Each problem's first try: right or not. A problem never answered has none.
    struct Key {
        qint64 drill;
        int position;
        bool operator<(const Key &o) const
        {
            return drill != o.drill ? drill < o.drill : position < o.position;
        }
        bool operator==(const Key &o) const { return drill == o.drill && position == o.position; }
    };
    std::vector<std::pair<Key, bool>> firstTries;
    {
        Statement st;
        rc = prepare(st, "SELECT drill_id, position, right FROM answers WHERE attempt = 1 /*pupil*/",
                     true);
        if (rc != SQLITE_OK)
            return failed(rc);
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
            firstTries.push_back({Key{sqlite3_column_int64(st.s, 0), sqlite3_column_int(st.s, 1)},
                                  sqlite3_column_int(st.s, 2) != 0});
        if (rc != SQLITE_DONE)
            return failed(rc);
        const auto byKey = [](const auto &l, const auto &r) { return l.first < r.first; };
        if (!std::is_sorted(firstTries.begin(), firstTries.end(), byKey))
            std::sort(firstTries.begin(), firstTries.end(), byKey);
    }

    // The problems of the tables, each with its drill's place, then put in the drills' order.
    // Kept small and plain, as there are as many as the class's problems.
    struct Met {
        int order;
        int position;
        int seconds;        // -1: not timed
        qint8 operation;
        qint8 a;
        qint8 b;
        bool helped;
        bool right;
    };
    std::vector<Met> met;
    met.reserve(firstTries.size());
    {
        Statement st;
        rc = prepare(st,
                     "SELECT drill_id, position, fact_operation, fact_a, fact_b, seconds,"
                     " helped OR intervention FROM problems"
                     " WHERE fact_operation IS NOT NULL /*pupil*/",
                     true);
        if (rc != SQLITE_OK)
            return failed(rc);
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const Key key{sqlite3_column_int64(st.s, 0), sqlite3_column_int(st.s, 1)};
            const auto drill = drills.constFind(key.drill);
            const auto first = std::lower_bound(
                firstTries.begin(), firstTries.end(), key,
                [](const std::pair<Key, bool> &l, const Key &k) { return l.first < k; });
            if (drill == drills.cend() || first == firstTries.end() || !(first->first == key))
                continue;
            const auto op = operationOfSign(
                reinterpret_cast<const char *>(sqlite3_column_text(st.s, 2)),
                sqlite3_column_bytes(st.s, 2));
            const int a = sqlite3_column_int(st.s, 3), b = sqlite3_column_int(st.s, 4);
            // Every table's terms are 0..10; anything else is no fact the map shows.
            if (!op || a < 0 || a > 10 || b < 0 || b > 10)
                continue;
            met.push_back(Met{drill->order, key.position,
                              sqlite3_column_type(st.s, 5) == SQLITE_NULL ? -1
                                                                         : sqlite3_column_int(st.s, 5),
                              qint8(*op), qint8(a), qint8(b), sqlite3_column_int(st.s, 6) != 0,
                              first->second});
        }
        if (rc != SQLITE_DONE)
            return failed(rc);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    reading = false;
    // Into the drills' order: counted out drill by drill (the scan gives each drill's problems
    // by position), sorted further only if a book holds them otherwise.
    std::vector<int> drillPupil(drills.size());
    std::vector<QDateTime> drillStarted(drills.size());
    for (const Drill &d : std::as_const(drills)) {
        drillPupil[d.order] = d.pupil;
        drillStarted[d.order] = d.started;
    }
    {
        std::vector<int> start(drills.size() + 1, 0);
        for (const Met &m : met)
            ++start[m.order + 1];
        for (size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        std::vector<Met> ordered(met.size());
        for (const Met &m : met)
            ordered[start[m.order]++] = m;
        met.swap(ordered);
    }
    const auto byDrill = [](const Met &l, const Met &r) {
        return l.order != r.order ? l.order < r.order : l.position < r.position;
    };
    if (!std::is_sorted(met.begin(), met.end(), byDrill))
        std::sort(met.begin(), met.end(), byDrill);

    // By pupil and fact, in the order first met; a pupil with no fact is left out. A fact's
    // slot: its operation and both terms.
    std::vector<int> index;
    int indexPupil = -1;
    for (const Met &m : met) {
        const int pupil = drillPupil[m.order];
        if (pupil != indexPupil) {
            // Each pupil's drills are together: a fresh index for the next one.
            indexPupil = pupil;
            index.assign(4 * 11 * 11, -1);
        }
        const int slot = (m.operation * 11 + m.a) * 11 + m.b;
        QList<FactMeetings> &facts = pupils[pupil].facts;
        if (index[slot] < 0) {
            index[slot] = int(facts.size());
            facts.append(FactMeetings{Fact{Operation(m.operation), m.a, m.b}, {}});
        }
        FactMeeting meeting;
        meeting.when = drillStarted[m.order];
        if (m.seconds >= 0)
            meeting.seconds = m.seconds;
        meeting.helped = m.helped;
        meeting.rightFirstTry = m.right;
        facts[index[slot]].meetings.append(meeting);
    }
    pupils.removeIf([](const PupilFactMeetings &p) { return p.facts.isEmpty(); });
    return pupils;
}

std::optional<DrillRecord> SqliteRecordBook::drillOnce(qint64 id)
{
    if (!open())
        return std::nullopt;
    clearError();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM drills WHERE id = ?").arg(QLatin1String(kDrillColumns)));
    q.addBindValue(id);
    if (!q.exec()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    DrillRecord d;
    drillFromRow(q, 0, d);
    q.finish();

    q.prepare(QStringLiteral("SELECT position, shown, expected, helped, intervention, seconds"
                             " FROM problems WHERE drill_id = ? ORDER BY position"));
    q.addBindValue(id);
    if (!q.exec()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return std::nullopt;
    }
    while (q.next()) {
        ProblemRecord p;
        p.position = q.value(0).toInt();
        p.shown = q.value(1).toString();
        p.expected = q.value(2).toString();
        p.helped = q.value(3).toInt() != 0;
        p.intervention = q.value(4).toInt() != 0;
        p.seconds = toOptionalInt(q.value(5));
        d.problems.append(p);
    }
    q.prepare(QStringLiteral("SELECT position, typed, right FROM answers WHERE drill_id = ?"
                             " ORDER BY position, attempt"));
    q.addBindValue(id);
    if (!q.exec()) {
        fail(QStringLiteral("a leggere"), q.lastError());
        return std::nullopt;
    }
    while (q.next()) {
        const int position = q.value(0).toInt();
        for (ProblemRecord &p : d.problems) {
            if (p.position == position)
                p.answers.append({q.value(1).toString(), q.value(2).toInt() != 0});
        }
    }
    return d;
}

std::optional<int> SqliteRecordBook::removePupil(const QString &pupilName)
{
    const std::optional<int> removed = removePupilOnce(pupilName);
    // The pupil's drills were in the damaged book: in the new one there is nothing to remove.
    startAgainIfDamaged();
    return removed;
}

std::optional<int> SqliteRecordBook::removePupilOnce(const QString &pupilName)
{
    const std::optional<QSqlDatabase> writing = beginWriting();
    if (!writing)
        return std::nullopt;
    QSqlDatabase db = *writing;
    QSqlQuery q(db);
    int removed = 0;
    for (const char *sql :
         {"DELETE FROM answers WHERE drill_id IN (SELECT id FROM drills WHERE pupil = ?)",
          "DELETE FROM problems WHERE drill_id IN (SELECT id FROM drills WHERE pupil = ?)",
          "DELETE FROM drills WHERE pupil = ?"}) {
        q.prepare(QString::fromLatin1(sql));
        q.addBindValue(text(pupilName));
        if (!q.exec()) {
            fail(QStringLiteral("a scrivere"), q.lastError());
            q.finish();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return std::nullopt;
        }
        removed = q.numRowsAffected();
    }
    q.finish();
    if (!q.exec(QStringLiteral("COMMIT"))) {
        fail(QStringLiteral("a scrivere"), q.lastError());
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    // The journal still holds the old pages until they are copied back into the book.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return removed;
}

bool SqliteRecordBook::backUpTo(const QString &target)
{
    if (!open())
        return false;
    clearError();
    const QVariant handle = QSqlDatabase::database(connection_, false).driver()->handle();
    sqlite3 *source = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                          ? *static_cast<sqlite3 *const *>(handle.constData())
                          : nullptr;
    const auto failed = [&](const QString &reason) {
        error_ = QStringLiteral("Non riesco a fare la copia di sicurezza del registro nel file "
                                "%1: %2.")
                     .arg(QDir::toNativeSeparators(target), reason);
        return false;
    };
    if (!source)
        return failed(QStringLiteral("il registro non è un database SQLite"));
    // Written beside the target under another name, then renamed: an interrupted copy never
    // stands under the name of a good one.
    const QString partial = target + QStringLiteral(".parziale");
    QFile::remove(partial);
    sqlite3 *copy = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main");
        if (backup) {
            // One step for the whole book: it is read in one transaction, so a drill written
            // by another copy of the program meanwhile is either wholly in it or not at all.
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
        }
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        else if (rc == SQLITE_OK || !backup)
            rc = sqlite3_errcode(copy);
    }
    const QString reason = QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(copy);
    if (rc != SQLITE_OK) {
        QFile::remove(partial);
        if (rc == SQLITE_FULL)
            return failed(QStringLiteral("il disco è pieno"));
        if (rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY)
            return failed(QStringLiteral("nella cartella non si può scrivere"));
        return failed(reason);
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return failed(QStringLiteral("nella cartella non si può scrivere"));
    }
    return true;
}
