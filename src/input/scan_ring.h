#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ButtonPanel;
class PanelButton;

// Several panels of one screen scanned as one: SPACE on the last available button of a panel
// moves to the first available button of the next panel that has one, in the order the screen
// gives, and from the last panel back to the first. So a switch user reaches every enabled button
// of the screen. Keys that select by caption and ENTER still act only on the panel in use.
//
// A panel belongs to one ring at most; joining another ring takes it out of the first. A panel in
// no ring scans only its own buttons.
class ScanRing : public QObject {
    Q_OBJECT

public:
    explicit ScanRing(QObject *parent = nullptr);
    explicit ScanRing(const QList<ButtonPanel *> &panels, QObject *parent = nullptr);
    ~ScanRing() override;

    // The panels in scan order. Also chains their buttons in the same order for Tab.
    void setPanels(const QList<ButtonPanel *> &panels);
    QList<ButtonPanel *> panels() const;

    // The stops of the ring: every button of every panel, panel by panel in focus order.
    QList<PanelButton *> stops() const;

    // The button SPACE moves to from `from`; nullptr when no button of the ring is available.
    PanelButton *nextStop(PanelButton *from) const;

private:
    QList<QPointer<ButtonPanel>> panels_;
};

// The button after `from` among `stops` that is available, going round; shared by rings and
// single panels.
PanelButton *nextAvailableStop(const QList<PanelButton *> &stops, PanelButton *from);
