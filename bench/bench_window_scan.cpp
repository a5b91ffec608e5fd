// One-switch scanning over a real screen, on the real timer: the main screen (1280 x 800) scanned
// by the program's WindowScanning, as main.cpp makes it, offscreen or on the display given.
//
//   bench_window_scan [interval_ms] [rounds]
//
// Prints, for each stop: how long its frame stayed on screen, from its first paint to the first
// paint of the next stop's frame, less the interval (shortest, median, 95th percentile,
// longest: the shortest must not be below 0), and the same between the focus moves an
// accessibility client sees; the CPU time used per second while the scan moves; and the CPU
// time per second in the pause after the rounds (it should be nothing: no timer runs then).
#include "bench_cpu.h"
#include "support_app.h"

#include "input/window_scanning.h"
#include "screens/main_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int interval = argc > 1 ? std::max(500, atoi(argv[1])) : 500;
    const int rounds = argc > 2 ? std::clamp(atoi(argv[2]), 1, 5) : 3;

    TestApp testApp;
    auto *main = new FrmInizio(testApp.context);
    main->resize(1280, 800);
    main->show();
    if (!QTest::qWaitForWindowExposed(main))
        return 1;
    main->activateWindow();
    QTest::qWaitForWindowActive(main);
    QTest::qWait(4000);   // the opening curtain's animation is over

    WindowScanning scanning;
    // Waits run in a loop of their own: QApplication::quit() would close (and so delete) every
    // window first, and the pause would be timed with no screen left.
    QEventLoop loop;
    // The first paint of the frame after each move, at the moment the scan takes it as seen.
    QElapsedTimer clock;
    QList<qint64> paints;
    bool waiting = false;
    QPointer<HighlightFrame> timedFrame;
    QList<qint64> moves;
    bool paused = false;
    QObject::connect(&scanning, &WindowScanning::stopHighlighted, &app, [&](PanelButton *b) {
        if (!b) {
            paused = true;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            return;
        }
        moves << clock.nsecsElapsed();
        if (HighlightFrame *frame = scanning.frameOf(main); frame && frame != timedFrame) {
            timedFrame = frame;
            QObject::connect(frame, &HighlightFrame::painted, &app, [&] {
                if (waiting)
                    paints << clock.nsecsElapsed();
                waiting = false;
            });
        }
        waiting = true;
    });
    AccessSettings one;
    one.inputMethod = AccessSettings::InputMethod::OneSwitch;
    one.scanIntervalMs = interval;
    one.firstStopExtraMs = 0;   // every move one interval apart
    one.roundsBeforePause = rounds;
    clock.start();
    const double cpuStart = cpuSeconds();
    scanning.setSettings(one);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);   // a guard, should the pause not come
    loop.exec();
    const double scanWall = double(clock.nsecsElapsed()) / 1e9;
    const double scanCpu = cpuSeconds() - cpuStart;
    if (!paused || paints.size() < 3)
        return 1;

    // Each stop's time on screen less the interval, sorted.
    const auto gaps = [interval](const QList<qint64> &times) {
        QList<double> ms;
        for (qsizetype i = 1; i < times.size(); ++i)
            ms << double(times[i] - times[i - 1]) / 1e6 - interval;
        std::sort(ms.begin(), ms.end());
        return ms;
    };
    const QList<double> lateMs = gaps(paints);
    const QList<double> focusMs = gaps(moves);

    // Paused on the screen: nothing left to do until the next press.
    const double idleStart = cpuSeconds();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The screen is still there: the pause was timed over it.
    const bool screenKept = main->isVisible();
    const double idleCpu = cpuSeconds() - idleStart;

    const auto at = [](const QList<double> &ms, double q) {
        return ms[qsizetype(q * double(ms.size() - 1))];
    };
    std::printf("main screen, interval %d ms, %d rounds, %lld moves painted, load %s\n", interval,
                rounds, static_cast<long long>(lateMs.size()), qPrintable(loadAverage()));
    std::printf("frame on screen less the interval, ms: shortest %.2f, median %.2f, p95 %.2f, "
                "longest %.2f\n",
                lateMs.first(), at(lateMs, 0.5), at(lateMs, 0.95), lateMs.last());
    std::printf("focus moves apart less the interval, ms: shortest %.2f, median %.2f, p95 %.2f, "
                "longest %.2f\n",
                focusMs.first(), at(focusMs, 0.5), at(focusMs, 0.95), focusMs.last());
    std::printf("cpu while scanning: %.2f%% of one core (%.1f s)\n", 100.0 * scanCpu / scanWall,
                scanWall);
    std::printf("cpu while paused: %.3f%% of one core (10 s)\n", 100.0 * idleCpu / 10.0);
    delete main;
    return screenKept ? 0 : 1;
}
