#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ButtonPanel;
class PanelButton;
class QKeyEvent;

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

    // A key that reached the screen because no button took it: see routeUnclaimedKey.
    bool routeKey(const QKeyEvent &event) const;

private:
    QList<QPointer<ButtonPanel>> panels_;
};

// The button after `from` among `stops` that is available, going round; shared by rings and
// single panels.
PanelButton *nextAvailableStop(const QList<PanelButton *> &stops, PanelButton *from);

// The one key router of the screens: where a key goes that no button took (a screen calls it
// from its keyPressEvent with the panels the pupil can use now, in scan order). A character
// that no button of the focused panel starts with goes to the first of the other panels that
// has an available button starting with it, as if none of that panel's buttons held the focus
// (so of several buttons sharing the initial, the first gets the focus). SPACE with the focus on
// no available button of these panels starts the scan at their first available button. ENTER
// and every other key are left to the screen. Returns whether the key was used.
bool routeUnclaimedKey(const QList<ButtonPanel *> &panels, const QKeyEvent &event);
