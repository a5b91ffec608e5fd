#include "input/switch_input.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
// Stands for the left mouse button where a key code is kept; no key has this code.
constexpr int kMouse = -1;

bool isLoneModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}
} // namespace

SwitchInput::SwitchInput(QObject *parent) : QObject(parent), now_(steadyClockMs)
{
}

void SwitchInput::setSettings(const AccessSettings &settings)
{
    settings_ = settings;
    filter_ = SwitchFilter(settings.acceptanceMs, settings.pauseAfterChoiceMs);
    held_ = 0;
}

void SwitchInput::setClock(std::function<qint64()> nowMs)
{
    now_ = nowMs ? std::move(nowMs) : std::function<qint64()>(steadyClockMs);
    reckoned_ = false;
}

qint64 SwitchInput::eventTime(quint64 stamp)
{
    const qint64 now = now_();
    if (stamp == 0)
        return now;
    const qint64 offset = now - qint64(stamp);
    if (!reckoned_ || offset < clockOffset_ || offset - clockOffset_ > kLongestReadDelayMs) {
        clockOffset_ = offset;
        reckoned_ = true;
    }
    return qint64(stamp) + clockOffset_;
}

bool SwitchInput::isSwitchKey(const QKeyEvent &event) const
{
    const int key = event.key();
    switch (settings_.switchInput) {
    case AccessSettings::SwitchInput::Space:
        return key == Qt::Key_Space;
    case AccessSettings::SwitchInput::Enter:
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    case AccessSettings::SwitchInput::AnyKey:
        return key != 0 && key != Qt::Key_unknown && !isLoneModifier(key);
    case AccessSettings::SwitchInput::MouseClick:
        return false;
    }
    return false;
}

bool SwitchInput::isSwitchClick(QObject *watched, const QMouseEvent &event) const
{
    if (settings_.switchInput != AccessSettings::SwitchInput::MouseClick
        || event.button() != Qt::LeftButton)
        return false;
    // A click the program receives although it fell outside its window (a popup's grab takes
    // those) is not the switch: it keeps closing the popup as usual.
    const QPoint at = event.position().toPoint();
    if (auto *window = qobject_cast<QWindow *>(watched))
        return QRect(QPoint(), window->size()).contains(at);
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget->window()->rect().contains(widget->mapTo(widget->window(), at));
    return false;
}

void SwitchInput::down(int source, qint64 ms)
{
    if (held_ == source)
        filter_.up(ms);   // its release went elsewhere (the window lost the focus meanwhile)
    held_ = source;
    if (filter_.down(ms))
        emit pressed(filter_.downAt());
}

void SwitchInput::up(int source, qint64 ms)
{
    if (held_ != source)
        return;   // another key of "any key" let go while the first is held, or a stray release
    held_ = 0;
    if (filter_.up(ms))
        emit pressed(filter_.downAt());
}

bool SwitchInput::eventFilter(QObject *watched, QEvent *event)
{
    if (settings_.inputMethod != AccessSettings::InputMethod::OneSwitch)
        return false;

    // Whichever object sees an event first (the window, or a widget when an event is sent to it
    // directly) eats it, so each press is counted once and never reaches a widget.
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isSwitchKey(*key))
            return false;
        key->accept();   // no shortcut or menu accelerator takes the switch's key
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        const qint64 at = eventTime(key->timestamp());   // every key keeps the clocks matched
        if (!isSwitchKey(*key))
            return false;
        if (!key->isAutoRepeat()) {   // a held switch is one press
            if (event->type() == QEvent::KeyPress)
                down(key->key(), at);
            else
                up(key->key(), at);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonRelease) {
            if (mouse->button() != Qt::LeftButton
                || settings_.switchInput != AccessSettings::SwitchInput::MouseClick)
                return false;
            // Let go outside the window after a press inside: still the switch's release.
            if (held_ != kMouse && !isSwitchClick(watched, *mouse))
                return false;
            up(kMouse, eventTime(mouse->timestamp()));
            return true;
        }
        if (!isSwitchClick(watched, *mouse))
            return false;
        // The second press of a double click comes as a press and then a double click: it is
        // one press of its own, counted once.
        if (event->type() == QEvent::MouseButtonPress || held_ != kMouse)
            down(kMouse, eventTime(mouse->timestamp()));
        return true;
    }
    case QEvent::MouseMove:
        eventTime(static_cast<QMouseEvent *>(event)->timestamp());   // keeps the clocks matched
        return false;
    case QEvent::ApplicationDeactivate:
        // The release of a held switch will not come back to the program.
        if (held_ != 0) {
            filter_.up(now_());
            held_ = 0;
        }
        return false;
    default:
        return false;
    }
}
