#include "input/ring_scanning.h"

#include "input/auto_scanner.h"
#include "input/button_panel.h"
#include "input/scan_ring.h"

#include <QPointer>

namespace {
bool isAvailable(const PanelButton *stop)
{
    return stop && stop->panel() && stop->panel()->isAvailable(stop->index());
}
} // namespace

void scanRingWith(AutoScanner &scanner, ScanRing &ring)
{
    const QPointer<ScanRing> guard(&ring);
    // The ring's stops are read afresh at each step: panels come and go with the screen.
    const auto stopAt = [guard](int stop) -> PanelButton * {
        return guard ? guard->stops().value(stop) : nullptr;
    };
    scanner.availability = [guard] {
        QList<bool> available;
        if (guard)
            for (const PanelButton *stop : guard->stops())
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
}
