#pragma once

#include "core/clock.h"
#include "core/program_state.h"
#include "core/random.h"
#include "support/recording_printer_port.h"
#include "screens/app_context.h"
#include "screens/screen_registry.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class PanelButton;
class QWidget;

// Makes `home` the home of an Italian desktop, whose documents folder is "Documenti" (not
// made yet); false when the settings cannot be written.
bool useItalianHome(const QTemporaryDir &home);

// What a screen test needs around a screen: its own state, registry, fixed clock, seeded
// random numbers and a recording printer, in a fresh current folder that holds the objectives
// file. The openers record which screen was asked for.
struct TestApp {
    explicit TestApp(const QString &exeBaseName = QStringLiteral("PROVA"));
    ~TestApp();

    QString objectivesPath() const;
    void writeObjectivesFile(const QByteArray &bytes) const;
    QByteArray readObjectivesFile() const;
    bool objectivesFileExists() const;

    QTemporaryDir folder;
    QString previousFolder;
    ProgramState state;
    ScreenRegistry registry;
    FixedClock clock;
    Random random;
    RecordingPrinterPort printer;
    AppContext context;
    QStringList opened;   // names of the openers called, in order
};

// A panel button by its objectName ("Option1(2)") among a window's children.
PanelButton *findButton(QWidget *window, const QString &name);
// A mouse-down and release on a widget, as a pupil clicks, and what the press queued for after.
void click(QWidget *widget);
// Runs the calls a press queued for after it returns (the messages a print button brings up).
void runQueuedCalls();
// Runs `action` (which opens a modal screen) and, once the modal screen is up, hands it to
// `whileOpen` (which should close it). Returns the modal screen's objectName, or empty when none
// opened.
QString runModal(const std::function<void()> &action,
                 const std::function<void(QWidget *)> &whileOpen);

// Every modal window that comes up while `action` runs, or the calls it queued run, in turn:
// its text (a message panel's
// text, or the window's name) is recorded and the matching handler closes it. A modal window
// without a handler, or one its handler leaves open, is closed, so a fault fails the test
// instead of hanging it.
QStringList runModals(const std::function<void()> &action,
                      const QList<std::function<void(QWidget *)>> &handlers = {});
// A handler for runModals: clicks the button of a message panel that reads `caption`.
std::function<void(QWidget *)> answer(const QString &caption);

// Presses a button through its accessibility "Press" action, as a screen reader or a switch
// tool does, and lists the message panels that came up: "during: TEXT" for one opened before the
// action returned (the tool would wait for its answer until the panel closed), "after: TEXT" for
// one opened once it had returned. Each panel is closed unanswered.
QStringList messagesOfAccessiblePress(PanelButton *button);
