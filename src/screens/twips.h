#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QScreen;
class QWidget;

// Designs give positions and sizes in twips: 1440 to the inch.
inline constexpr double twipsPerInch = 1440.0;

// Turns design twips into pixels at a screen's logical resolution (and back). At the usual 96
// dots per inch a pixel is 15 twips. Widget coordinates are logical pixels, so this is the scale
// for placing widgets whatever the display's device pixel ratio.
class TwipsScale {
public:
    constexpr explicit TwipsScale(double dpiX = 96.0, double dpiY = 96.0) : dpiX_(dpiX), dpiY_(dpiY) {}

    // The scale of a screen; the primary screen's for nullptr; 96 dpi when there is no screen.
    static TwipsScale ofScreen(const QScreen *screen);
    // The scale of the screen a widget is on.
    static TwipsScale of(const QWidget *widget);

    double dpiX() const { return dpiX_; }
    double dpiY() const { return dpiY_; }

    double toPixelsX(double twips) const { return twips * dpiX_ / twipsPerInch; }
    double toPixelsY(double twips) const { return twips * dpiY_ / twipsPerInch; }
    double toTwipsX(double pixels) const { return pixels * twipsPerInch / dpiX_; }
    double toTwipsY(double pixels) const { return pixels * twipsPerInch / dpiY_; }

    // Rounded to whole pixels; rectangles edge by edge (see snapToPixels).
    QPoint toPixels(const QPointF &twips) const;
    QSize toPixels(const QSizeF &twips) const;
    QRect toPixels(const QRectF &twips) const;

    QPointF toTwips(const QPointF &pixels) const;
    QSizeF toTwips(const QSizeF &pixels) const;
    QRectF toTwips(const QRectF &pixels) const;

private:
    double dpiX_;
    double dpiY_;
};

// The whole-pixel rectangle nearest to a rectangle in fractional pixels, rounding each edge
// rather than the size, so controls that touch in the design still touch on screen.
QRect snapToPixels(const QRectF &pixels);
