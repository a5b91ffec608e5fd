#pragma once

#include "core/access_settings.h"
#include "core/clock.h"
#include "core/program_state.h"
#include "core/random.h"
#include "printing/printer_port.h"
#include "screens/screen_registry.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class ProblemSource;
class QWidget;
class RecordKeeper;
class Speaker;

// A drill opened from elsewhere than the main screen's "Avanti" (the review): where its
// problems come from (none: the pair generators, as the normal drill) and the objective and
// level lines its screen shows instead of the main screen's.
struct DrillSetup {
    std::shared_ptr<ProblemSource> source;
    QString objectiveLine;
    QString levelLine;
};

// Announces a change of the access settings. Whatever scans or speaks connects to `changed`
// and reads the settings again; it is told however late it connected, and no longer once it
// is gone.
class AccessChanges : public QObject {
    Q_OBJECT

signals:
    // The settings in AppContext::access have changed and are in place.
    void changed();
};

// What every screen shares for the whole run: the program-wide state, the registry of loaded
// screens, the clock, the random numbers and the printer. The application owns them; tests
// build their own with a fixed clock and a recording printer.
//
// A screen opens another through these openers, so each screen can be tested on its own (a
// test sets an opener that records the call) and program.cpp wires the real screens together.
// An opener loads the screen, registers it, shows it and returns it; nullptr when it opens
// nothing.
struct AppContext {
    ProgramState &state;
    ScreenRegistry &registry;
    const Clock &clock;
    Random &random;
    PrinterPort &printer;

    std::function<QWidget *(AppContext &)> openExerciseScreen;
    std::function<QWidget *(AppContext &)> openWorksheetScreen;
    std::function<QWidget *(AppContext &)> openReportScreen;
    std::function<QWidget *(AppContext &)> openCertificateScreen;
    std::function<QWidget *(AppContext &)> openRecordScreen;

    // Where to save a page as PDF when the printer cannot take it: given the suggested file
    // name, returns the chosen path, or empty to give up. Unset, a file dialog asks.
    std::function<QString(QWidget *parent, const QString &suggestedName)> choosePdfPath;
    // Where to write the record book's CSV export, likewise.
    std::function<QString(QWidget *parent, const QString &suggestedName)> chooseCsvPath;

    // Keeps each drill in the teacher's record book; none when the run keeps no book.
    RecordKeeper *recordKeeper = nullptr;

    // How long the print server has to take a page before the user hears it does not answer.
    std::chrono::milliseconds printAnswerLimit{15000};

    // How the pupil works the program (input method, scanning, highlight, speech): read from
    // "<exeBaseName>.ini" at start, changed by the access settings screen.
    AccessSettings access;
    // Emits `changed` after `access` has changed, so what scans or speaks can follow at once.
    AccessChanges accessChanges{};
    // Where spoken words go; none when the run has no speech.
    Speaker *speaker = nullptr;

    // The review screen (the main screen's "Ripasso"), and the exercise screen for a drill set
    // up by another screen than the main one.
    std::function<QWidget *(AppContext &)> openReviewScreen;
    std::function<QWidget *(AppContext &, const DrillSetup &)> openSetUpDrill;
};
