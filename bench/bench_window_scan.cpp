// One-switch scanning over a real screen, on the real timer: the main screen (1280 x 800) scanned
// by the program's WindowScanning, as main.cpp makes it, offscreen or on the display given.
//
//   bench_window_scan [interval_ms] [rounds]
//
// Prints: how late the frame round the stop in turn is painted at each move, against the
// interval (from the previous move's paint; median, 95th percentile, worst); the CPU time used
// per second while the scan moves; and the CPU time per second in the pause after the rounds
// (it should be nothing: no timer runs then).
#include "bench_cpu.h"
#include "support_app.h"

#include "input/window_scanning.h"
#include "screens/main_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
// The time of the first paint of the frame after each move.
class PaintClock : public QObject {
public:
    QElapsedTimer clock;
    QList<qint64> paints;
    bool waiting = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && waiting) {
            paints << clock.nsecsElapsed();
            waiting = false;
        }
        return QObject::eventFilter(watched, event);
    }
};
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
    PaintClock paints;
    QElapsedTimer &clock = paints.clock;
    bool paused = false;
    QObject::connect(&scanning, &WindowScanning::stopHighlighted, &app, [&](PanelButton *b) {
        if (!b) {
            paused = true;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            return;
        }
        if (HighlightFrame *frame = scanning.frameOf(main)) {
            frame->removeEventFilter(&paints);
            frame->installEventFilter(&paints);
        }
        paints.waiting = true;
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
    if (!paused || paints.paints.size() < 3)
        return 1;

    QList<double> lateMs;
    for (qsizetype i = 1; i < paints.paints.size(); ++i)
        lateMs << double(paints.paints[i] - paints.paints[i - 1]) / 1e6 - interval;
    std::sort(lateMs.begin(), lateMs.end());

    // Paused on the screen: nothing left to do until the next press.
    const double idleStart = cpuSeconds();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The screen is still there: the pause was timed over it.
    const bool screenKept = main->isVisible();
    const double idleCpu = cpuSeconds() - idleStart;

    const auto at = [&](double q) { return lateMs[qsizetype(q * double(lateMs.size() - 1))]; };
    std::printf("main screen, interval %d ms, %d rounds, %lld moves painted\n", interval, rounds,
                static_cast<long long>(lateMs.size()));
    std::printf("paint lateness ms: median %.2f, p95 %.2f, worst %.2f, earliest %.2f\n", at(0.5),
                at(0.95), lateMs.last(), lateMs.first());
    std::printf("cpu while scanning: %.2f%% of one core (%.1f s)\n", 100.0 * scanCpu / scanWall,
                scanWall);
    std::printf("cpu while paused: %.3f%% of one core (10 s)\n", 100.0 * idleCpu / 10.0);
    delete main;
    return screenKept ? 0 : 1;
}
