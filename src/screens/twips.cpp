/*
 * Converts between twips and pixels using a screen's logical dots per inch, with a separate scale
 * for each axis. A twip is 1/1440 inch, so at 96 dpi 7380 twips make 492 pixels.
 */
#include "screens/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TwipsScale TwipsScale::ofScreen(const QScreen *screen)
{
    // The primary screen is used only when a QGuiApplication exists. With no GUI application or no
    // screen, the default scale is returned.
    if (!screen && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return TwipsScale();
    return TwipsScale(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

TwipsScale TwipsScale::of(const QWidget *widget)
{
    return ofScreen(widget ? widget->screen() : nullptr);
}

QPoint TwipsScale::toPixels(const QPointF &twips) const
{
    return QPoint(qRound(toPixelsX(twips.x())), qRound(toPixelsY(twips.y())));
}

QSize TwipsScale::toPixels(const QSizeF &twips) const
{
    return QSize(qRound(toPixelsX(twips.width())), qRound(toPixelsY(twips.height())));
}

QRect TwipsScale::toPixels(const QRectF &twips) const
{
    // Edges are converted first and the size is taken from them afterwards, so rectangles that
    // touch in twips still touch in pixels.
    return snapToPixels(QRectF(toPixelsX(twips.x()), toPixelsY(twips.y()),
                               toPixelsX(twips.width()), toPixelsY(twips.height())));
}

QPointF TwipsScale::toTwips(const QPointF &pixels) const
{
    return QPointF(toTwipsX(pixels.x()), toTwipsY(pixels.y()));
}

QSizeF TwipsScale::toTwips(const QSizeF &pixels) const
{
    return QSizeF(toTwipsX(pixels.width()), toTwipsY(pixels.height()));
}

QRectF TwipsScale::toTwips(const QRectF &pixels) const
{
    return QRectF(toTwips(pixels.topLeft()), toTwips(pixels.size()));
}

QRect snapToPixels(const QRectF &pixels)
{
    // Left 10.4 and width 10.4 give edges 10 and round(20.8) = 21, so the width is 11. Rounding
    // the width on its own would give 10. Negative spans come out as 0.
    const int left = qRound(pixels.left());
    const int top = qRound(pixels.top());
    const int right = qRound(pixels.left() + pixels.width());
    const int bottom = qRound(pixels.top() + pixels.height());
    return QRect(left, top, qMax(0, right - left), qMax(0, bottom - top));
}
