#include "program.h"

#include "core/access_settings.h"
#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/program_state.h"
#include "core/random.h"
#include "input/switch_input.h"
#include "input/window_scanning.h"
#include "printing/print_handover.h"
#include "printing/printer_port.h"
#include "screens/app_context.h"
#include "screens/certificate_screen.h"
#include "screens/exercise_screen.h"
#include "record/record_book.h"
#include "screens/main_screen.h"
#include "screens/program_speech.h"
#include "screens/program_style.h"
#include "screens/record_keeper.h"
#include "screens/record_screen.h"
#include "screens/report_screen.h"
#include "screens/screen_registry.h"
#include "screens/worksheet_screen.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QList>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Qt's messages while it looks for a display, held back until it has found one: without a
// display Qt ends the program with a long English text, which a teacher at a console cannot
// use. Then the program says it in Italian first, puts Qt's words after it for a technician,
// and ends with status 1.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;
QtMessageHandler qtHandler = nullptr;

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The sentence for the teacher first; then Qt's own words, the messages held so far
        // and the fatal one, so a technician can tell a missing display from anything else.
        std::fputs("Il programma ha bisogno di un desktop grafico, ma qui non ne trova nessuno.\n"
                   "Avviarlo da una sessione grafica.\n"
                   "Messaggi di Qt, per il tecnico:\n",
                   stderr);
        heldMessages.append({type, context.category ? QByteArray(context.category) : QByteArray(),
                             text});
        for (const HeldMessage &m : std::as_const(heldMessages)) {
            QByteArray line = m.text.trimmed().toLocal8Bit();
            if (!m.category.isEmpty() && m.category != "default")
                line.prepend(m.category + ": ");
            std::fprintf(stderr, "  %s\n", line.replace('\n', "\n  ").constData());
        }
        std::fflush(stderr);
        _exit(1);
    }
    heldMessages.append({type, context.category ? QByteArray(context.category) : QByteArray(),
                         text});
}

void releaseStartupMessages()
{
    qInstallMessageHandler(qtHandler);
    if (!qtHandler)
        return;
    for (const HeldMessage &m : std::as_const(heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qtHandler(m.type, context, m.text);
    }
    heldMessages.clear();
}

} // namespace

int runProgram(int argc, char *argv[], const std::function<void()> &afterStart)
{
    qtHandler = qInstallMessageHandler(holdStartupMessage);
    QApplication app(argc, argv);
    releaseStartupMessages();
    useProgramStyle();
    if (afterStart)
        afterStart();
    // Qt's own dialogs (file chooser, standard buttons) speak Italian like the rest.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);

    ProgramState state;
    state.exeBaseName = baseNameOfProgram(QString::fromLocal8Bit(argv[0]));
    ScreenRegistry registry;
    SystemClock clock;
    Random random(clock);
    random.seedFromClock();
    SystemPrinterPort printer;
    AppContext context{state, registry, clock, random, printer, {}, {}, {}, {}, {}, {}, {}, nullptr};
    context.openExerciseScreen = openExerciseScreen;
    context.openWorksheetScreen = openWorksheetScreen;
    context.openReportScreen = openReportScreen;
    context.openCertificateScreen = openCertificateScreen;
    context.openRecordScreen = openRecordScreen;
    context.access = loadAccessSettings(accessSettingsPath(state));
    // The switch sees every key and click first; with one switch its presses drive the scan.
    // The highlight frame of both switch methods and the automatic scan of one switch follow
    // whatever window is in use; a change of the settings shows at once.
    SwitchInput switchInput;
    switchInput.setSettings(context.access);
    app.installEventFilter(&switchInput);
    WindowScanning scanning;
    scanning.setSettings(context.access);
    QObject::connect(&switchInput, &SwitchInput::pressed, &scanning, &WindowScanning::press);
    context.accessChanged = [&context, &switchInput, &scanning] {
        switchInput.setSettings(context.access);
        scanning.setSettings(context.access);
    };
    // The class's record book, beside the objectives file; opened when first needed.
    RecordBook book(RecordBook::fileNameFor(state.exeBaseName));
    RecordKeeper keeper(context, book);
    context.recordKeeper = &keeper;
    // The speech engine starts only once speech is wanted.
    ProgramSpeech speech(context);

    auto *mainScreen = new FrmInizio(context);
    mainScreen->showMaximized();
    const int status = app.exec();
    // A print server that never answered still holds a thread inside the print library, with
    // its locks and a reference to the printer above. Tearing those down under it could hang or
    // crash the exit; everything worth keeping has been saved when the main screen closed.
    if (PrintHandover::running() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
