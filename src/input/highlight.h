#pragma once

#include "core/access_settings.h"

#include <QFocusFrame>
#include <QFrame>
#include <QRegion>
#include <QSize>

class QPainter;

// Thickness in pixels of the frame around the stop in turn, for a window of the given size: 6 px
// (small) or 12 px (large) at 1280 x 800, growing and shrinking with the window as its controls do
// (by the smaller of the two scale factors), never thinner than 3 px.
int highlightWidth(QSize window, AccessSettings::HighlightSize size);

// The ways the program marks what is in turn. All of them are painted by paintTurnMark(), which
// alone decides their colours and where each colour goes; whatever frames a stop calls it.
enum class TurnMark {
    // A black band: the letter board's key in turn.
    Band,
    // A black band with a yellow core a third of its width, down its middle, so it shows on light
    // and dark faces alike: a window's button in turn (HighlightFrame) and the countdown of the
    // button the pointer rests on (DwellCountdown).
    CoredBand,
    // A black band round a yellow face: the letter board's row in turn (TurnGroup), its keys
    // standing on the yellow.
    FilledBand,
};

// The band `width` pixels thick just inside `outer`: where a mark's black goes.
QRegion turnBand(const QRect &outer, int width);

// Paints `mark` round the inside of `outer`, its band `width` pixels thick (at least 1). Paints
// nothing outside `outer`, and inside the band only a FilledBand paints.
void paintTurnMark(QPainter &painter, const QRect &outer, int width, TurnMark mark);

// A frame drawn over the controls round the stop in turn: only a picture. It never takes the
// mouse or the focus, and it stays out of the accessibility tree (Qt leaves focus frames out),
// so a screen reader or a switch-access tool asking what lies at a button's centre finds the
// button, not a nameless frame over it. It paints its mark (by itself a Band) border() pixels
// thick round its own edge.
class TurnFrame : public QFocusFrame {
    Q_OBJECT

public:
    explicit TurnFrame(QWidget *parent, TurnMark mark = TurnMark::Band);

    TurnMark mark() const { return mark_; }
    int border() const { return border_; }
    void setBorder(int px);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TurnMark mark_;
    int border_ = 6;
};

// A frame holding a group of controls (a row of the letter board) that marks the whole group
// when it is in turn: a FilledBand painted as the frame's own face, behind the controls. While
// marked, the band takes its width from the frame's contents, so the controls stand inside it.
// Unmarked, it is a plain frame with no border.
class TurnGroup : public QFrame {
public:
    explicit TurnGroup(QWidget *parent);

    bool inTurn() const { return inTurn_; }
    int border() const { return border_; }
    // Marks the group (or not) with a band `px` pixels thick.
    void setInTurn(bool on, int px);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool inTurn_ = false;
    int border_ = 6;
};
