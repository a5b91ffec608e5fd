/*
 * Stands in for the record book and makes the real one only when a call first needs it. book()
 * loads the part from partFolders_ once and has it build the book with the stored path and busy
 * timeout. Each forwarding method calls book() first; without a book it returns false, 0, nullopt
 * or an empty list, and lastError() returns problem_. close() and takeNotice() never trigger the
 * load.
 */
#include "screens/record_book_on_demand.h"

#include <utility>

RecordBookOnDemand::RecordBookOnDemand(QString path, int busyTimeoutMs, QStringList partFolders)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs), partFolders_(std::move(partFolders))
{
}

RecordBookOnDemand::~RecordBookOnDemand() = default;

RecordBook *RecordBookOnDemand::book()
{
    // Set before loading is tried, so a failed load is never repeated: later calls go straight to
    // returning nullptr.
    if (!tried_) {
        tried_ = true;
        PartProblem problem;
        // qobject_cast gives nullptr both when loading failed and when the part is not a
        // RecordBookPart; either way problem's sentence ends up in problem_.
        auto *part = qobject_cast<RecordBookPart *>(
            loadProgramPart(QString::fromLatin1(kRecordBookPartFile),
                            OPERAZIONI_RECORD_BOOK_PART_IID, &problem, partFolders_));
        if (part)
            book_.reset(part->makeBook(path_, busyTimeoutMs_));
        else
            problem_ = QStringLiteral("Il registro della classe non si può usare.\n")
                       + problem.sentence;
    }
    return book_.get();
}

bool RecordBookOnDemand::open()
{
    return book() && book_->open();
}

void RecordBookOnDemand::close()
{
    // Nothing to close before the book was first used.
    if (book_)
        book_->close();
}

bool RecordBookOnDemand::check()
{
    return book() && book_->check();
}

bool RecordBookOnDemand::backUpTo(const QString &target)
{
    return book() && book_->backUpTo(target);
}

int RecordBookOnDemand::schemaVersion()
{
    // 0 stands for "no book", as there is no schema to report.
    return book() ? book_->schemaVersion() : 0;
}

QString RecordBookOnDemand::takeNotice()
{
    // Does not load the part: until the book exists there is no notice to take, so an empty string
    // is returned.
    return book_ ? book_->takeNotice() : QString();
}

std::optional<qint64> RecordBookOnDemand::addDrill(const DrillRecord &drill)
{
    return book() ? book_->addDrill(drill) : std::nullopt;
}

std::optional<QList<qint64>> RecordBookOnDemand::addDrills(const QList<DrillRecord> &drills)
{
    return book() ? book_->addDrills(drills) : std::nullopt;
}

bool RecordBookOnDemand::setPupilName(qint64 drillId, const QString &name)
{
    return book() && book_->setPupilName(drillId, name);
}

QList<PupilSummary> RecordBookOnDemand::pupils()
{
    return book() ? book_->pupils() : QList<PupilSummary>();
}

QStringList RecordBookOnDemand::pupilsNewestFirst()
{
    return book() ? book_->pupilsNewestFirst() : QStringList();
}

QList<DrillSummary> RecordBookOnDemand::drillsOf(const QString &pupilName)
{
    return book() ? book_->drillsOf(pupilName) : QList<DrillSummary>();
}

QList<DrillSummary> RecordBookOnDemand::allDrills()
{
    return book() ? book_->allDrills() : QList<DrillSummary>();
}

std::optional<DrillRecord> RecordBookOnDemand::drill(qint64 id)
{
    return book() ? book_->drill(id) : std::nullopt;
}

std::optional<int> RecordBookOnDemand::removePupil(const QString &pupilName)
{
    return book() ? book_->removePupil(pupilName) : std::nullopt;
}

QList<FactMeetings> RecordBookOnDemand::factMeetingsOf(const QString &pupilName)
{
    return book() ? book_->factMeetingsOf(pupilName) : QList<FactMeetings>();
}

QList<PupilFactMeetings> RecordBookOnDemand::factMeetingsOfClass()
{
    return book() ? book_->factMeetingsOfClass() : QList<PupilFactMeetings>();
}
