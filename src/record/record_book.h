#pragma once

#include "engine/drill_record.h"
#include "engine/fact_map.h"
#include "engine/facts.h"

#include <QDateTime>
#include <QList>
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

// The class's record book as the program uses it: every drill and its problems, kept for the
// teacher. The book itself, in SQLite, is SqliteRecordBook (record_store/sqlite_record_book.h), a
// part of the program loaded when first needed; RecordBookOnDemand (screens/record_book_on_demand.h)
// stands in for it until then.
class RecordBook {
public:
    static constexpr int kSchemaVersion = 3;
    static constexpr int kBusyTimeoutMs = 3000;

    // The file name of the book of the program named exeBaseName, in the class's folder.
    static QString fileNameFor(const QString &exeBaseName);

    RecordBook() = default;
    virtual ~RecordBook() = default;
    RecordBook(const RecordBook &) = delete;
    RecordBook &operator=(const RecordBook &) = delete;

    virtual QString path() const = 0;

    // Opens (creating or migrating) the book; true when it can be used. Tried again on every
    // call after a failure, so a folder made writable later works without a restart.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // Copies the journal into the book (when it can) and closes it.
    virtual void close() = 0;
    // Opens the book and checks every page of it (PRAGMA quick_check), once while it stays
    // open; a damaged book is set aside as at any other use. True when the book, old or new,
    // can be used.
    virtual bool check() = 0;
    // Writes a consistent copy of the whole book to `target` (SQLite's backup, so drills still
    // in the journal are in it); written whole or not at all. False, with lastError(), if not.
    virtual bool backUpTo(const QString &target) = 0;
    virtual int schemaVersion() = 0;

    // The message after the last failure, for the user; empty when the last call went well.
    virtual QString lastError() const = 0;
    // Set once when a damaged file was moved aside; takeNotice() hands it out and clears it.
    virtual QString takeNotice() = 0;
    virtual QString movedAsideTo() const = 0;

    // Writes a drill and its problems in one transaction; its row number, or nothing.
    virtual std::optional<qint64> addDrill(const DrillRecord &drill) = 0;
    // Several drills in one transaction (all or none), e.g. a book brought over from elsewhere.
    virtual std::optional<QList<qint64>> addDrills(const QList<DrillRecord> &drills) = 0;
    virtual bool setPupilName(qint64 drillId, const QString &name) = 0;

    // Reading for the teacher's screen. A failure gives an empty list and lastError().
    virtual QList<PupilSummary> pupils() = 0;
    // The names of the pupils with drills in the book, the one with the newest drill first
    // (the drills without a name left out).
    virtual QStringList pupilsNewestFirst() = 0;
    // One pupil's drills, newest first ("" for the drills without a name).
    virtual QList<DrillSummary> drillsOf(const QString &pupilName) = 0;
    // Every drill of the class, newest first.
    virtual QList<DrillSummary> allDrills() = 0;
    // A drill with its problems, as written.
    virtual std::optional<DrillRecord> drill(qint64 id) = 0;
    // Removes every drill of a pupil, problems included; how many went, or nothing.
    virtual std::optional<int> removePupil(const QString &pupilName) = 0;
    // Every meeting of a pupil with each number fact, oldest first: the problems of the
    // basic tables that were answered at least once, in any drill.
    virtual QList<FactMeetings> factMeetingsOf(const QString &pupilName) = 0;
    // The same for every pupil of the class in one reading, pupils by name.
    virtual QList<PupilFactMeetings> factMeetingsOfClass() = 0;
};

