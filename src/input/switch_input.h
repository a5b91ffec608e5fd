#pragma once

#include "core/access_settings.h"
#include "input/auto_scanner.h"

#include <QObject>

#include <functional>

class QEvent;
class QKeyEvent;
class QMouseEvent;

// The one switch, installed on qApp as an event filter so it sees every key and click of every
// window of the program before any widget does.
//
// With "Un sensore" the switch's events (the chosen key or the left mouse button, presses,
// auto-repeats and releases) are eaten, so a click never also presses the button under the
// pointer and SPACE never also moves the focus; a press that passes the tremor filters emits
// pressed(). Every other key and mouse button works as usual; with "any key" every key except a
// lone modifier (Shift, Ctrl, Alt, AltGr, Meta) is the switch.
//
// A press is timed by its event's own time stamp (when the key or button went down), carried
// over to the switch's clock, not by when the program gets round to reading it: on a busy
// machine that may be a good part of a second later. The tremor filters and the scan judge
// that time.
//
// With "Mouse e tastiera" and "Due sensori" every event passes untouched and the tremor filters
// do not apply: two-switch panels act the moment SPACE or ENTER goes down and a held SPACE keeps
// moving, which filters that count a press on its release would change.
class SwitchInput : public QObject {
    Q_OBJECT

public:
    explicit SwitchInput(QObject *parent = nullptr);

    void setSettings(const AccessSettings &settings);
    // Milliseconds on a steady clock, the scan's (steadyClockMs()); tests move time by hand.
    void setClock(std::function<qint64()> nowMs);

    // When an event with this time stamp (ms on the window system's clock; 0 for none) took
    // place, on the switch's clock. The distance between the two clocks is taken as the least
    // seen so far, the event read soonest after it happened; a stamp further back than
    // kLongestReadDelayMs (a clock that wrapped or was reset) starts the reckoning again.
    qint64 eventTime(quint64 stamp);
    static constexpr qint64 kLongestReadDelayMs = 10000;

signals:
    // One counted switch press (one-switch method), after the tremor filters; `downAtMs` is
    // when the switch went down, on the switch's clock.
    void pressed(qint64 downAtMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isSwitchKey(const QKeyEvent &event) const;
    bool isSwitchClick(QObject *watched, const QMouseEvent &event) const;
    void down(int source, qint64 ms);
    void up(int source, qint64 ms);

    AccessSettings settings_;
    SwitchFilter filter_{0, 0};
    std::function<qint64()> now_;
    int held_ = 0;   // the key (or kMouse) whose press the filter follows; 0 for none
    bool reckoned_ = false;   // clockOffset_ has been taken from an event
    qint64 clockOffset_ = 0;  // the switch's clock less the window system's
};
