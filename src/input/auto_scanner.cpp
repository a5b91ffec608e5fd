#include "input/auto_scanner.h"

#include "input/panel_rules.h"

#include <QTimer>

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
    const QList<bool> available = availability ? availability() : QList<bool>();
    // nextScanStop goes on from the stop before the wanted one, so an unavailable one gives way
    // to the next.
    const int first = nextScanStop(available, wanted >= 0 && wanted < available.size() ? wanted - 1
                                                                                       : -1);
    begin_ = first;
    show(first);
    if (first >= 0)
        timer_.start(timing_.intervalMs + timing_.firstStopExtraMs);
    else
        timer_.stop();
}

void AutoScanner::stop()
{
    timer_.stop();
    paused_ = false;
    show(-1);
}

bool AutoScanner::press()
{
    if (paused_) {
        // Woken where the paused scan began: the pupil sees the same first stop again.
        beginAt(begin_);
        return false;
    }
    if (current_ < 0) {
        start();
        return false;
    }
    const int stop = current_;
    timer_.stop();
    if (chosen)
        chosen(stop);
    start();
    return true;
}

void AutoScanner::step()
{
    const int next = nextScanStop(availability ? availability() : QList<bool>(), current_);
    if (next < 0) {
        show(-1);
        return;
    }
    // Coming back to (or past) the stop the scan began on closes a round.
    const bool pastBegin = next > current_ ? current_ < begin_ && begin_ <= next
                                           : begin_ > current_ || begin_ <= next;
    if (pastBegin && ++rounds_ >= timing_.roundsBeforePause) {
        paused_ = true;
        show(-1);
        return;
    }
    show(next);
    timer_.start(timing_.intervalMs);
}

void AutoScanner::show(int stop)
{
    current_ = stop;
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
