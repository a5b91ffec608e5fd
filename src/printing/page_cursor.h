#pragma once

#include "printing/page.h"

#include <QFont>

class QPaintDevice;

// Measures texts for the page layouts, in the units of the page being laid out.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Height of one line in the font (ascent plus descent, no extra leading).
    virtual double lineHeight(const PageFont &font) const = 0;
    virtual double textWidth(const PageFont &font, const QString &text) const = 0;
};

// The font a page item is drawn with on a device of 1440 dots per inch, where one device
// pixel is one twip. Layout and rendering both use it, so what is measured is what is drawn.
QFont pageQFont(const PageFont &font);

// Measures with the installed fonts, in twips.
class FontTextMetrics final : public TextMetrics {
public:
    double lineHeight(const PageFont &font) const override;
    double textWidth(const PageFont &font, const QString &text) const override;
};

// Measures on a given device (for example a picture on screen), in its pixels.
class DeviceTextMetrics final : public TextMetrics {
public:
    explicit DeviceTextMetrics(const QPaintDevice *device) : device_(device) {}
    double lineHeight(const PageFont &font) const override;
    double textWidth(const PageFont &font, const QString &text) const override;
    static QFont deviceFont(const PageFont &font);

private:
    const QPaintDevice *device_;
};

const TextMetrics &defaultTextMetrics();

// Writes a page the way a printer with a current position is driven: set the font and the
// current X and Y, print a text there, end the line. Ending a line moves X back to the left
// edge and Y down by the current font's line height.
class PageCursor {
public:
    explicit PageCursor(Page &page, const TextMetrics &metrics = defaultTextMetrics());

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }
    void moveTo(double x, double y) { x_ = x; y_ = y; }

    const PageFont &font() const { return font_; }
    void setFont(const PageFont &font) { font_ = font; }
    void setFontName(const QString &family) { font_.family = family; }
    void setFontSize(double pointSize) { font_.pointSize = pointSize; }
    void setFontBold(bool bold) { font_.bold = bold; }
    QColor colour() const { return colour_; }
    void setColour(const QColor &colour) { colour_ = colour; }
    // Texts printed from now on are cut to this rectangle (a null one cuts nothing).
    void setClip(const QRect &clip) { clip_ = clip; }

    double lineHeight() const;

    // Prints at the current position and moves X past the text; Y stays.
    void print(const QString &text);
    // Moves to the next line without printing.
    void endLine();
    void printLine(const QString &text);
    void emptyLine() { endLine(); }

private:
    Page &page_;
    const TextMetrics &metrics_;
    PageFont font_;
    QColor colour_ = colours::black;
    QRect clip_;
    double x_ = 0;
    double y_ = 0;
};
