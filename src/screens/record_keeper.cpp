#include "screens/record_keeper.h"

#include "core/pupil_name.h"
#include "record/record_book.h"
#include "screens/app_context.h"
#include "screens/message_panel.h"

#include <QApplication>

RecordKeeper::RecordKeeper(AppContext &context, RecordBook &book) : ctx_(context), book_(book)
{
}

void RecordKeeper::drillStarted()
{
    lastDrill_.reset();
}

void RecordKeeper::drillClosed(const DrillRecord &record)
{
    lastDrill_ = book_.addDrill(record);
    tellOutcome();
}

void RecordKeeper::pupilNamed(const QString &name)
{
    if (!lastDrill_)
        return;   // the drill is not over: its name is taken from the state when it is
    book_.setPupilName(*lastDrill_, normalisePupilName(name));
    tellOutcome();
}

QString RecordKeeper::tellOutcome()
{
    QStringList outcome;
    const QString notice = book_.takeNotice();
    if (!notice.isEmpty())
        outcome << notice;
    if (!book_.lastError().isEmpty())
        outcome << book_.lastError();
    for (const QString &message : outcome)
        tell(message);
    return outcome.join(QLatin1Char('\n'));
}

void RecordKeeper::tell(const QString &message)
{
    // Once is enough: a book that cannot be written at the end of one drill will not be at the
    // end of the next, and the pupil should not have to dismiss it every time.
    if (told_.contains(message))
        return;
    told_.insert(message);
    if (showMessage) {
        showMessage(message);
        return;
    }
    // Shown once the event that wrote the drill (a press of "Verifica", "Esco", ...) has
    // returned, so an assistive tool's press is answered at once.
    QMetaObject::invokeMethod(
        qApp,
        [title = ctx_.state.exeBaseName, message] {
            ::showMessage(QApplication::activeWindow(), title, message);
        },
        Qt::QueuedConnection);
}
