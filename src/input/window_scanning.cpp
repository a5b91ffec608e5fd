/*
 * Draws the thick frame around the stop in turn and, with one switch, drives the one AutoScanner
 * over the buttons of the active window. A HighlightFrame watches its button, every parent up to
 * the window, and the window itself, and places itself again when any of them moves or resizes.
 * WindowScanning reads focus changes and window changes, and defers them into refresh(). refresh()
 * then either lends the scanner to a visible letter board, takes it back, or starts the scan
 * again. The scan's highlighted callback records, for each window, the button the scan last
 * focused. firstStop compares the focus with that record to tell the program's own focus moves
 * from the scan's.
 */
#include "input/window_scanning.h"

#include "input/button_panel.h"
#include "input/highlight.h"
#include "input/letter_board.h"
#include "input/ring_scanning.h"
#include "input/scan_ring.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {

// Walks from `w` up through its parents; null gives false.
bool insideLetterBoard(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const LetterBoard *>(w))
            return true;
    }
    return false;
}

// A null button, or one with no panel, counts as unavailable.
bool isAvailable(const PanelButton *b)
{
    return b && b->panel() && b->panel()->isAvailable(b->index());
}

// A panel belongs to the window its buttons are shown in; the letter board scans its own keys.
bool panelOfWindow(const ButtonPanel *panel, const QWidget *window)
{
    // A panel is judged by its first button, so a panel with no button 0 belongs to no window and
    // is never scanned.
    const PanelButton *first = panel->button(0);
    return first && first->window() == window && !insideLetterBoard(first);
}

// The frame scales with the screen the window stands for: a message panel or a small screen
// takes the size of the window it opens over.
QSize referenceSize(const QWidget *window)
{
    // A window with a parent widget takes the size of that parent's top window.
    const QWidget *parent = window->parentWidget();
    return parent ? parent->window()->size() : window->size();
}

} // namespace

// --- HighlightFrame ------------------------------------------------------------------------

HighlightFrame::HighlightFrame(QWidget *window) : TurnFrame(window, TurnMark::CoredBand)
{
    setObjectName(QStringLiteral("CorniceTurno"));
    hide();
}

// The filters are moved only when the button changes. Destroyed widgets in the old list are
// skipped. The size is stored and place() runs on every call, so a new HighlightSize shows even
// for the same button. With nullptr no filter is installed and place() hides the frame.
void HighlightFrame::follow(PanelButton *button, AccessSettings::HighlightSize size)
{
    if (button != button_) {
        for (const QPointer<QWidget> &w : std::as_const(watched_)) {
            if (w)
                w->removeEventFilter(this);
        }
        watched_.clear();
        button_ = button;
        for (QWidget *w = button; w && w != window(); w = w->parentWidget()) {
            w->installEventFilter(this);
            watched_.append(w);
        }
        // The top window is watched as well, so a window resize places the frame again; the frame
        // never watches itself.
        if (window() != this)
            window()->installEventFilter(this);
    }
    size_ = size;
    place();
}

bool HighlightFrame::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (button_)
            place();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // Also sent while a window is being taken down, its buttons half gone: the frame only
        // hides now and looks at the button again once the change is over.
        if (event->type() == QEvent::Hide)
            hide();
        // Several shows and hides in a row lead to a single deferred place().
        if (!placePending_) {
            placePending_ = true;
            QTimer::singleShot(0, this, [this] {
                placePending_ = false;
                if (button_)
                    place();
            });
        }
        break;
    default:
        break;
    }
    // Events are only looked at, never eaten.
    return QWidget::eventFilter(watched, event);
}

void HighlightFrame::place()
{
    QWidget *top = window();
    // Hides when the button is gone (the QPointer is null), is hidden, or now sits in another
    // window.
    if (!button_ || !button_->isVisible() || button_->window() != top) {
        hide();
        return;
    }
    const int w = highlightWidth(referenceSize(top), size_);
    setBorder(w);
    const QRect target(button_->mapTo(top, QPoint(0, 0)), button_->size());
    // Round the button, kept inside the window: at an edge the frame comes in over the button.
    const QRect outer = target.adjusted(-w, -w, w, w) & top->rect();
    // With no room left for a hole inside the band (e.g. w = 8 and an outer width of 16) nothing
    // is shown.
    if (outer.width() <= 2 * w || outer.height() <= 2 * w) {
        hide();
        return;
    }
    setGeometry(outer);
    const QRect local(QPoint(0, 0), outer.size());
    // Only the band is drawn, so the button stays visible inside it.
    setMask(turnBand(local, w));
    raise();
    show();
    update();
}

void HighlightFrame::paintEvent(QPaintEvent *event)
{
    TurnFrame::paintEvent(event);
    // Emitted after every paint; WindowScanning uses it to start the stop's time.
    emit painted();
}

// --- WindowScanning ------------------------------------------------------------------------

WindowScanning::WindowScanning(ScanTimer *timer, QObject *parent)
    : QObject(parent),
      ownTimer_(timer ? nullptr : std::make_unique<QtScanTimer>()),
      scanner_(timer ? *timer : *ownTimer_, ScanTiming{})
{
    // Both widget focus changes and window focus changes lead to a deferred refresh.
    connect(qApp, &QApplication::focusChanged, this, &WindowScanning::onFocusChanged);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowScanning::scheduleRefresh);
    installCallbacks();
}

WindowScanning::~WindowScanning()
{
    // The board gives up its pointer to the scanner before the scanner is destroyed.
    if (board_)
        board_->scanWith(nullptr);
    scanner_.stop();
    // Frames still alive are deleted here; the QPointer is null for those that went with their
    // window.
    for (const QPointer<HighlightFrame> &frame : std::as_const(frames_))
        delete frame.data();
}

bool WindowScanning::oneSwitch() const
{
    return settings_.inputMethod == AccessSettings::InputMethod::OneSwitch;
}

bool WindowScanning::switchMethod() const
{
    return oneSwitch() || settings_.inputMethod == AccessSettings::InputMethod::TwoSwitches;
}

QWidget *WindowScanning::currentWindow()
{
    // A modal panel takes every input until it closes, even before its window is active.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Ring panels come first in ring order, then the window's other panels. Duplicates, panels of
// another window and letter-board panels are left out. A null window gives an empty list.
QList<PanelButton *> WindowScanning::stopsOf(QWidget *window)
{
    QList<PanelButton *> stops;
    if (!window)
        return stops;
    QList<ButtonPanel *> panels;
    for (ScanRing *ring : window->findChildren<ScanRing *>()) {
        for (ButtonPanel *panel : ring->panels()) {
            if (!panels.contains(panel) && panelOfWindow(panel, window))
                panels.append(panel);
        }
    }
    for (ButtonPanel *panel : window->findChildren<ButtonPanel *>()) {
        if (!panels.contains(panel) && panelOfWindow(panel, window))
            panels.append(panel);
    }
    for (ButtonPanel *panel : std::as_const(panels))
        stops.append(panel->buttonsInFocusOrder());
    return stops;
}

PanelButton *WindowScanning::stopInTurn() const
{
    // Outside the switch methods there is no stop in turn and so no frame.
    if (!switchMethod())
        return nullptr;
    auto *focused = qobject_cast<PanelButton *>(QApplication::focusWidget());
    // The focus must be on an available panel button outside a letter board.
    if (!isAvailable(focused) || insideLetterBoard(focused))
        return nullptr;
    // With one switch nothing is in turn while the board holds the scanner or before the scan has
    // a current stop.
    if (oneSwitch() && (lent_ || scanner_.current() < 0))
        return nullptr;
    return focused;
}

LetterBoard *WindowScanning::letterBoard() const
{
    return board_;
}

HighlightFrame *WindowScanning::frameOf(QWidget *window) const
{
    return frames_.value(window);
}

void WindowScanning::setSettings(const AccessSettings &settings)
{
    const AccessSettings before = settings_;
    settings_ = settings;
    // The filter on qApp sees letter boards show and hide; it is needed only with one switch.
    if (oneSwitch())
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    scanner_.setTiming({settings.scanIntervalMs, settings.firstStopExtraMs,
                        settings.roundsBeforePause});
    // Leaving one switch gives the scanner back and forgets the window. Returning to one switch
    // changes inputMethod, so it always starts afresh.
    if (!oneSwitch()) {
        if (lent_)
            lendTo(nullptr);
        scanner_.stop();
        window_ = nullptr;
    } else if (before.inputMethod != settings.inputMethod || before.scanIntervalMs
                   != settings.scanIntervalMs || before.firstStopExtraMs != settings.firstStopExtraMs
               || before.roundsBeforePause != settings.roundsBeforePause) {
        // A new timing shows at once: the scan begins again with it.
        window_ = nullptr;
        if (lent_)
            lendTo(nullptr);
        refresh();
    }
    // Any other change, such as the highlight size, only resizes the frame.
    updateFrame();
}

void WindowScanning::installCallbacks()
{
    // The stop list is read from the current window each time it is asked for.
    scanButtonsWith(scanner_, [] { return stopsOf(currentWindow()); });
    // The scan starts on the focused button when the focus is not where the scan last left it in
    // that window. Example: the program focuses "STAMPA", which differs from scanFocus_, so the
    // scan starts there. Otherwise it starts on the first stop of the focused panel.
    scanner_.firstStop = [this] {
        const QList<PanelButton *> stops = stopsOf(currentWindow());
        auto *focused = qobject_cast<PanelButton *>(QApplication::focusWidget());
        if (focused && focused != scanFocus_.value(focused->window()) && isAvailable(focused)) {
            if (const int at = int(stops.indexOf(focused)); at >= 0)
                return at;
        }
        return firstStopOfFocusedPanel(stops);
    };
    // The callback set by scanButtonsWith is kept and wrapped.
    const auto focusStop = scanner_.highlighted;
    scanner_.highlighted = [this, focusStop](int stop) {
        // moving_ lets onFocusChanged ignore the scan's own focus move. Without it, every step
        // would look like a program move and restart the scan.
        moving_ = true;
        focusStop(stop);
        moving_ = false;
        if (PanelButton *b = stop >= 0 ? stopsOf(currentWindow()).value(stop) : nullptr) {
            // Entries whose button was destroyed are dropped before the new one is stored.
            scanFocus_.removeIf([](const auto &entry) { return entry.value().isNull(); });
            scanFocus_[b->window()] = b;
        }
        updateFrame();
        emit stopHighlighted(stop >= 0 ? stopInTurn() : nullptr);
    };
}

void WindowScanning::press(qint64 downAtMs)
{
    if (!oneSwitch())
        return;
    scanner_.press(downAtMs);
    // Whatever the choice did in this window has been scanned from afresh already; a window that
    // came up meanwhile is taken up below.
    focusMovedByProgram_ = false;
    // Takes up a window or letter board that appeared because of the choice.
    refresh();
}

bool WindowScanning::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only letter boards' show and hide events matter; the event is passed on.
    if ((type == QEvent::Show || type == QEvent::Hide) && qobject_cast<LetterBoard *>(watched))
        scheduleRefresh();
    return QObject::eventFilter(watched, event);
}

void WindowScanning::onFocusChanged(QWidget *, QWidget *now)
{
    // Focus moves made by the scan are handled in the highlighted callback.
    if (moving_)
        return;
    updateFrame();
    if (!oneSwitch())
        return;
    auto *button = qobject_cast<PanelButton *>(now);
    if (button && !lent_) {
        const QList<PanelButton *> stops = stopsOf(currentWindow());
        // A focused button that is not the current stop was moved there by the program, so the
        // next refresh restarts the scan. stops.value(-1) is null, so before the scan starts any
        // button counts.
        if (stops.value(scanner_.current()) != button)
            focusMovedByProgram_ = true;
    }
    scheduleRefresh();
}

void WindowScanning::scheduleRefresh()
{
    // Calls arriving before the deferred refresh runs are merged into it.
    if (!oneSwitch() || refreshPending_)
        return;
    refreshPending_ = true;
    // Once the change is complete: a window being shown moves the focus several times.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        refresh();
    });
}

// Order matters. A visible board takes the scanner first; otherwise a lent scanner comes back and
// starts at once; otherwise the scan restarts only on a new window or a program focus move.
void WindowScanning::refresh()
{
    if (!oneSwitch())
        return;
    QWidget *window = currentWindow();
    LetterBoard *board = nullptr;
    if (window) {
        // The first visible board found is the one lent.
        for (LetterBoard *b : window->findChildren<LetterBoard *>()) {
            if (b->isVisible()) {
                board = b;
                break;
            }
        }
    }
    if (board) {
        // The same board keeps the scanner it already holds.
        if (board != board_)
            lendTo(board);
        window_ = window;
        focusMovedByProgram_ = false;
        updateFrame();
        return;
    }
    if (lent_) {
        lendTo(nullptr);
        startOn(window);
        return;
    }
    if (window != window_ || focusMovedByProgram_)
        startOn(window);
}

void WindowScanning::startOn(QWidget *window)
{
    window_ = window;
    focusMovedByProgram_ = false;
    scanner_.start();
}

// The previous board is released first, so at most one board holds the scanner. The scan stops
// either way.
void WindowScanning::lendTo(LetterBoard *board)
{
    if (board_)
        board_->scanWith(nullptr);
    board_ = board;
    lent_ = board != nullptr;
    scanner_.stop();
    if (board) {
        // A board that goes away without being hidden first gives the scanner back too.
        connect(board, &QObject::destroyed, this, &WindowScanning::scheduleRefresh,
                Qt::UniqueConnection);
        scanner_.firstStop = nullptr;
        sizeBoard(board);
        board->scanWith(&scanner_);
    } else {
        // Installs the window callbacks again, including the firstStop cleared when lending.
        installCallbacks();
    }
}

void WindowScanning::sizeBoard(LetterBoard *board)
{
    const int width = highlightWidth(referenceSize(board->window()), settings_.highlightSize);
    // Repeated calls on focus changes do nothing unless the board or the width changed.
    if (board == sizedBoard_ && width == sizedWidth_)
        return;
    sizedBoard_ = board;
    sizedWidth_ = width;
    board->setHighlightWidth(width);
}

void WindowScanning::updateFrame()
{
    // The letter board frames its own stops, as thick as the settings say.
    if (switchMethod()) {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto *board = qobject_cast<LetterBoard *>(w)) {
                sizeBoard(board);
                break;
            }
        }
    }
    PanelButton *button = stopInTurn();
    // follow(nullptr) hides the old frame when nothing is in turn or the button moved to another
    // window.
    if (shown_ && (!button || shown_->window() != button->window())) {
        shown_->follow(nullptr, settings_.highlightSize);
        shown_ = nullptr;
    }
    if (!button)
        return;
    QWidget *window = button->window();
    // A window whose frame has been destroyed gets a new one.
    frames_.removeIf([](const auto &entry) { return entry.value().isNull(); });
    QPointer<HighlightFrame> &frame = frames_[window];
    if (!frame) {
        frame = new HighlightFrame(window);
        // Only a one-switch scan that is not lent times its stops from this paint.
        connect(frame, &HighlightFrame::painted, this, [this] {
            if (oneSwitch() && !lent_)
                scanner_.painted();
        });
    }
    frame->follow(button, settings_.highlightSize);
    shown_ = frame;
}
