#include "program.h"

#include "core/access_settings.h"
#include "core/class_files.h"
#include "core/command_line.h"
#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/program_state.h"
#include "core/random.h"
#include "input/dwell_input.h"
#include "input/switch_input.h"
#include "input/window_scanning.h"
#include "printing/print_handover.h"
#include "printing/printer_port.h"
#include "screens/app_context.h"
#include "screens/certificate_screen.h"
#include "screens/exercise_screen.h"
#include "screens/highlight_reader.h"
#include "screens/main_screen.h"
#include "screens/message_panel.h"
#include "screens/program_parts.h"
#include "screens/program_speech.h"
#include "screens/record_book_on_demand.h"
#include "screens/program_style.h"
#include "screens/record_keeper.h"
#include "screens/report_screen.h"
#include "screens/review_screen.h"
#include "screens/screen_registry.h"
#include "screens/worksheet_screen.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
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
    // The command line first: --help and --version answer at a console with no desktop.
    const QString programName = baseNameOfProgram(QString::fromLocal8Bit(argv[0]));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = readCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(helpText(programName).toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText(programName).toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fputs((line.problem + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    readTimeZoneOnce();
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
    // A class named on the command line is a copy of the program under that name.
    state.exeBaseName = line.className.isEmpty() ? programName : line.className;
    // The user's data folder is the package's, whatever the program file or the class is
    // called (AppDataLocation would follow the program file's name); none without a home.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const ClassFilesChoice folder = chooseClassFilesFolder(
        QDir::currentPath(), line.userFolder,
        dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/operazioni"));
    setClassFilesFolder(folder.folder);
    ScreenRegistry registry;
    SystemClock clock;
    Random random(clock);
    random.seedFromClock();
    SystemPrinterPort printer;
    AppContext context{.state = state, .registry = registry, .clock = clock, .random = random,
                       .printer = printer, .openExerciseScreen = {}, .openWorksheetScreen = {},
                       .openReportScreen = {}, .openCertificateScreen = {}, .openRecordScreen = {},
                       .choosePdfPath = {}, .chooseCsvPath = {}, .access = {},
                       .openReviewScreen = {}, .openSetUpDrill = {}};
    context.openExerciseScreen = openExerciseScreen;
    context.openWorksheetScreen = openWorksheetScreen;
    context.openReportScreen = openReportScreen;
    context.openCertificateScreen = openCertificateScreen;
    context.openRecordScreen = openRecordScreenPart;
    context.openReviewScreen = openReviewScreen;
    context.openSetUpDrill = openSetUpDrill;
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
    // Choosing by pointing watches the pointer over every window in the same way.
    DwellInput dwell;
    dwell.setSettings(context.access);
    QObject::connect(&context.accessChanges, &AccessChanges::changed, &scanning,
                     [&context, &switchInput, &scanning, &dwell] {
                         switchInput.setSettings(context.access);
                         scanning.setSettings(context.access);
                         dwell.setSettings(context.access);
                     });
    // The class's record book, beside the objectives file; loaded and opened when first needed.
    RecordBookOnDemand book(classFilesFolder().filePath(RecordBook::fileNameFor(state.exeBaseName)));
    RecordKeeper keeper(context, book);
    // With nowhere to keep it, the one message above says so; the book says nothing more.
    if (folder.problem.isEmpty())
        context.recordKeeper = &keeper;
    // The speech engine starts only once speech is wanted.
    ProgramSpeech speech(context);
    QObject::connect(&dwell, &DwellInput::countdownStarted, speech.highlightReader(),
                     &HighlightReader::countdownStarted);

    auto *mainScreen = new FrmInizio(context);
    mainScreen->showMaximized();
    // Nowhere to keep the drills: said once, and the drills go on.
    if (!folder.problem.isEmpty())
        QTimer::singleShot(0, mainScreen, [mainScreen, &state, problem = folder.problem] {
            showMessage(mainScreen, state.exeBaseName, problem);
        });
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
