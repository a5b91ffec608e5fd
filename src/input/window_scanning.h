#pragma once

#include "core/access_settings.h"
#include "input/auto_scanner.h"
#include "input/button_panel.h"
#include "input/highlight.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class LetterBoard;

// The thick frame around the stop in turn, drawn over a window on top of its controls: a
// TurnMark::CoredBand (black with a yellow core, so it shows on light and dark faces alike), its
// mask holding only the band. It never takes the mouse or the focus and never changes a layout.
// It follows its button when the button or anything around it moves or resizes.
class HighlightFrame : public TurnFrame {
    Q_OBJECT

public:
    explicit HighlightFrame(QWidget *window);

    // Frames `button` (nullptr: hides). The thickness follows highlightWidth() for the size of
    // the window the frame is on (for a message panel, of the window it opens over).
    void follow(PanelButton *button, AccessSettings::HighlightSize size);
    PanelButton *button() const { return button_; }
    int frameWidth() const { return border(); }

signals:
    // The frame has just been painted where it stands now.
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<PanelButton> button_;
    QList<QPointer<QWidget>> watched_;   // the button and its parents up to the window
    AccessSettings::HighlightSize size_ = AccessSettings::HighlightSize::Small;
    bool placePending_ = false;
};

// What the switch methods add to every window of the program; runProgram (program.cpp) makes one
// for the run.
//
// With either switch method the focused button of the active window gets a HighlightFrame.
//
// With one switch it owns the only AutoScanner: the scan runs over the active window (the modal
// panel when one is open), whose stops are the buttons of all its button panels, those of its
// scan rings first in ring order. A new screen or message panel is thus scanned without doing
// anything: its panels are found when it becomes active. A scan begins on the first available
// button of the panel that holds the focus, on every new window, after every choice and after
// the program itself moves the focus; when a modal panel closes the scan goes back to the window
// underneath. A scan begins on the button that holds the focus when something other than the
// scan put it there (the report's "STAMPA" once the name is written), and on the first
// available button of its panel when the focus is still where the scan left it in that window
// (a key of the keypad just chosen).
// Each stop's time runs from the first paint of its frame. A visible LetterBoard in the active
// window is handed the scanner while it is shown.
//
// With "Mouse e tastiera" and "Puntamento" it does nothing and adds nothing to the windows.
class WindowScanning : public QObject {
    Q_OBJECT

public:
    // `timer`: where the scan's time comes from (tests pass a fake); nullptr: a QtScanTimer.
    explicit WindowScanning(ScanTimer *timer = nullptr, QObject *parent = nullptr);
    ~WindowScanning() override;

    // Takes effect at once: starts or stops scanning, new timing, new frame size.
    void setSettings(const AccessSettings &settings);
    const AccessSettings &settings() const { return settings_; }

    AutoScanner &scanner() { return scanner_; }
    // The button in turn (one switch) or focused (two switches); nullptr when none.
    PanelButton *stopInTurn() const;
    // The frame over `window`, if one has been made for it.
    HighlightFrame *frameOf(QWidget *window) const;
    // The window the scan runs over now.
    QWidget *scannedWindow() const { return window_; }
    // The letter board the scanner is lent to, if any.
    LetterBoard *letterBoard() const;

    // Buttons of `window` a scan walks, in scan order (available or not).
    static QList<PanelButton *> stopsOf(QWidget *window);

public slots:
    // One counted press of the switch, which went down at `downAtMs` on the scan's clock (-1:
    // now).
    void press(qint64 downAtMs = -1);

protected:
    // Sees letter boards come and go (with one switch only).
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A new stop is in turn (nullptr: none), for whatever speaks or shows it.
    void stopHighlighted(PanelButton *button);

private:
    bool oneSwitch() const;
    bool switchMethod() const;
    static QWidget *currentWindow();
    void onFocusChanged(QWidget *old, QWidget *now);
    void scheduleRefresh();
    void refresh();
    void startOn(QWidget *window);
    void lendTo(LetterBoard *board);
    void installCallbacks();
    void updateFrame();
    void sizeBoard(LetterBoard *board);

    std::unique_ptr<ScanTimer> ownTimer_;
    AutoScanner scanner_;
    AccessSettings settings_;
    QPointer<QWidget> window_;
    QPointer<LetterBoard> board_;
    bool lent_ = false;              // the scanner is the board's (even if it has gone)
    QPointer<LetterBoard> sizedBoard_;   // the board last given the frame width, and the width
    int sizedWidth_ = 0;
    QHash<QWidget *, QPointer<HighlightFrame>> frames_;
    QPointer<HighlightFrame> shown_;
    // In each window, the button the scan last gave the focus to.
    QHash<QWidget *, QPointer<PanelButton>> scanFocus_;
    bool moving_ = false;            // the scan itself is moving the focus
    bool focusMovedByProgram_ = false;
    bool refreshPending_ = false;
};
