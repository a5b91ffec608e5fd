#include "input/auto_scanner.h"

#include "input/panel_rules.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {
// Moves kept for judging a press read late: far more than any delay a busy machine makes.
constexpr int kTurnsKept = 32;
} // namespace

qint64 steadyClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 leastScanBeforePauseMs(int intervalMs, int stops)
{
    return std::max<qint64>(3 * qint64(intervalMs) * stops, kLeastScanBeforePauseMs);
}

QtScanTimer::QtScanTimer() : timer_(new QTimer)
{
    timer_->setSingleShot(true);
    // The highlight must move on time: coarse timers may fire up to 5% late.
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        if (timeout)
            timeout();
    });
}

QtScanTimer::~QtScanTimer()
{
    delete timer_;
}

void QtScanTimer::start(int ms)
{
    timer_->start(ms);
}

void QtScanTimer::stop()
{
    timer_->stop();
}

AutoScanner::AutoScanner(ScanTimer &timer, ScanTiming timing) : timer_(timer), timing_(timing)
{
    timer_.timeout = [this] { step(); };
}

AutoScanner::~AutoScanner()
{
    timer_.stop();
    timer_.timeout = nullptr;
}

void AutoScanner::start()
{
    beginAt(firstStop ? firstStop() : -1);
}

void AutoScanner::beginAt(int wanted)
{
    paused_ = false;
    rounds_ = 0;
    turns_.clear();
    began_ = timer_.nowMs();
    const QList<bool> available = availability ? availability() : QList<bool>();
    // nextScanStop goes on from the stop before the wanted one, so an unavailable one gives way
    // to the next.
    const int first = nextScanStop(available, wanted >= 0 && wanted < available.size() ? wanted - 1
                                                                                       : -1);
    begin_ = first;
    show(first, timing_.intervalMs + timing_.firstStopExtraMs);
}

void AutoScanner::stop()
{
    paused_ = false;
    show(-1, 0);
    // What was in turn may be gone with what is scanned: a press now begins a new scan.
    turns_.clear();
}

int AutoScanner::inTurnAt(qint64 ms) const
{
    for (auto turn = turns_.crbegin(); turn != turns_.crend(); ++turn) {
        if (turn->from <= ms)
            return turn->stop;
    }
    // Down before this scan began: its first stop is the one the pupil met.
    return turns_.isEmpty() ? current_ : turns_.first().stop;
}

bool AutoScanner::press(qint64 downAtMs)
{
    const qint64 now = timer_.nowMs();
    const int meant = inTurnAt(downAtMs < 0 ? now : std::min(downAtMs, now));
    if (meant < 0) {
        if (paused_)
            // Woken where the paused scan began: the pupil sees the same first stop again.
            beginAt(begin_);
        else
            start();
        return false;
    }
    timer_.stop();
    paused_ = false;
    if (chosen)
        chosen(meant);
    start();
    return true;
}

void AutoScanner::painted()
{
    if (current_ < 0 || seen_)
        return;
    seen_ = true;
    const qint64 now = timer_.nowMs();
    if (!turns_.isEmpty())
        turns_.last().from = now;
    if (now + stayMs_ > due_) {
        due_ = now + stayMs_;
        timer_.start(int(due_ - now));
    }
}

void AutoScanner::step()
{
    const QList<bool> available = availability ? availability() : QList<bool>();
    const int next = nextScanStop(available, current_);
    if (next < 0) {
        show(-1, 0);
        return;
    }
    // Coming back to (or past) the stop the scan began on closes a round.
    const bool pastBegin = next > current_ ? current_ < begin_ && begin_ <= next
                                           : begin_ > current_ || begin_ <= next;
    if (pastBegin && ++rounds_ >= timing_.roundsBeforePause) {
        const int stops = int(std::count(available.cbegin(), available.cend(), true));
        if (timer_.nowMs() - began_ >= leastScanBeforePauseMs(timing_.intervalMs, stops)) {
            paused_ = true;
            show(-1, 0);
            return;
        }
    }
    show(next, timing_.intervalMs);
}

void AutoScanner::show(int stop, int stayMs)
{
    const qint64 now = timer_.nowMs();
    current_ = stop;
    seen_ = false;
    stayMs_ = stayMs;
    turns_.append({stop, now});
    if (turns_.size() > kTurnsKept)
        turns_.removeFirst();
    // Timed from the move itself: what the move sets off below takes none of the stop's time.
    if (stop >= 0) {
        due_ = now + stayMs;
        timer_.start(stayMs);
    } else {
        timer_.stop();
    }
    if (highlighted)
        highlighted(stop);
}

bool SwitchFilter::down(qint64 ms)
{
    if (held_)
        return false;   // a key's auto-repeat, or a bouncing contact
    if (anyCounted_ && ms - lastCounted_ < pauseMs_)
        return false;
    held_ = true;
    counted_ = false;
    downAt_ = ms;
    if (acceptanceMs_ == 0)
        return accept(ms);
    return false;
}

bool SwitchFilter::up(qint64 ms)
{
    if (!held_)
        return false;
    held_ = false;
    if (counted_ || ms - downAt_ < acceptanceMs_)
        return false;
    return accept(ms);
}

bool SwitchFilter::accept(qint64 ms)
{
    counted_ = true;
    anyCounted_ = true;
    lastCounted_ = ms;
    return true;
}
