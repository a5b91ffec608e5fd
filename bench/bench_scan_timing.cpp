// How closely the automatic scan keeps its interval, and what it costs: the letter board scanned
// by an AutoScanner on the real timer, offscreen or on the display given.
//
//   bench_scan_timing [interval_ms] [steps]
//
// Prints, for the steps taken: the lateness of each move against the interval (median, 95th
// percentile, worst), the CPU time used per second while scanning, and the CPU time used per
// second while the scan is paused (it should be nothing: no timer runs then).
#include "bench_cpu.h"
#include "input/auto_scanner.h"
#include "input/letter_board.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int interval = argc > 1 ? std::max(100, atoi(argv[1])) : 500;
    const int steps = argc > 2 ? std::max(5, atoi(argv[2])) : 40;

    LetterBoard board;
    board.resize(1280, 800);
    board.show();
    QtScanTimer timer;
    // Rounds enough for all the steps, then the pause.
    AutoScanner scanner(timer, {interval, 0, steps / int(LetterBoard::layout().size()) + 1});
    board.scanWith(&scanner);

    QElapsedTimer clock;
    QList<qint64> moves;
    const auto shown = scanner.highlighted;
    scanner.highlighted = [&](int stop) {
        shown(stop);
        moves << clock.nsecsElapsed();
        if (moves.size() == steps + 1 || stop < 0)
            QTimer::singleShot(0, &app, &QApplication::quit);
    };
    clock.start();
    const double cpuStart = cpuSeconds();
    scanner.start();
    app.exec();
    const double scanWall = double(clock.nsecsElapsed()) / 1e9;
    const double scanCpu = cpuSeconds() - cpuStart;

    QList<double> lateMs;
    for (qsizetype i = 1; i < moves.size(); ++i)
        lateMs << double(moves[i] - moves[i - 1]) / 1e6 - interval;
    std::sort(lateMs.begin(), lateMs.end());
    if (lateMs.isEmpty())
        return 1;

    // Paused: stop the scan the way a pupil who stops pressing does, and sit idle.
    scanner.stop();
    const double idleStart = cpuSeconds();
    QTimer::singleShot(5000, &app, &QApplication::quit);
    app.exec();
    const double idleCpu = cpuSeconds() - idleStart;

    board.scanWith(nullptr);
    const auto at = [&](double q) { return lateMs[qsizetype(q * double(lateMs.size() - 1))]; };
    std::printf("interval %d ms, %lld moves\n", interval, static_cast<long long>(lateMs.size()));
    std::printf("lateness ms: median %.2f, p95 %.2f, worst %.2f, earliest %.2f\n", at(0.5), at(0.95),
                lateMs.last(), lateMs.first());
    std::printf("cpu while scanning: %.2f%% of one core\n", 100.0 * scanCpu / scanWall);
    std::printf("cpu while paused: %.3f%% of one core (5 s)\n", 100.0 * idleCpu / 5.0);
    return 0;
}
