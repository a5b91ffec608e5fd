// The exercise, report and certificate screens opened and closed a thousand times, as a class
// would over many days without restarting the program: each close must really unload the screen
// (nothing left in the registry or among the top-level windows) and the process must not keep
// the memory of the screens it closed.

#include "support_app.h"
#include "support/process_memory.h"

#include "core/drill_settings.h"
#include "screens/certificate_screen.h"
#include "screens/exercise_screen.h"
#include "screens/report_screen.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

class TestScreenCycles : public QObject {
    Q_OBJECT

private slots:
    void openAndCloseManyTimes();
};

namespace {

// Opens a screen through its opener, lets it lay out and draw, closes it, and waits until it is
// gone. False when the opener gave nothing or the screen outlived its close.
bool cycle(AppContext &context, QWidget *(*open)(AppContext &))
{
    QPointer<QWidget> screen = open(context);
    if (!screen)
        return false;
    QCoreApplication::processEvents();
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return screen.isNull();
}

} // namespace

void TestScreenCycles::openAndCloseManyTimes()
{
#ifdef SOAK_UNDER_ASAN
    // The sanitizer build looks for leaks and misuse, which a hundred cycles show as well.
    const int cycles = 100;
#else
    const int cycles = 1000;
#endif
    TestApp app;
    chooseObjective(app.state, 3);
    chooseLevel(app.state, 1);
    // A finished drill's counters, so the report and the certificate have something to show.
    app.state.exerciseIndex = 20;
    app.state.rightTotal = 17;
    for (int k = 1; k <= 20; ++k)
        app.state.exerciseHistory[std::size_t(k)] = QStringLiteral("%1 + 1 = .   r. %2").arg(k).arg(k + 1);
    app.state.pupilName = QStringLiteral("Luca");
    // The real screens open one another here, as in the program.
    app.context.openReportScreen = openReportScreen;
    app.context.openCertificateScreen = openCertificateScreen;

    const int topLevelsBefore = int(QApplication::topLevelWidgets().size());
    qint64 warm = -1;
    for (int i = 0; i < cycles; ++i) {
        QVERIFY2(cycle(app.context, openExerciseScreen), qPrintable(QStringLiteral("exercise, cycle %1").arg(i)));
        QVERIFY2(cycle(app.context, openReportScreen), qPrintable(QStringLiteral("report, cycle %1").arg(i)));
        QVERIFY2(cycle(app.context, openCertificateScreen), qPrintable(QStringLiteral("certificate, cycle %1").arg(i)));
        QVERIFY(app.registry.loadedScreens().isEmpty());
        if (i == cycles / 10)
            warm = residentBytes();
    }
    QCOMPARE(int(QApplication::topLevelWidgets().size()), topLevelsBefore);
#ifndef SOAK_UNDER_ASAN
    const qint64 end = residentBytes();
    QVERIFY(warm > 0 && end > 0);
    // A screen, or a good part of one, left behind on every cycle would grow far beyond this.
    const qint64 bound = 8 * 1024 * 1024;
    QVERIFY2(end - warm < bound,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg((end - warm) / 1024)));
#endif
}

QTEST_MAIN(TestScreenCycles)
#include "tst_screen_cycles.moc"
