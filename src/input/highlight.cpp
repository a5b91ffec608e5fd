#include "input/highlight.h"

#include "palette/colours.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

int highlightWidth(QSize window, AccessSettings::HighlightSize size)
{
    const int base = size == AccessSettings::HighlightSize::Large ? 12 : 6;
    if (window.width() <= 0 || window.height() <= 0)
        return base;
    const double scale = std::min(window.width() / 1280.0, window.height() / 800.0);
    return std::max(3, int(std::lround(base * scale)));
}

QRegion turnBand(const QRect &outer, int width)
{
    return QRegion(outer).subtracted(QRegion(outer.adjusted(width, width, -width, -width)));
}

void paintTurnMark(QPainter &painter, const QRect &outer, int width, TurnMark mark)
{
    const int w = std::max(1, width);
    painter.save();
    if (mark == TurnMark::FilledBand)
        painter.fillRect(outer.adjusted(w, w, -w, -w), colours::yellow);
    painter.setClipRegion(turnBand(outer, w), Qt::IntersectClip);
    painter.fillRect(outer, colours::black);
    if (mark == TurnMark::CoredBand) {
        // The core: a third of the band, in the middle of it.
        const int core = std::max(1, w / 3);
        const QRect mid = outer.adjusted(core, core, -core, -core);
        painter.setClipRegion(turnBand(mid, core));
        painter.fillRect(mid, colours::yellow);
    }
    painter.restore();
}

// --- TurnFrame -----------------------------------------------------------------------------

TurnFrame::TurnFrame(QWidget *parent, TurnMark mark) : QFocusFrame(parent), mark_(mark)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TurnFrame::setBorder(int px)
{
    border_ = std::max(1, px);
    update();
}

void TurnFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintTurnMark(p, rect(), border_, mark_);
}

// --- TurnGroup -----------------------------------------------------------------------------

TurnGroup::TurnGroup(QWidget *parent) : QFrame(parent) {}

void TurnGroup::setInTurn(bool on, int px)
{
    border_ = std::max(1, px);
    if (!on && !inTurn_)
        return;
    inTurn_ = on;
    // A plain box as wide as the band gives the band its room: the frame's contents (and the
    // controls laid out in them) shrink by the band on each side.
    setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(on ? border_ : 1);
    // Painted again even when marked already: whoever times the turn from its paint (the
    // scanner) sees each new turn.
    update();
}

void TurnGroup::paintEvent(QPaintEvent *)
{
    if (!inTurn_)
        return;
    QPainter p(this);
    paintTurnMark(p, rect(), border_, TurnMark::FilledBand);
}
