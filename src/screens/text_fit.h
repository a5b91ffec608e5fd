#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Where and how a control draws its caption, so the caption can be measured against the room
// it has: a label's text in its contents rectangle, a button's caption inside its face, a
// frame's title across its width.
struct CaptionBox {
    QString text;
    QRect area;
    int flags = 0;  // alignment and Qt::TextWordWrap, as the control draws
    bool valid = false;
};

// The caption box of a label, button or frame; not valid for other controls, empty captions
// and rich text, which are never shrunk.
CaptionBox captionBoxOf(const QWidget *control);

// Just the caption's text, as cheaply as it can be read (empty for other controls).
QString captionOf(const QWidget *control);

// The size the caption takes in this font, wrapped at the box's width if it wraps.
QSize captionNeed(const CaptionBox &box, const QFont &font);

// Whether the caption drawn in this font stays inside its box: a wrapped caption counts as
// fitting when its lines fit the box's height and no word is wider than the box.
bool captionFits(const CaptionBox &box, const QFont &font);

// The largest font, from `scaled` down to `smallest` of it, in which the caption fits; the
// smallest when none does.
QFont fittedFont(const CaptionBox &box, const QFont &scaled, double smallest);
