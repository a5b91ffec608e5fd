/*
 * Wires an AutoScanner's callbacks to a list of panel buttons, calling the stops function afresh
 * in each one, so every step sees the buttons as they are at that moment. Highlighting gives a
 * stop the focus through its panel and choosing presses it; both do nothing when the stop is gone
 * or unavailable.
 */
#include "input/ring_scanning.h"

#include "input/auto_scanner.h"
#include "input/button_panel.h"
#include "input/scan_ring.h"

#include <QApplication>
#include <QPointer>

namespace {
bool isAvailable(const PanelButton *stop)
{
    return stop && stop->panel() && stop->panel()->isAvailable(stop->index());
}
} // namespace

int firstStopOfFocusedPanel(const QList<PanelButton *> &stops)
{
    const auto *focused = qobject_cast<PanelButton *>(QApplication::focusWidget());
    if (!focused || !stops.contains(focused))
        return -1;
    // Returns the earliest available stop of the focused button's panel, not the focused button
    // itself.
    for (int i = 0; i < stops.size(); ++i) {
        if (stops.at(i) && stops.at(i)->panel() == focused->panel() && isAvailable(stops.at(i)))
            return i;
    }
    return -1;
}

void scanButtonsWith(AutoScanner &scanner, std::function<QList<PanelButton *>()> stops)
{
    // value() gives nullptr for an index past the list's end, e.g. after the panels shrink.
    const auto stopAt = [stops](int stop) -> PanelButton * { return stops().value(stop); };
    scanner.availability = [stops] {
        QList<bool> available;
        for (const PanelButton *stop : stops())
            available << isAvailable(stop);
        return available;
    };
    scanner.highlighted = [stopAt](int stop) {
        if (PanelButton *b = stopAt(stop); isAvailable(b))
            b->panel()->focusButton(b->index());
    };
    scanner.chosen = [stopAt](int stop) {
        if (PanelButton *b = stopAt(stop); isAvailable(b))
            b->press();
    };
    scanner.firstStop = [stops] { return firstStopOfFocusedPanel(stops()); };
}

void scanRingWith(AutoScanner &scanner, ScanRing &ring)
{
    // Once the ring is destroyed the guard is null and the stops are an empty list.
    const QPointer<ScanRing> guard(&ring);
    scanButtonsWith(scanner, [guard] { return guard ? guard->stops() : QList<PanelButton *>(); });
}
