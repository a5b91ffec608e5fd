/*
 * Turns a resting pointer into button choices for the whole application. DwellInput filters every
 * event of qApp: pointer moves go through pointerAt, which starts, restarts or cancels a countdown
 * on the button under the pointer. The ScanTimer's ticks go through timeout, which advances the
 * DwellCountdown bar and calls complete once dwellMs has passed. After a choice,
 * stillSinceChoice_, blocked_ and quietUntil_ hold off the next countdown. A DwellPauseTarget is
 * kept in the least crowded corner of the window in use by queued calls to placePauseTarget.
 */
#include "input/dwell_input.h"

#include "input/button_panel.h"
#include "palette/colours.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// A message panel or a small screen counts at the size of the window it opens over, as the
// highlight frame does.
QSize referenceSize(const QWidget *window)
{
    // A window's parentWidget is the window it opened over, so a 400 px tall panel over an 800 px
    // main window counts as 800 px.
    const QWidget *parent = window->parentWidget();
    return parent ? parent->window()->size() : window->size();
}

double distance(const QPoint &a, const QPoint &b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

bool isInside(const QWidget *window, const QWidget *outer)
{
    // True when outer is the window itself or any window it opened over, so a panel opened from
    // the modal panel still counts as inside it.
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (w == outer)
            return true;
    }
    return false;
}

// What a pupil can operate: buttons, text boxes, the menu bar, anything that takes the focus.
bool isControl(const QWidget *w)
{
    // The focus test also admits controls that are neither buttons nor text boxes, such as lists.
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QMenuBar *>(w) || w->focusPolicy() != Qt::NoFocus;
}

} // namespace

// --- DwellCountdown ------------------------------------------------------------------------

DwellCountdown::DwellCountdown(QWidget *window) : TurnFrame(window, TurnMark::CoredBand)
{
    setObjectName(QStringLiteral("ContoAllaRovescia"));
    hide();
}

void DwellCountdown::follow(QAbstractButton *button, int frameWidth)
{
    // Stored before the checks below, so hiding leaves nullptr here; the progress is reset so
    // every new target starts with an empty bar.
    button_ = button;
    setBorder(frameWidth);
    progress_ = 0;
    QWidget *top = window();
    // Hides when there is no button, when the button is in another top-level window, or when the
    // countdown itself has no parent window.
    if (!button || button->window() != top || top == this) {
        hide();
        return;
    }
    const int w = border();
    // The button in window coordinates, grown by the frame on each side and cut to the window: a
    // 200x80 button at (100,50) with w = 6 gives 212x92 at (94,44).
    const QRect target(button->mapTo(top, QPoint(0, 0)), button->size());
    const QRect outer = target.adjusted(-w, -w, w, w) & top->rect();
    // Once cut to the window, there may be no room left inside the band.
    if (outer.width() <= 2 * w || outer.height() <= 2 * w) {
        hide();
        return;
    }
    setGeometry(outer);
    // The mask keeps the rest of the button visible: only the band and the bar cover it.
    setMask(turnBand(QRect(QPoint(0, 0), outer.size()), w).united(barRect()));
    // Raised so the countdown stays above siblings added after it.
    raise();
    show();
    update();
}

QRect DwellCountdown::barRect() const
{
    const int w = border();
    const QRect inner = rect().adjusted(w, w, -w, -w);
    // A fifth of the inner height, at least 6: inner 80 gives 16, inner 20 gives 6. The max keeps
    // the clamp's range valid when the inner height is under 6.
    const int h = std::clamp(inner.height() / 5, 6, std::max(6, inner.height()));
    // QRect's bottom is inclusive, hence the + 1 that puts the bar flush with the foot.
    return QRect(inner.left(), inner.bottom() - h + 1, inner.width(), h);
}

int DwellCountdown::filledWidth(double progress) const
{
    // Inside a 2 px black edge: a bar 200 wide has 196 to fill, and progress 0.5 gives 98.
    const QRect bar = barRect().adjusted(2, 2, -2, -2);
    return int(std::lround(std::clamp(progress, 0.0, 1.0) * std::max(0, bar.width())));
}

void DwellCountdown::setProgress(double progress)
{
    // Compares pixel widths, so a 16 ms tick that moves the fill by less than a pixel repaints
    // nothing.
    const int before = filledWidth(progress_);
    progress_ = progress;
    if (filledWidth(progress_) != before)
        update(barRect());
}

void DwellCountdown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The frame, as the scan's frame.
    paintTurnMark(p, rect(), border(), mark());
    // The bar: black, filling with yellow from the left.
    const QRect bar = barRect();
    p.fillRect(bar, colours::black);
    const QRect inside = bar.adjusted(2, 2, -2, -2);
    p.fillRect(QRect(inside.topLeft(), QSize(filledWidth(progress_), inside.height())),
               colours::yellow);
    // Emitted after every paint, so observers know when a frame has been drawn.
    emit painted();
}

// --- DwellPauseTarget ----------------------------------------------------------------------

DwellPauseTarget::DwellPauseTarget(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("cmdPausaPuntamento"));
    // Keyboard focus never lands on the target; it is chosen by pointer or click only.
    setFocusPolicy(Qt::NoFocus);
    showPaused(false);
}

void DwellPauseTarget::showPaused(bool paused)
{
    paused_ = paused;
    setText(paused ? QStringLiteral("Riprendi") : QStringLiteral("Pausa"));
    setAccessibleDescription(paused ? QStringLiteral("In pausa") : QString());
    update();
}

QSize DwellPauseTarget::sizeHint() const
{
    return {160, 80};
}

void DwellPauseTarget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect all = rect();
    // One sixteenth of the height, at least 2: an 80 px target gets a 5 px black edge.
    const int border = std::max(2, height() / 16);
    p.fillRect(all, colours::black);
    const QRect face = all.adjusted(border, border, -border, -border);
    p.fillRect(face, paused_ ? colours::yellow : colours::white);
    QFont f = font();
    f.setBold(true);
    p.setPen(colours::black);
    if (paused_) {
        QRect top = face, bottom = face;
        // The upper 2/5 of the face holds "In pausa" and the rest holds the caption. A 70 px face
        // at y = 5 gets rows 5–33 (font 19) and 34–74 (font 20).
        top.setBottom(face.top() + face.height() * 2 / 5);
        bottom.setTop(top.bottom() + 1);
        f.setPixelSize(std::max(8, top.height() * 2 / 3));
        p.setFont(f);
        p.drawText(top, Qt::AlignCenter, QStringLiteral("In pausa"));
        f.setPixelSize(std::max(8, bottom.height() / 2));
        p.setFont(f);
        p.drawText(bottom, Qt::AlignCenter, text());
    } else {
        f.setPixelSize(std::max(8, face.height() * 2 / 5));
        p.setFont(f);
        p.drawText(face, Qt::AlignCenter, text());
    }
}

// --- DwellInput ----------------------------------------------------------------------------

DwellInput::DwellInput(ScanTimer *timer, QObject *parent)
    : QObject(parent),
      ownTimer_(timer ? nullptr : std::make_unique<QtScanTimer>()),
      timer_(timer ? *timer : *ownTimer_)
{
    // All ticks come to timeout, whether they belong to a countdown or mark the end of the quiet
    // pause.
    timer_.timeout = [this] { timeout(); };
    // A focus change can change the window in use, so the target is placed again.
    connect(qApp, &QApplication::focusChanged, this, [this] { schedulePlacing(); });
}

DwellInput::~DwellInput()
{
    // A timer passed in is not owned here and may outlive this object, so its callback is cleared.
    timer_.stop();
    timer_.timeout = nullptr;
    qApp->removeEventFilter(this);
    // Only turning on changed the attribute, so it is restored only while on.
    if (on())
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeDialogsWereOff_);
    // The countdown and the target belong to program windows, not to this object, so they are
    // deleted here.
    delete countdown_.data();
    delete pauseTarget_.data();
}

bool DwellInput::on() const
{
    return settings_.inputMethod == AccessSettings::InputMethod::Dwell;
}

void DwellInput::setSettings(const AccessSettings &settings)
{
    const bool was = on();
    settings_ = settings;
    if (on() && !was) {
        qApp->installEventFilter(this);
        // A file chooser of the desktop's own is no window of the program: the pointer could not
        // choose in it. Qt's own chooser is made of buttons like every other window.
        nativeDialogsWereOff_ = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        // The previous value is kept so that turning off restores it.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        ensurePauseTarget();
        schedulePlacing();
    } else if (!on() && was) {
        qApp->removeEventFilter(this);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeDialogsWereOff_);
        // cancel leaves the timer running while it waits for the quiet pause, so the timer is
        // stopped separately and the wait flag is cleared.
        cancel();
        timer_.stop();
        waitingForQuiet_ = false;
        paused_ = false;
        delete countdown_.data();
        delete pauseTarget_.data();
    } else if (on()) {
        // Still on, but sizes or tolerance may have changed, so the target is placed again.
        schedulePlacing();
    }
}

void DwellInput::ensurePauseTarget()
{
    // The target goes with the window it stands in when that window is deleted (a message
    // panel): a new one takes its place.
    if (pauseTarget_)
        return;
    // Made without a parent; placePauseTarget puts it into the window in use.
    pauseTarget_ = new DwellPauseTarget;
    pauseTarget_->showPaused(paused_);
    // A dwell on the target also lands here, because complete() clicks it.
    connect(pauseTarget_, &QAbstractButton::clicked, this, [this] { setPaused(!paused_); });
    // When its window is deleted, a queued placing makes a new target in the next window in use.
    connect(pauseTarget_, &QObject::destroyed, this, [this] { schedulePlacing(); });
}

void DwellInput::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    // A countdown on the target itself keeps running, so the pupil can still reach it.
    if (paused_ && counting_ && counting_ != pauseTarget_)
        cancel();
    if (pauseTarget_)
        pauseTarget_->showPaused(paused_);
    emit pausedChanged(paused_);
}

double DwellInput::progress() const
{
    if (!counting_)
        return 0;
    // The fraction of dwellMs gone by: 250 ms into a 1000 ms dwell gives 0.25.
    return std::clamp(double(timer_.nowMs() - startedAt_) / settings_.dwellMs, 0.0, 1.0);
}

double DwellInput::toleranceOver(const QWidget *window, int tolerancePx)
{
    if (!window)
        return tolerancePx;
    const int height = referenceSize(window->window()).height();
    // Scaled to the reference height against 800 px: a tolerance of 30 becomes 45 over a 1200 px
    // window and 15 over a 400 px one.
    return height > 0 ? tolerancePx * height / 800.0 : tolerancePx;
}

QAbstractButton *DwellInput::buttonAt(const QPoint &global)
{
    // widgetAt returns the topmost widget, so a covered button is never found. The loop climbs to
    // the nearest button and stops at a window boundary, so a label inside a button yields the
    // button.
    QWidget *w = QApplication::widgetAt(global);
    QAbstractButton *button = nullptr;
    for (; w; w = w->parentWidget()) {
        button = qobject_cast<QAbstractButton *>(w);
        if (button || w->isWindow())
            break;
    }
    if (!button || !button->isEnabled() || !button->isVisible())
        return nullptr;
    // A modal panel takes every choice until it closes, as it takes every click.
    if (const QWidget *modal = QApplication::activeModalWidget();
        modal && !isInside(button->window(), modal))
        return nullptr;
    return button;
}

QWidget *DwellInput::windowInUse() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void DwellInput::pointerAt(const QPoint &global)
{
    // Recorded even when off, so the last position is at hand for timeout and blockUnderPointer.
    pointer_ = global;
    pointerKnown_ = true;
    if (!on())
        return;
    QAbstractButton *button = buttonAt(global);
    // While paused, only the target can be counted on.
    if (paused_ && button != pauseTarget_)
        button = nullptr;
    if (stillSinceChoice_) {
        // Wherever the choice left the pointer, it must move away before the next choice.
        if (distance(global, choiceSpot_) <= toleranceOver(choiceWindow_, settings_.tolerancePx))
            return;
        stillSinceChoice_ = false;
    }
    // The block lasts only while the pointer stays on the blocked button. Moving anywhere else,
    // even onto empty space, lifts it.
    if (blocked_) {
        if (button == blocked_) {
            cancel();
            return;
        }
        blocked_ = nullptr;
    }
    if (!button) {
        cancel();
        return;
    }
    // Small wandering within the tolerance leaves the countdown alone. A restart passes true, so
    // countdownStarted is not emitted again.
    if (button == counting_) {
        // Wandering too far is no rest: the countdown begins again where the pointer is now.
        if (distance(global, anchor_) > toleranceOver(button, settings_.tolerancePx))
            startOn(button, global, true);
        return;
    }
    const qint64 now = timer_.nowMs();
    // Within the quiet pause, the timer is armed once for the time left (for example 300 ms, if
    // quietUntil_ is 5300 and now is 5000), and timeout then replays the last pointer position.
    if (now < quietUntil_) {
        cancel();
        if (!waitingForQuiet_) {
            waitingForQuiet_ = true;
            timer_.start(int(quietUntil_ - now));
        }
        return;
    }
    startOn(button, global, false);
}

void DwellInput::pointerLeft(const QPoint &global)
{
    pointerKnown_ = false;
    cancel();
    // A window that closes under a still pointer also says the pointer left it: only a pointer
    // that is somewhere else now has moved away from a choice.
    if (stillSinceChoice_
        && distance(global, choiceSpot_) > toleranceOver(choiceWindow_, settings_.tolerancePx))
        stillSinceChoice_ = false;
    // The block lifts only if the pointer is now outside the blocked button.
    if (blocked_ && !blocked_->rect().contains(blocked_->mapFromGlobal(global)))
        blocked_ = nullptr;
}

void DwellInput::startOn(QAbstractButton *button, const QPoint &global, bool restart)
{
    counting_ = button;
    anchor_ = global;
    startedAt_ = timer_.nowMs();
    waitingForQuiet_ = false;
    QWidget *window = button->window();
    // The countdown lives in the button's window; moving to a button in another window replaces
    // it.
    if (countdown_ && countdown_->window() != window)
        delete countdown_.data();
    if (!countdown_)
        countdown_ = new DwellCountdown(window);
    countdown_->follow(button, highlightWidth(referenceSize(window), settings_.highlightSize));
    // The first tick comes after kFrameMs, or after the whole dwell if dwellMs is shorter.
    timer_.start(std::min(kFrameMs, settings_.dwellMs));
    if (!restart)
        emit countdownStarted(button);
}

void DwellInput::cancel()
{
    // Returns early so that a timer waiting for the quiet pause is left alone when there is
    // nothing to cancel.
    if (!counting_ && !(countdown_ && countdown_->isVisible()))
        return;
    counting_ = nullptr;
    if (!waitingForQuiet_)
        timer_.stop();
    if (countdown_)
        countdown_->follow(nullptr, 0);
}

void DwellInput::timeout()
{
    // At the end of the quiet pause, a pointer that has rested all along starts counting without
    // having to move.
    if (waitingForQuiet_) {
        waitingForQuiet_ = false;
        if (pointerKnown_)
            pointerAt(pointer_);
        return;
    }
    if (!counting_) {
        cancel();
        return;
    }
    // Disabled, hidden or covered meanwhile, or the pause came on: the countdown is over.
    if (buttonAt(pointer_) != counting_ || (paused_ && counting_ != pauseTarget_)) {
        cancel();
        return;
    }
    const qint64 elapsed = timer_.nowMs() - startedAt_;
    if (elapsed >= settings_.dwellMs) {
        complete();
        return;
    }
    if (countdown_)
        countdown_->setProgress(double(elapsed) / settings_.dwellMs);
    // The last tick is shortened so the choice lands on time: in a 1000 ms dwell, a tick at 992 ms
    // waits 8 ms.
    timer_.start(int(std::min<qint64>(kFrameMs, settings_.dwellMs - elapsed)));
}

void DwellInput::complete()
{
    // Held in a QPointer because a slot of chosen, or the click itself, may delete the button.
    QPointer<QAbstractButton> button = counting_;
    // The countdown is cleared before chosen is emitted, so slots see no countdown under way.
    counting_ = nullptr;
    timer_.stop();
    if (countdown_)
        countdown_->follow(nullptr, 0);
    stillSinceChoice_ = true;
    choiceSpot_ = pointer_;
    choiceWindow_ = button->window();
    blocked_ = button;
    quietUntil_ = timer_.nowMs() + settings_.pauseAfterChoiceMs;
    emit chosen(button);
    // If a slot of chosen deleted the button, nothing is pressed.
    if (!button)
        return;
    if (auto *panelButton = qobject_cast<PanelButton *>(button.data()))
        panelButton->press();
    else
        button->click();
    // The choice may have opened a window or changed the controls round the corners.
    schedulePlacing();
}

void DwellInput::blockUnderPointer()
{
    if (counting_)
        blocked_ = counting_;
    else if (pointerKnown_)
        blocked_ = buttonAt(pointer_);
    cancel();
}

void DwellInput::schedulePlacing()
{
    // Any number of requests in one pass of the event loop make one queued call, which runs after
    // the current event is handled.
    if (placingPending_ || !on())
        return;
    placingPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            placingPending_ = false;
            placePauseTarget();
        },
        Qt::QueuedConnection);
}

void DwellInput::placePauseTarget()
{
    QWidget *window = on() ? windowInUse() : nullptr;
    // A panel just closed may leave no window active for a moment: the one it opened over.
    if (!window && underPanel_ && underPanel_->isVisible())
        window = underPanel_;
    if (!window)
        return;
    // Remembered as the fallback for the moment after this window closes.
    underPanel_ = window->parentWidget() ? window->parentWidget()->window() : window;
    ensurePauseTarget();
    if (pauseTarget_->parentWidget() != window) {
        // setParent hides the widget; show() below brings it back.
        pauseTarget_->setParent(window);
        // A window's font may be very large or small; the target draws its own text.
        pauseTarget_->setFont(QApplication::font());
    }
    const QSize reference = referenceSize(window);
    const double scale = reference.height() > 0 ? reference.height() / 800.0 : 1.0;
    // Scaled from 160x80 at 800 px: over 1200 px this gives 240x120. The size is at least 48x32
    // and, above that, at most a third of the window: in a 600x300 window it becomes 200x100.
    const QSize size(std::clamp(int(std::lround(160 * scale)), 48, std::max(48, window->width() / 3)),
                     std::clamp(int(std::lround(80 * scale)), 32, std::max(32, window->height() / 3)));
    const QRect area = window->rect();
    // The corners are tried in order: top right, top left, bottom right, bottom left. On a tie,
    // the earlier corner wins.
    const QRect corners[4] = {
        QRect(QPoint(area.right() - size.width() + 1, area.top()), size),
        QRect(area.topLeft(), size),
        QRect(QPoint(area.right() - size.width() + 1, area.bottom() - size.height() + 1), size),
        QRect(QPoint(area.left(), area.bottom() - size.height() + 1), size),
    };
    QList<QRect> controls;
    // findChildren is recursive, so controls nested inside containers count too. They are mapped
    // to window coordinates.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w == pauseTarget_ || qobject_cast<TurnFrame *>(w) || !w->isVisibleTo(window)
            || !isControl(w))
            continue;
        controls << QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    // The corner covering no control; failing that, the one covering least.
    int best = 0;
    qint64 bestCover = -1;
    // The cover is the summed area of the overlaps, in 64 bits. The first corner with zero cover
    // ends the search; covers 500, 200, 200 and 900 pick the top left.
    for (int i = 0; i < 4; ++i) {
        qint64 cover = 0;
        for (const QRect &c : std::as_const(controls)) {
            const QRect overlap = c & corners[i];
            cover += qint64(overlap.width()) * overlap.height();
        }
        if (bestCover < 0 || cover < bestCover) {
            best = i;
            bestCover = cover;
        }
        if (cover == 0)
            break;
    }
    pauseTarget_->setGeometry(corners[best]);
    pauseTarget_->raise();
    pauseTarget_->show();
}

bool DwellInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // Every mouse move in any widget of the program goes here.
        pointerAt(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::Enter:
        // isWindowType is true only for QWindow objects, so each enter, leave, press or key is
        // handled once, not again for each widget it reaches.
        if (watched->isWindowType())
            pointerAt(static_cast<QEnterEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
        if (watched->isWindowType())
            pointerLeft(QCursor::pos());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The adult beside the pupil has acted: no countdown finishes what they started.
        if (watched->isWindowType())
            blockUnderPointer();
        break;
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // A window being shown, resized or activated can change where the target belongs.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            schedulePlacing();
        break;
    default:
        break;
    }
    // Always false: the filter only watches, and every event still reaches its target.
    return false;
}
