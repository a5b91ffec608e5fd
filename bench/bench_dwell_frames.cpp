// Choosing by pointing, as the program draws it: while the pointer rests on a button, the time
// between two paints of its countdown (the bar filling) and the CPU the countdown takes; then
// the CPU with the pointer resting on nothing, where no timer should run at all.
//
//   bench_dwell_frames [countdowns] [dwell_ms]
//
// Runs on whatever platform Qt is given (xcb in Xvfb, or offscreen). The pointer is handed to
// the dwell input directly, as its event filter hands it every pointer event.
#include "input/dwell_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double at(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int countdowns = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int dwellMs = argc > 2 ? std::max(500, atoi(argv[2])) : 1200;

    QWidget window;
    window.resize(800, 600);
    auto *button = new QPushButton(QStringLiteral("Avanti"), &window);
    button->setGeometry(300, 250, 200, 100);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 1;

    DwellInput dwell;
    AccessSettings s;
    s.inputMethod = AccessSettings::InputMethod::Dwell;
    s.dwellMs = dwellMs;
    s.pauseAfterChoiceMs = 0;
    dwell.setSettings(s);
    QTest::qWait(100);

    const QPoint onButton = button->mapToGlobal(button->rect().center());
    const QPoint onNothing = window.mapToGlobal(QPoint(40, 560));
    QElapsedTimer clock;
    clock.start();
    std::vector<double> gaps;
    std::vector<int> paintsPerCountdown;
    double last = -1;
    int paints = 0;
    QMetaObject::Connection painted;
    QObject::connect(&dwell, &DwellInput::countdownStarted, [&] {
        if (!painted && dwell.countdown())
            painted = QObject::connect(dwell.countdown(), &DwellCountdown::painted, [&] {
                const double now = double(clock.nsecsElapsed()) / 1e6;
                if (last >= 0)
                    gaps.push_back(now - last);
                last = now;
                ++paints;
            });
    });

    double countdownCpu = 0, countdownWall = 0;
    for (int i = 0; i < countdowns; ++i) {
        QEventLoop loop;
        auto done = QObject::connect(&dwell, &DwellInput::chosen, &loop, &QEventLoop::quit);
        last = -1;
        paints = 0;
        const double c0 = cpuMs();
        const qint64 w0 = clock.elapsed();
        dwell.pointerAt(onButton);
        loop.exec();
        countdownCpu += cpuMs() - c0;
        countdownWall += double(clock.elapsed() - w0);
        QObject::disconnect(done);
        paintsPerCountdown.push_back(paints);
        dwell.pointerAt(onNothing);
        QTest::qWait(50);
    }

    // At rest on nothing: five seconds of the bare event loop (QTest::qWait would wake it itself).
    dwell.pointerAt(onNothing);
    QTest::qWait(200);
    const double r0 = cpuMs();
    QElapsedTimer rest;
    rest.start();
    {
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double restCpu = cpuMs() - r0;
    const double restWall = double(rest.elapsed());

    std::vector<double> counts(paintsPerCountdown.begin(), paintsPerCountdown.end());
    std::printf("countdowns: %d of %d ms, paints per countdown median %.0f (min %.0f)\n", countdowns,
                dwellMs, at(counts, 0.5), at(counts, 0));
    std::printf("frame gap ms: median %.1f, p95 %.1f, worst %.1f\n", at(gaps, 0.5), at(gaps, 0.95),
                at(gaps, 1.0));
    std::printf("cpu during countdowns: %.1f%% of one core\n", 100 * countdownCpu / countdownWall);
    std::printf("cpu at rest on nothing: %.2f%% of one core over %.1f s\n", 100 * restCpu / restWall,
                restWall / 1000);
    return 0;
}
