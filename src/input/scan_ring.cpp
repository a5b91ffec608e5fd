#include "input/scan_ring.h"

#include "input/button_panel.h"

ScanRing::ScanRing(QObject *parent) : QObject(parent) {}

ScanRing::ScanRing(const QList<ButtonPanel *> &panels, QObject *parent) : QObject(parent)
{
    setPanels(panels);
}

ScanRing::~ScanRing()
{
    for (const QPointer<ButtonPanel> &panel : std::as_const(panels_)) {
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
        if (!panel || panels_.contains(panel))
            continue;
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
    const int next = nextScanStop(available, int(stops.indexOf(from)));
    return next < 0 ? nullptr : stops.at(next);
}
