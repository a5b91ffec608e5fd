/*
 * Starts the Qt application and installs the test and bench probes. Installs the Italian
 * translation of Qt's own texts. Builds the program state, screen registry, clock, seeded random
 * source and printer into one AppContext shared by the screens. Wires four screen openers into it,
 * then shows the main screen maximized and runs the event loop.
 */
#include "core/clock.h"
#include "core/drill_settings.h"
#include "core/program_state.h"
#include "core/random.h"
#include "printing/printer_port.h"
#include "screens/app_context.h"
#include "screens/bench_probe.h"
#include "screens/certificate_screen.h"
#include "screens/e2e_probe.h"
#include "screens/exercise_screen.h"
#include "screens/main_screen.h"
#include "screens/report_screen.h"
#include "screens/screen_registry.h"
#include "screens/worksheet_screen.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installE2eProbe();
    installBenchProbe(QStringLiteral("frmInizio"));   // off unless OPERAZIONI_BENCH_PAINT is set
    // Qt's own dialogs (file chooser, standard buttons) speak Italian like the rest.
    QTranslator qtItalian;
    // If the translation is not found, Qt's dialogs keep their own language. The translator must
    // outlive exec(), which it does as a local of main.
    if (qtItalian.load(QStringLiteral("qtbase_it"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);

    ProgramState state;
    // Taken from argv[0] as given on the command line.
    state.exeBaseName = baseNameOfProgram(QString::fromLocal8Bit(argv[0]));
    ScreenRegistry registry;
    SystemClock clock;
    Random random(clock);
    random.seedFromClock();
    SystemPrinterPort printer;
    // The braces leave the later members at their defaults; the four openers are set by name
    // below.
    AppContext context{state, registry, clock, random, printer, {}, {}, {}, {}, {}};
    context.openExerciseScreen = openExerciseScreen;
    context.openWorksheetScreen = openWorksheetScreen;
    context.openReportScreen = openReportScreen;
    context.openCertificateScreen = openCertificateScreen;

    auto *mainScreen = new FrmInizio(context);
    mainScreen->showMaximized();
    return app.exec();
}
