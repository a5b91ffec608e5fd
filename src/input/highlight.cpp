#include "input/highlight.h"

#include "palette/colours.h"

#include <QPainter>
#include <QRegion>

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

TurnFrame::TurnFrame(QWidget *parent) : QFocusFrame(parent)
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
    const QRect all = rect();
    p.setClipRegion(QRegion(all).subtracted(QRegion(all.adjusted(border_, border_, -border_, -border_))));
    p.fillRect(all, colours::black);
}
