#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>

class QTimer;

// A one-shot timer the scanner asks for. Production uses QtScanTimer; tests move a fake clock.
class ScanTimer {
public:
    virtual ~ScanTimer() = default;
    // Calls timeout once, ms from now; a new start replaces the one pending.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    std::function<void()> timeout;
};

class QtScanTimer final : public ScanTimer {
public:
    QtScanTimer();
    ~QtScanTimer() override;
    void start(int ms) override;
    void stop() override;

private:
    QTimer *timer_;
};

struct ScanTiming {
    int intervalMs = 1500;
    // Added to the interval on the stop where a scan begins, so the pupil sees where it starts.
    int firstStopExtraMs = 1500;
    // Full rounds without a press before the scan pauses.
    int roundsBeforePause = 3;
};

// Automatic scanning for one switch: the highlight moves by itself from stop to stop and the
// switch chooses the stop in turn. Stops are positions in a list (the stops of a ScanRing);
// `availability` tells which of them can be chosen now, and is asked again at every step, so
// stops that become disabled or covered are skipped at once.
//
// After the given number of full rounds without a press the scan pauses with no highlight and
// no timer running; the next press only wakes it, on the stop it began on. A round ends when the scan comes back to the
// stop it began on. After a choice the scan begins again where `firstStop` says (by default the
// first stop of whatever the choice left available).
class AutoScanner {
public:
    AutoScanner(ScanTimer &timer, ScanTiming timing);
    ~AutoScanner();

    std::function<QList<bool>()> availability;
    // The stop now in turn, -1 for none (paused, stopped or nothing available).
    std::function<void(int stop)> highlighted;
    // A press chose this stop; the scan begins again after this returns.
    std::function<void(int stop)> chosen;
    // Where a scan begins (on start, on waking and after a choice): a stop, or -1 for the first
    // available one. Unset: the first available one. An unavailable stop begins at the next.
    std::function<int()> firstStop;

    void setTiming(ScanTiming timing) { timing_ = timing; }
    // Starts from the first available stop; also what a new screen or panel calls.
    void start();
    void stop();
    // The switch was pressed. True when it chose a stop, false when it woke a paused scan or
    // there was nothing to choose.
    bool press();

    int current() const { return current_; }
    bool paused() const { return paused_; }

private:
    void beginAt(int wanted);
    void step();
    void show(int stop);

    ScanTimer &timer_;
    ScanTiming timing_;
    int current_ = -1;
    int begin_ = -1;   // the stop this scan began on: passing it again ends a round
    int rounds_ = 0;
    bool paused_ = false;
};

// Tremor filters on the switch, fed with the times (ms, any steady clock) of its presses and
// releases. A press counts once held for the acceptance time (at once when that is 0, else on
// release); presses that begin within the pause after a counted press are ignored whole.
class SwitchFilter {
public:
    SwitchFilter(int acceptanceMs, int pauseAfterChoiceMs)
        : acceptanceMs_(acceptanceMs), pauseMs_(pauseAfterChoiceMs) {}

    // Each returns true when that event makes a press count.
    bool down(qint64 ms);
    bool up(qint64 ms);

private:
    bool accept(qint64 ms);

    int acceptanceMs_;
    int pauseMs_;
    bool held_ = false;       // a press being followed
    bool counted_ = false;    // that press has already counted
    qint64 downAt_ = 0;
    qint64 lastCounted_ = 0;
    bool anyCounted_ = false;
};
