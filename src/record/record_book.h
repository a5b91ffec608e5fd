#pragma once

#include "engine/drill_record.h"
#include "engine/fact_map.h"
#include "engine/facts.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The teacher's record book: every drill with its problems, in an SQLite file beside the
// objectives file ("<exeBaseName>-registro.sqlite"), so each copy of the program keeps its
// own class. Nothing here shows anything: a failure leaves a plain Italian message in
// lastError() for the screen to show, and the drill goes on without the book.
//
// The file is opened on first use. WAL lets the teacher's screen read while a drill writes;
// a second copy of the program writing at the same moment waits up to kBusyTimeoutMs.
// A damaged file (not a database, or corrupt wherever SQLite finds it: at open, at a write, at a
// read) is moved aside with its journal and the date in its name, a new book is started and
// what was being done is done again in it; takeNotice() then says so once. Closing the book
// copies the journal back into the file, so the .sqlite alone holds every drill.

// One drill as the teacher's screen lists it: the drill's own row and its number in the book,
// without its problems (`problems` stays empty; drill(id) reads them). An empty pupilName: no
// name was typed.
struct DrillSummary : DrillRecord {
    qint64 id = 0;
};

struct LastGrade {
    int operationMode = 0;
    QString gradeText;
};

struct PupilSummary {
    QString name;        // empty: the drills without a name
    int drills = 0;
    QList<LastGrade> lastGrades;   // by operation mode
};

// One pupil's meetings with each number fact ("" for the drills without a name).
struct PupilFactMeetings {
    QString pupil;
    QList<FactMeetings> facts;
};

class RecordBook {
public:
    static constexpr int kSchemaVersion = 3;
    static constexpr int kBusyTimeoutMs = 3000;

    // The file name of the book of the program named exeBaseName, in the class's folder.
    static QString fileNameFor(const QString &exeBaseName);

    explicit RecordBook(QString path, int busyTimeoutMs = kBusyTimeoutMs);
    ~RecordBook();
    RecordBook(const RecordBook &) = delete;
    RecordBook &operator=(const RecordBook &) = delete;

    QString path() const { return path_; }

    // Opens (creating or migrating) the book; true when it can be used. Tried again on every
    // call after a failure, so a folder made writable later works without a restart.
    bool open();
    bool isOpen() const { return open_; }
    // Copies the journal into the book (when it can) and closes it.
    void close();
    // Opens the book and checks every page of it (PRAGMA quick_check), once while it stays
    // open; a damaged book is set aside as at any other use. True when the book, old or new,
    // can be used.
    bool check();
    // Writes a consistent copy of the whole book to `target` (SQLite's backup, so drills still
    // in the journal are in it); written whole or not at all. False, with lastError(), if not.
    bool backUpTo(const QString &target);
    int schemaVersion();

    // The message after the last failure, for the user; empty when the last call went well.
    QString lastError() const { return error_; }
    // Set once when a damaged file was moved aside; takeNotice() hands it out and clears it.
    QString takeNotice();
    QString movedAsideTo() const { return movedAside_; }

    // Writes a drill and its problems in one transaction; its row number, or nothing.
    std::optional<qint64> addDrill(const DrillRecord &drill);
    // Several drills in one transaction (all or none), e.g. a book brought over from elsewhere.
    std::optional<QList<qint64>> addDrills(const QList<DrillRecord> &drills);
    bool setPupilName(qint64 drillId, const QString &name);

    // Reading for the teacher's screen. A failure gives an empty list and lastError().
    QList<PupilSummary> pupils();
    // The names of the pupils with drills in the book, the one with the newest drill first
    // (the drills without a name left out).
    QStringList pupilsNewestFirst();
    // One pupil's drills, newest first ("" for the drills without a name).
    QList<DrillSummary> drillsOf(const QString &pupilName);
    // Every drill of the class, newest first.
    QList<DrillSummary> allDrills();
    // A drill with its problems, as written.
    std::optional<DrillRecord> drill(qint64 id);
    // Removes every drill of a pupil, problems included; how many went, or nothing.
    std::optional<int> removePupil(const QString &pupilName);
    // Every meeting of a pupil with each number fact, oldest first: the problems of the
    // basic tables that were answered at least once, in any drill.
    QList<FactMeetings> factMeetingsOf(const QString &pupilName);
    // The same for every pupil of the class in one reading, pupils by name.
    QList<PupilFactMeetings> factMeetingsOfClass();

private:
    bool openOnce();
    bool migrate();
    bool fillFacts(QSqlDatabase &db, class QSqlError *error);
    bool moveAside();
    // After a failure that found the book damaged: sets it aside, starts a new one and leaves
    // the notice. True when the new book is open, so the work can be done again.
    bool startAgainIfDamaged();
    std::optional<QList<qint64>> addDrillsOnce(const QList<DrillRecord> &drills);
    QList<PupilSummary> pupilsOnce();
    std::optional<QStringList> pupilsNewestFirstOnce();
    std::optional<DrillRecord> drillOnce(qint64 id);
    std::optional<int> removePupilOnce(const QString &pupilName);
    // Every pupil's meetings, or only those of *pupilName.
    std::optional<QList<PupilFactMeetings>> factMeetingsOnce(const QString *pupilName);
    void checkpoint();
    QList<DrillSummary> summaries(const QString &where, const QString &pupilName);
    QList<DrillSummary> summariesOnce(const QString &where, const QString &pupilName);
    // Opens the book and starts a write transaction on it; nothing (and lastError()) if either
    // fails.
    std::optional<QSqlDatabase> beginWriting();
    // `what`: what could not be done, as it follows "Non riesco" ("ad aprire", "a scrivere").
    void fail(const QString &what, const class QSqlError &error);
    void clearError();

    QString path_;
    int busyTimeoutMs_;
    QString connection_;
    bool open_ = false;
    QString error_;
    bool damaged_ = false;   // the last failure was SQLite's corrupt or not-a-database
    bool checked_ = false;   // quick_check found the open file whole
    QString notice_;
    QString movedAside_;
};
