/*
 * Keeps a ring of ButtonPanels scanned as one and routes keys that no button took. setPanels()
 * holds each panel through a QPointer and sets its ring_ back-pointer, taking it from any other
 * ring; the destructor and the next setPanels() clear those back-pointers. stops() flattens the
 * live panels' buttons in focus order; nextAvailableStop() turns them into flags for
 * nextScanStop(); routeUnclaimedKey() gives SPACE and typed characters to the panels through
 * decidePanelKey().
 */
#include "input/scan_ring.h"

#include "input/button_panel.h"
#include "input/panel_rules.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// What `panel` does with a character typed while the focus is elsewhere.
bool routeCharacter(ButtonPanel *panel, QChar typed, bool autoRepeat)
{
    // Passing -1 as the focused button means that, of several matches, the first in focus order
    // takes the focus.
    QList<PanelButtonState> states;
    for (int index = 0; index < panel->count(); ++index)
        states.append({panel->button(index)->caption(), panel->isAvailable(index)});
    const PanelKeyDecision decision =
        decidePanelKey(PanelKeyRole::Character, typed, autoRepeat, panel->keyMode(), states,
                       panel->focusOrder(), -1);
    switch (decision.action) {
    case PanelKeyDecision::Press:
        panel->button(decision.button)->press();
        return true;
    case PanelKeyDecision::Focus:
        panel->focusButton(decision.button, Qt::ShortcutFocusReason);
        return true;
    case PanelKeyDecision::Discard:
        // A Discard, such as an auto-repeated character, counts as used, so it is not offered to
        // the next panel.
        return true;
    default:
        return false;
    }
}

} // namespace

ScanRing::ScanRing(QObject *parent) : QObject(parent) {}

ScanRing::ScanRing(const QList<ButtonPanel *> &panels, QObject *parent) : QObject(parent)
{
    setPanels(panels);
}

ScanRing::~ScanRing()
{
    for (const QPointer<ButtonPanel> &panel : std::as_const(panels_)) {
        // Only a back-pointer still naming this ring is cleared; a panel that joined another ring
        // keeps that one.
        if (panel && panel->ring_ == this)
            panel->ring_ = nullptr;
    }
}

void ScanRing::setPanels(const QList<ButtonPanel *> &panels)
{
    for (const QPointer<ButtonPanel> &panel : std::as_const(panels_)) {
        if (panel && panel->ring_ == this)
            panel->ring_ = nullptr;
    }
    panels_.clear();
    for (ButtonPanel *panel : panels) {
        // Null entries and repeats are skipped, so each panel appears once.
        if (!panel || panels_.contains(panel))
            continue;
        // Taking the panel out of its old ring's list stops that ring from scanning it too.
        if (panel->ring_ && panel->ring_ != this)
            panel->ring_->panels_.removeAll(panel);
        panel->ring_ = this;
        panels_.append(panel);
    }
    if (!panels_.isEmpty())
        panels_.first()->applyTabOrder(stops());
}

QList<ButtonPanel *> ScanRing::panels() const
{
    QList<ButtonPanel *> result;
    // Panels destroyed elsewhere have null pointers here and drop out.
    for (const QPointer<ButtonPanel> &panel : panels_) {
        if (panel)
            result.append(panel);
    }
    return result;
}

QList<PanelButton *> ScanRing::stops() const
{
    QList<PanelButton *> result;
    for (ButtonPanel *panel : panels())
        result.append(panel->buttonsInFocusOrder());
    return result;
}

PanelButton *ScanRing::nextStop(PanelButton *from) const
{
    return nextAvailableStop(stops(), from);
}

PanelButton *nextAvailableStop(const QList<PanelButton *> &stops, PanelButton *from)
{
    QList<bool> available;
    available.reserve(stops.size());
    for (PanelButton *stop : stops)
        available.append(stop && stop->panel() && stop->panel()->isAvailable(stop->index()));
    // A `from` not among the stops gives index -1, so the scan starts at the first available stop.
    const int next = nextScanStop(available, int(stops.indexOf(from)));
    return next < 0 ? nullptr : stops.at(next);
}

bool ScanRing::routeKey(const QKeyEvent &event) const
{
    return routeUnclaimedKey(panels(), event);
}

bool routeUnclaimedKey(const QList<ButtonPanel *> &panels, const QKeyEvent &event)
{
    auto *focused = qobject_cast<PanelButton *>(QApplication::focusWidget());
    // Non-null only when the focus is on an available button of one of the listed panels.
    const ButtonPanel *focusedPanel =
        focused && focused->panel() && panels.contains(focused->panel())
                && focused->panel()->isAvailable(focused->index())
            ? focused->panel()
            : nullptr;

    switch (panelKeyRole(event.key(), event.modifiers(), event.text())) {
    case PanelKeyRole::Scan: {
        // With the focus already in a panel, SPACE is not used here and false is returned.
        if (focusedPanel)
            return false;
        QList<PanelButton *> stops;
        for (ButtonPanel *panel : panels)
            stops.append(panel->buttonsInFocusOrder());
        PanelButton *first = nextAvailableStop(stops, nullptr);
        if (first)
            first->setFocus(Qt::TabFocusReason);
        return first != nullptr;
    }
    case PanelKeyRole::Character:
        for (ButtonPanel *panel : panels) {
            // The focused panel is skipped, and the first other panel that uses the character ends
            // the search; text().at(0) exists because the Character role needs exactly one
            // character.
            if (panel && panel != focusedPanel
                && routeCharacter(panel, event.text().at(0), event.isAutoRepeat()))
                return true;
        }
        return false;
    case PanelKeyRole::Confirm:
    case PanelKeyRole::Other:
        break;
    }
    return false;
}
