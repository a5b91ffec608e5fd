#pragma once

#include "engine/drill_observer.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class RecordBook;
struct AppContext;
class QWidget;

// Keeps the drills in the teacher's record book: the exercise engine hands it each drill at its
// end (or when it is left), graded and with the pupil's name as the certificate writes it. The
// name typed on the report after the drill ended goes to that drill's row.
//
// The book never stops a drill: when it cannot be written the user is told once, in Italian,
// and the program goes on as if there were no book.
class RecordKeeper final : public DrillObserver {
public:
    RecordKeeper(AppContext &context, RecordBook &book);

    void drillStarted() override;
    void drillClosed(const DrillRecord &record) override;
    // "AVANTI" on the report's name panel.
    void pupilNamed(const QString &name);

    RecordBook &book() { return book_; }
    // The row of the drill last written, until the next drill begins.
    std::optional<qint64> lastDrill() const { return lastDrill_; }

    // Tells the user a message of the book, each text once per run. Unset, a message box on
    // the active window.
    std::function<void(const QString &message)> showMessage;
    // The book's pending notice and last error, if any, through showMessage (each text once
    // per run); returns them, told now or before, one a line.
    QString tellOutcome();

private:
    void tell(const QString &message);

    AppContext &ctx_;
    RecordBook &book_;
    std::optional<qint64> lastDrill_;
    QSet<QString> told_;
};
