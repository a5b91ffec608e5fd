#pragma once

#include "record/record_book.h"

#include <QSqlDatabase>

// The class's record book in SQLite, beside the objectives file.
class SqliteRecordBook final : public RecordBook {
public:
    explicit SqliteRecordBook(QString path, int busyTimeoutMs = kBusyTimeoutMs);
    ~SqliteRecordBook() override;

    QString path() const override { return path_; }
    bool open() override;
    bool isOpen() const override { return open_; }
    void close() override;
    bool check() override;
    bool backUpTo(const QString &target) override;
    int schemaVersion() override;
    QString lastError() const override { return error_; }
    QString takeNotice() override;
    QString movedAsideTo() const override { return movedAside_; }
    std::optional<qint64> addDrill(const DrillRecord &drill) override;
    std::optional<QList<qint64>> addDrills(const QList<DrillRecord> &drills) override;
    bool setPupilName(qint64 drillId, const QString &name) override;
    QList<PupilSummary> pupils() override;
    QStringList pupilsNewestFirst() override;
    QList<DrillSummary> drillsOf(const QString &pupilName) override;
    QList<DrillSummary> allDrills() override;
    std::optional<DrillRecord> drill(qint64 id) override;
    std::optional<int> removePupil(const QString &pupilName) override;
    QList<FactMeetings> factMeetingsOf(const QString &pupilName) override;
    QList<PupilFactMeetings> factMeetingsOfClass() override;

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
