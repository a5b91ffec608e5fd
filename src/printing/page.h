#pragma once

#include "palette/colours.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// A printed page as plain data. Every position and size is in twips (1/1440 inch) from the
// top-left corner of the printable area; a text's y is the top of its line, as with a
// printer's current position, not its baseline.

struct PageFont {
    QString family;
    double pointSize = 12.0;
    bool bold = false;

    friend bool operator==(const PageFont &, const PageFont &) = default;
};

struct PageText {
    int x = 0;
    int y = 0;
    QString text;
    PageFont font;
    QColor colour = colours::black;
    QRect clip;             // when not null, only what falls inside it is drawn
};

// A picture drawn scaled into its rectangle.
struct PageImage {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QImage image;
};

// A filled rectangle without a border (the background of a printed picture).
struct PageRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QColor fill;
};

// Drawn in this order: rectangles, then images, then texts.
struct Page {
    QString title;          // the print job's name
    QList<PageRect> rects;
    QList<PageImage> images;
    QList<PageText> texts;
};
