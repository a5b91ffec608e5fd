#pragma once

#include "record/record_book.h"
#include "screens/program_parts.h"

#include <memory>

// The class's record book as the program holds it from the start. The book itself (SQLite, in
// its part of the program: program_parts.h) is loaded at its first use, as a rule the end of the
// first drill. Without that part every call fails as it does on a book that cannot be opened,
// and lastError() says what is missing.
class RecordBookOnDemand final : public RecordBook {
public:
    explicit RecordBookOnDemand(QString path, int busyTimeoutMs = kBusyTimeoutMs,
                                QStringList partFolders = programPartFolders());
    ~RecordBookOnDemand() override;

    QString path() const override { return path_; }
    bool open() override;
    bool isOpen() const override { return book_ && book_->isOpen(); }
    void close() override;
    bool check() override;
    bool backUpTo(const QString &target) override;
    int schemaVersion() override;
    QString lastError() const override { return book_ ? book_->lastError() : problem_; }
    QString takeNotice() override;
    QString movedAsideTo() const override { return book_ ? book_->movedAsideTo() : QString(); }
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

    // Whether the part has been loaded (and the book made).
    bool loaded() const { return book_ != nullptr; }

private:
    // The book, loading its part at the first call; nullptr without it.
    RecordBook *book();

    QString path_;
    int busyTimeoutMs_;
    QStringList partFolders_;
    std::unique_ptr<RecordBook> book_;
    bool tried_ = false;
    QString problem_;
};
