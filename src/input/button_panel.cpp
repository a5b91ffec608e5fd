/*
 * Implements the panel buttons and the panel that owns them. A PanelButton acts on mouse-down or
 * through press(). It offers every key to its panel first, and reports focus arriving or leaving
 * so the panel can recolour its face. ButtonPanel keeps its buttons by index together with a focus
 * order. It turns each key into a PanelKeyDecision from the buttons' captions and availability,
 * then presses a button or moves the focus. When the panel is joined to a scan ring, SPACE, and
 * letters if asked, follow the ring's stops instead of the panel's own order.
 */
#include "input/button_panel.h"

#include "input/colors.h"
#include "input/scan_ring.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

PanelButton::PanelButton(ButtonPanel *panel, int index, const QString &caption, QWidget *parent)
    : QPushButton(parent),
      panel_(panel),
      index_(index),
      face_(panel ? panel->restColor() : panelRestColor()),
      captionColor_(colours::black)
{
    // ENTER belongs to the panel rules, never to a dialog's default button.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setCaption(caption);
    // The accessibility "Press" action is an animated click: it goes down (pressed, which acts
    // once) and comes up a moment later (released, which only repaints).
    connect(this, &QAbstractButton::released, this, &PanelButton::showReleased);
}

void PanelButton::setCaption(const QString &caption)
{
    setText(caption);
    setAccessibleName(caption);
    // The size hint depends on the wrapped caption, so layouts must ask for it again.
    updateGeometry();
    update();
}

void PanelButton::setFaceColor(const QColor &color)
{
    // Repaints only on a real change, since every focus move sets the face again.
    if (face_ == color)
        return;
    face_ = color;
    update();
}

void PanelButton::setCaptionColor(const QColor &color)
{
    if (captionColor_ == color)
        return;
    captionColor_ = color;
    update();
}

void PanelButton::press()
{
    // A disabled button emits nothing. The signal reaches the panel through the connection made in
    // addButton.
    if (!isEnabled())
        return;
    emit pressed();
}

QSize PanelButton::sizeHint() const
{
    // Wraps the caption within 360 pixels of width and pads it for the bevel. A caption measuring
    // 100 by 20 asks for 116 by 32.
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, 360, 2000),
                                                  Qt::AlignCenter | Qt::TextWordWrap, caption());
    return text.size() + QSize(16, 12);
}

QSize PanelButton::minimumSizeHint() const
{
    // Lets layouts shrink the button well below its caption's size.
    return QSize(8, 8);
}

bool PanelButton::event(QEvent *event)
{
    // Both events go to handleKey. ShortcutOverride only asks whether the panel claims the key
    // (act false), while KeyPress also carries out the decision.
    if (panel_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Claiming the key at ShortcutOverride keeps window shortcuts from taking a panel's key.
        const bool act = event->type() == QEvent::KeyPress;
        if (panel_->handleKey(this, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                              act)) {
            key->accept();
            // A claimed key stops here and never reaches QPushButton's own key handling.
            return true;
        }
    }
    return QPushButton::event(event);
}

void PanelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect whole = rect();
    const QBrush fill(face_);
    // Drawn sunken while down and filled with the face colour.
    qDrawWinButton(&painter, whole, palette(), isDown(), &fill);

    QRect textArea = whole.adjusted(4, 3, -4, -3);
    // The caption shifts one pixel while down, so it looks pushed in.
    if (isDown())
        textArea.translate(1, 1);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(captionColor_);
        painter.drawText(textArea, flags, caption());
    } else {
        painter.setPen(colours::white);
        painter.drawText(textArea.translated(1, 1), flags, caption());
        painter.setPen(colours::grey);
        painter.drawText(textArea, flags, caption());
    }

    // A dotted ring round the caption marks the focus on every panel, also on those whose face
    // does not change colour, so a switch user always sees where SPACE has got to.
    if (hasFocus()) {
        // The ring hugs the wrapped text, widened a little, and is clipped inside the bevel so it
        // never covers the frame.
        QRect ring = painter.boundingRect(textArea, flags, caption()).adjusted(-3, -1, 3, 1);
        ring &= whole.adjusted(3, 3, -4, -4);
        painter.setPen(QPen(colours::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ring);
    }
}

void PanelButton::mousePressEvent(QMouseEvent *event)
{
    // A press outside the hit area goes on to the parent.
    if (!hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // Any mouse button presses; the action runs now, not on release.
    event->accept();
    // Drawn down first. If press() disables or hides the button, changeEvent and hideEvent draw it
    // up again.
    setDown(true);
    press();
}

void PanelButton::mouseMoveEvent(QMouseEvent *event)
{
    // Swallows moves, so the base button's drag handling never runs. The down state changes only
    // on release, focus, disabling or hiding.
    event->accept();
}

void PanelButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Drawn up only once the last mouse button comes up, since any button can press.
    if (event->buttons() == Qt::NoButton)
        showReleased();
}

void PanelButton::keyPressEvent(QKeyEvent *event)
{
    // Keys the panel did not take go to the window, not to QAbstractButton's SPACE click.
    QWidget::keyPressEvent(event);
}

void PanelButton::keyReleaseEvent(QKeyEvent *event)
{
    // Skips QAbstractButton on release as well, so a SPACE let go never turns into a click.
    QWidget::keyReleaseEvent(event);
}

void PanelButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // A button that gains the focus while held is drawn up again.
    setDown(false);
    if (panel_)
        panel_->buttonGainedFocus(this);
}

void PanelButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    // Likewise when the focus leaves a held button.
    setDown(false);
    if (panel_)
        panel_->buttonLostFocus(this);
}

void PanelButton::changeEvent(QEvent *event)
{
    // A button disabled while held down (its own action may do that) never sees the release.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setDown(false);
    QPushButton::changeEvent(event);
}

void PanelButton::hideEvent(QHideEvent *event)
{
    setDown(false);
    QPushButton::hideEvent(event);
}

void PanelButton::showReleased()
{
    setDown(false);
    // Only a button that still has the focus, on a panel that asks for it, takes the focus colour
    // on release.
    if (panel_ && panel_->releaseRepaints() && hasFocus())
        setFaceColor(panel_->focusColor());
}

ButtonPanel::ButtonPanel(const QString &arrayName, QObject *parent)
    : QObject(parent), focusColor_(panelFocusColor()), restColor_(panelRestColor())
{
    // The object name serves as the array name and as the prefix of every button's name.
    setObjectName(arrayName);
}

ButtonPanel::~ButtonPanel() = default;

PanelButton *ButtonPanel::addButton(const QString &caption, QWidget *parent)
{
    // An index is the button's position in buttons_, given in order of adding.
    const int index = int(buttons_.size());
    auto *button = new PanelButton(this, index, caption, parent);
    button->setObjectName(QStringLiteral("%1(%2)").arg(objectName()).arg(index));
    buttons_.append(button);
    // A new button joins the end of the focus order.
    focusOrder_.append(index);
    connect(button, &QAbstractButton::pressed, this, [this, button] {
        // The accessibility click emits pressed through QAbstractButton rather than press(), so
        // the button's enabled state is checked here too.
        if (button->isEnabled())
            emit pressed(button->index());
    });
    return button;
}

PanelButton *ButtonPanel::button(int index) const
{
    // An index out of range, or a deleted button, gives null.
    return index >= 0 && index < buttons_.size() ? buttons_.at(index).data() : nullptr;
}

QList<PanelButton *> ButtonPanel::buttons() const
{
    QList<PanelButton *> result;
    for (const QPointer<PanelButton> &button : buttons_)
        result.append(button.data());
    return result;
}

void ButtonPanel::setFocusOrder(const QList<int> &order)
{
    focusOrder_ = completeFocusOrder(order, count());
    // Tab follows the ring's stops when the panel belongs to a ring, and this panel's order
    // otherwise.
    applyTabOrder(ring_ ? ring_->stops() : buttonsInFocusOrder());
}

void ButtonPanel::setMarkers(const QList<QWidget *> &markers)
{
    // Markers are held as QPointers, so a deleted marker is skipped in setChosen.
    markers_.clear();
    for (QWidget *marker : markers)
        markers_.append(marker);
}

void ButtonPanel::setChosen(int index)
{
    // An index out of range chooses none, and every caption turns dark blue.
    chosen_ = index >= 0 && index < count() ? index : -1;
    for (int i = 0; i < count(); ++i) {
        const bool on = i == chosen_;
        if (PanelButton *b = button(i))
            b->setCaptionColor(on ? colours::red : colours::darkBlue);
        if (QWidget *marker = i < markers_.size() ? markers_.at(i).data() : nullptr) {
            QPalette palette = marker->palette();
            palette.setColor(QPalette::Window, on ? colours::red : colours::lightYellow);
            marker->setPalette(palette);
            // The Window colour of the palette shows only when auto-fill is on.
            marker->setAutoFillBackground(true);
        }
    }
}

void ButtonPanel::setShowsFocus(bool shows)
{
    showsFocus_ = shows;
    for (PanelButton *button : buttons()) {
        // Turning focus display on recolours the focused button at once. Turning it off leaves
        // that face as it is, because buttonLostFocus then does nothing.
        if (button && button->hasFocus() && shows)
            button->setFaceColor(focusColor_);
    }
}

void ButtonPanel::setFocusColors(const QColor &focus, const QColor &rest)
{
    // The new colours reach the faces only at the next focus change.
    focusColor_ = focus;
    restColor_ = rest;
}

bool ButtonPanel::isAvailable(int index) const
{
    const PanelButton *b = button(index);
    // A button inside a disabled frame is not enabled, and a hidden button or ancestor fails the
    // visibility test.
    return b && b->isEnabled() && b->isVisibleTo(b->window());
}

bool ButtonPanel::hasAvailableButton() const
{
    for (int index = 0; index < count(); ++index) {
        if (isAvailable(index))
            return true;
    }
    return false;
}

void ButtonPanel::focusButton(int index, Qt::FocusReason reason)
{
    if (PanelButton *b = button(index))
        b->setFocus(reason);
}

QList<PanelButton *> ButtonPanel::buttonsInFocusOrder() const
{
    QList<PanelButton *> result;
    for (int index : focusOrder_) {
        if (PanelButton *b = button(index))
            result.append(b);
    }
    return result;
}

bool ButtonPanel::handleKey(PanelButton *focused, int key, Qt::KeyboardModifiers modifiers,
                            const QString &text, bool autoRepeat, bool act)
{
    const PanelKeyRole role = panelKeyRole(key, modifiers, text);
    // The character is read only for Character keys.
    const QChar typed = role == PanelKeyRole::Character ? text.at(0) : QChar();
    // Letters go to the whole ring when the panel asks for it. Digits and signs fall through to
    // the panel's own rule.
    if (role == PanelKeyRole::Character && lettersReachRing_ && ring_ && typed.isLetter())
        return handleLetterInRing(focused, typed, autoRepeat, act);

    QList<PanelButtonState> states;
    states.reserve(count());
    // Takes each button's caption and availability by index, as the rule function reads them.
    for (int index = 0; index < count(); ++index) {
        const PanelButton *b = button(index);
        states.append({b ? b->caption() : QString(), isAvailable(index)});
    }
    const PanelKeyDecision decision =
        decidePanelKey(role, typed, autoRepeat, keyMode_, states, focusOrder_, focused->index());
    if (decision.action == PanelKeyDecision::Pass)
        return false;
    // Only asked: the key is claimed but nothing happens, so the KeyPress that follows acts once.
    if (!act)
        return true;

    switch (decision.action) {
    case PanelKeyDecision::PressFocused:
        focused->press();
        break;
    case PanelKeyDecision::Press:
        if (PanelButton *b = button(decision.button))
            b->press();
        break;
    case PanelKeyDecision::Focus:
        focusButton(decision.button, Qt::ShortcutFocusReason);
        break;
    case PanelKeyDecision::ScanNext: {
        // With a ring, SPACE may move into another panel's button; without one, it stays among
        // this panel's buttons in focus order.
        PanelButton *next = ring_ ? ring_->nextStop(focused)
                                  : nextAvailableStop(buttonsInFocusOrder(), focused);
        // Nothing moves when no other stop is available.
        if (next && next != focused)
            next->setFocus(Qt::TabFocusReason);
        break;
    }
    case PanelKeyDecision::Pass:
    case PanelKeyDecision::Discard:
        break;
    }
    return true;
}

bool ButtonPanel::handleLetterInRing(PanelButton *focused, QChar typed, bool autoRepeat, bool act)
{
    // The same rule as inside one panel, over the ring's stops in scan order: one available
    // button with the initial is pressed, several take the focus in turn.
    const QList<PanelButton *> stops = ring_->stops();
    QList<PanelButtonState> states;
    QList<int> order;
    states.reserve(stops.size());
    // Stops are indexed by their position, so the order is just 0 to n-1 and the decision's button
    // is a position in `stops`.
    for (int k = 0; k < stops.size(); ++k) {
        PanelButton *b = stops.at(k);
        // Each stop's availability is asked of the panel it belongs to.
        const bool available = b && b->panel() && b->panel()->isAvailable(b->index());
        states.append({b ? b->caption() : QString(), available});
        order.append(k);
    }
    const PanelKeyDecision decision =
        decidePanelKey(PanelKeyRole::Character, typed, autoRepeat, keyMode_, states, order,
                       int(stops.indexOf(focused)));
    if (decision.action == PanelKeyDecision::Pass)
        return false;
    if (!act)
        return true;
    // A negative button index in the decision leaves no target.
    PanelButton *target = decision.button >= 0 ? stops.at(decision.button) : nullptr;
    if (decision.action == PanelKeyDecision::Press && target)
        target->press();
    else if (decision.action == PanelKeyDecision::Focus && target)
        target->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void ButtonPanel::applyTabOrder(const QList<PanelButton *> &chain)
{
    QList<PanelButton *> present;
    for (PanelButton *b : chain) {
        if (b)
            present.append(b);
    }
    // Tab order only joins widgets of one window; a panel built before its frame is placed in
    // the window keeps Qt's order until its focus order is set again.
    for (PanelButton *b : present) {
        // If any button is in another window, the whole chain is left as it is.
        if (b->window() != present.first()->window())
            return;
    }
    // Chaining each neighbouring pair makes Tab follow the list from first to last.
    for (int k = 1; k < present.size(); ++k)
        QWidget::setTabOrder(present.at(k - 1), present.at(k));
}

void ButtonPanel::buttonGainedFocus(PanelButton *button)
{
    if (showsFocus_)
        button->setFaceColor(focusColor_);
}

void ButtonPanel::buttonLostFocus(PanelButton *button)
{
    if (showsFocus_)
        button->setFaceColor(restColor_);
}
