#pragma once

#include "core/access_settings.h"
#include "input/auto_scanner.h"
#include "input/highlight.h"

#include <QAbstractButton>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

// The countdown of a button the pointer rests on: the highlight frame round the button (a
// TurnMark::CoredBand, black with a yellow core, as the scan's) and, along the button's foot
// inside the frame, a bar that fills from left to right, yellow on black, as the time runs out.
// One picture over the window, transparent to the mouse and out of the accessibility tree (a
// TurnFrame); its mask holds only the frame and the bar, so the button's caption stays in sight.
class DwellCountdown : public TurnFrame {
    Q_OBJECT

public:
    explicit DwellCountdown(QWidget *window);

    // Over `button` with the frame `frameWidth` thick; nullptr hides it.
    void follow(QAbstractButton *button, int frameWidth);
    QAbstractButton *button() const { return button_; }
    // 0 (just begun) to 1 (chosen); repaints the bar only, and only when it changes on screen.
    void setProgress(double progress);
    double progress() const { return progress_; }
    // Where the bar is drawn, in the countdown's own coordinates.
    QRect barRect() const;

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int filledWidth(double progress) const;

    QPointer<QAbstractButton> button_;
    double progress_ = 0;
};

// The corner target that stops and restarts choosing by pointing, so the pupil can rest their
// gaze: "Pausa" while pointing chooses, "Riprendi" under "In pausa" while it does not. It is
// chosen by resting the pointer on it too, and by a click. It lives in the window in use and sits
// in a corner where it covers no control.
class DwellPauseTarget : public QAbstractButton {
    Q_OBJECT

public:
    explicit DwellPauseTarget(QWidget *parent = nullptr);
    void showPaused(bool paused);
    bool showsPaused() const { return paused_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool paused_ = false;
};

// Choosing by resting the pointer ("Puntamento"), for pupils who point with a head mouse, an eye
// tracker or a joystick but cannot press anything. Made once for the run and installed on qApp,
// it watches the pointer over every window of the program:
//
// - when the pointer comes to rest on an enabled, visible button that nothing covers (any
//   QAbstractButton of the window in use; with a modal panel open, only the panel's), a
//   countdown of `dwellMs` starts on it, drawn by a DwellCountdown; when it completes, the
//   button is chosen as a click would choose it (a PanelButton is pressed, any other button
//   clicked). Leaving the button, or the button becoming disabled, hidden or covered, cancels.
// - The pointer may wander `tolerancePx` (at a height of 800 px, scaled with the window's
//   height) from where the countdown began; further, and the countdown starts again from there.
// - After a choice nothing is chosen until the pointer has moved away from the spot by more than
//   the tolerance, and the button chosen not before the pointer has left it: a pointer left at
//   rest never repeats a choice, even when a new screen puts another button under it. The pause
//   after a choice (`pauseAfterChoiceMs`) holds every countdown back that long.
// - A click or a key cancels the countdown under way (the adult beside the pupil has acted); the
//   button under the pointer then waits for the pointer to leave it.
// - The DwellPauseTarget in a corner of the window in use stops and restarts all this.
// - File choosers are Qt's own while it is on (Qt::AA_DontUseNativeDialogs): a chooser of the
//   desktop's would be no window of the program, out of the pointer's reach.
//
// No timer runs and nothing is repainted unless a countdown or the pause after a choice is under
// way. Time comes from a ScanTimer: QtScanTimer in the program, a fake in tests.
class DwellInput : public QObject {
    Q_OBJECT

public:
    // The countdown is redrawn this often while it runs.
    static constexpr int kFrameMs = 16;

    // `timer`: where time comes from (tests pass a fake); nullptr: a QtScanTimer.
    explicit DwellInput(ScanTimer *timer = nullptr, QObject *parent = nullptr);
    ~DwellInput() override;

    // Takes effect at once; with any method but Dwell nothing is watched and nothing shown.
    void setSettings(const AccessSettings &settings);
    const AccessSettings &settings() const { return settings_; }
    bool on() const;

    bool paused() const { return paused_; }
    void setPaused(bool paused);

    // The button whose countdown runs, and how far it has gone (0 to 1).
    QAbstractButton *counting() const { return counting_; }
    double progress() const;
    DwellCountdown *countdown() const { return countdown_; }
    DwellPauseTarget *pauseTarget() const { return pauseTarget_; }

    // Where every pointer event ends up: the pointer is at `global` (screen coordinates).
    void pointerAt(const QPoint &global);
    // A window of the program says the pointer has left it; the pointer is now at `global`
    // (where it was, when the window closed under it).
    void pointerLeft(const QPoint &global);

    // The button a click at `global` would reach and dwelling may choose: enabled, shown, not
    // covered, in the window in use; nullptr when none.
    static QAbstractButton *buttonAt(const QPoint &global);
    // The tolerance in pixels over `window` for the setting `tolerancePx`.
    static double toleranceOver(const QWidget *window, int tolerancePx);

signals:
    // A countdown starts on `button` (not when it starts again on the same button).
    void countdownStarted(QAbstractButton *button);
    // The countdown on `button` completed and the button was chosen.
    void chosen(QAbstractButton *button);
    void pausedChanged(bool paused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void timeout();
    void startOn(QAbstractButton *button, const QPoint &global, bool restart);
    void cancel();
    void complete();
    void blockUnderPointer();
    void ensurePauseTarget();
    void placePauseTarget();
    void schedulePlacing();
    QWidget *windowInUse() const;

    std::unique_ptr<ScanTimer> ownTimer_;
    ScanTimer &timer_;
    AccessSettings settings_;
    bool paused_ = false;

    QPointer<QAbstractButton> counting_;
    QPoint anchor_;              // where the countdown (re)started
    qint64 startedAt_ = 0;
    bool waitingForQuiet_ = false;   // the timer runs only to the end of the pause after a choice
    qint64 quietUntil_ = 0;

    bool pointerKnown_ = false;
    QPoint pointer_;             // the last place the pointer was seen
    // After a choice: the spot the pointer must leave, and the button it must leave.
    bool stillSinceChoice_ = false;
    QPoint choiceSpot_;
    QPointer<QWidget> choiceWindow_;
    QPointer<QAbstractButton> blocked_;

    QPointer<DwellCountdown> countdown_;
    QPointer<DwellPauseTarget> pauseTarget_;
    QPointer<QWidget> underPanel_;   // the window the target's window opened over, or itself
    bool placingPending_ = false;
    bool nativeDialogsWereOff_ = false;
};
