#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>

class QTimer;

// Milliseconds on the steady clock the program's scan and switch share.
qint64 steadyClockMs();

// A one-shot timer the scanner asks for, and the clock it runs on. Production uses QtScanTimer
// (the steady clock); tests move a fake clock.
class ScanTimer {
public:
    virtual ~ScanTimer() = default;
    // Calls timeout once, ms from now; a new start replaces the one pending.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual qint64 nowMs() const = 0;
    std::function<void()> timeout;
};

class QtScanTimer final : public ScanTimer {
public:
    QtScanTimer();
    ~QtScanTimer() override;
    void start(int ms) override;
    void stop() override;
    qint64 nowMs() const override { return steadyClockMs(); }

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

// However few the stops, a scan left alone runs at least this long before it pauses: three
// times the interval for each stop it can show, and never less than kLeastScanBeforePauseMs.
constexpr int kLeastScanBeforePauseMs = 10000;
qint64 leastScanBeforePauseMs(int intervalMs, int stops);

// Automatic scanning for one switch: the highlight moves by itself from stop to stop and the
// switch chooses the stop in turn. Stops are positions in a list (the stops of a ScanRing);
// `availability` tells which of them can be chosen now, and is asked again at every step, so
// stops that become disabled or covered are skipped at once.
//
// Each stop stays in turn for the interval from the moment its highlight is seen: from its
// move, or from the first paint of its highlight when the owner reports it with painted().
// The next move is due at that moment plus the interval, a time on the clock: the work done
// on a move (focus, frame, speech) and a late paint never shorten a stop nor add up.
//
// After the given number of full rounds without a press, and no sooner than
// leastScanBeforePauseMs() after the scan began, the scan pauses with no highlight and no timer
// running; the next press only wakes it, on the stop it began on. A round ends when the scan
// comes back to the stop it began on. After a choice the scan begins again where `firstStop`
// says (by default the first stop of whatever the choice left available).
//
// A press chooses the stop that was in turn when the switch went down, which may be read a
// little later: a stop before the one now in turn, or the last one before a pause.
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
    // The switch was pressed, going down at `downAtMs` on the timer's clock (-1: now). True
    // when it chose a stop, false when it woke a paused scan or there was nothing to choose.
    bool press(qint64 downAtMs = -1);
    // The highlight of the stop in turn has just been painted; the first paint after a move
    // starts the stop's time.
    void painted();

    int current() const { return current_; }
    bool paused() const { return paused_; }

private:
    // A stop (or -1 for none) in turn from `from` on.
    struct Turn {
        int stop;
        qint64 from;
    };

    void beginAt(int wanted);
    void step();
    void show(int stop, int stayMs);
    int inTurnAt(qint64 ms) const;

    ScanTimer &timer_;
    ScanTiming timing_;
    int current_ = -1;
    int begin_ = -1;   // the stop this scan began on: passing it again ends a round
    int rounds_ = 0;
    bool paused_ = false;
    qint64 began_ = 0;        // when this scan began
    qint64 due_ = 0;          // when the stop in turn gives way to the next
    int stayMs_ = 0;          // how long the stop in turn stays
    bool seen_ = false;       // its first paint has been reported
    QList<Turn> turns_;       // the last moves of this scan, oldest first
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
    // When the press that counted last went down.
    qint64 downAt() const { return downAt_; }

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
