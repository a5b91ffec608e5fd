#pragma once

#include "core/access_settings.h"

#include <QFocusFrame>
#include <QSize>

// Thickness in pixels of the frame around the stop in turn, for a window of the given size: 6 px
// (small) or 12 px (large) at 1280 x 800, growing and shrinking with the window as its controls do
// (by the smaller of the two scale factors), never thinner than 3 px.
int highlightWidth(QSize window, AccessSettings::HighlightSize size);

// A frame drawn over the controls round the stop in turn: only a picture. It never takes the
// mouse or the focus, and it stays out of the accessibility tree (Qt leaves focus frames out),
// so a screen reader or a switch-access tool asking what lies at a button's centre finds the
// button, not a nameless frame over it. By itself it paints a black border of border() pixels.
class TurnFrame : public QFocusFrame {
    Q_OBJECT

public:
    explicit TurnFrame(QWidget *parent);

    int border() const { return border_; }
    void setBorder(int px);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int border_ = 6;
};
