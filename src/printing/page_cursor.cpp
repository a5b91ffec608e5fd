/*
 * Turns a PageFont into a QFont and implements the two TextMetrics and the PageCursor, which
 * appends PageText items to a Page. FontTextMetrics measures with pixel-sized fonts, where one
 * pixel is one twip. DeviceTextMetrics measures in a device's own pixels using point sizes.
 */
#include "printing/page_cursor.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>

QFont pageQFont(const PageFont &font)
{
    QFont f(font.family);
    // Pixel sizes are whole numbers; every size the pages use is a multiple of 0.05 pt,
    // a whole number of twips.
    f.setPixelSize(std::max(1, int(std::lround(font.pointSize * 20.0))));
    f.setBold(font.bold);
    f.setKerning(false);
    return f;
}

double FontTextMetrics::lineHeight(const PageFont &font) const
{
    return QFontMetricsF(pageQFont(font)).height();
}

double FontTextMetrics::textWidth(const PageFont &font, const QString &text) const
{
    return QFontMetricsF(pageQFont(font)).horizontalAdvance(text);
}

QFont DeviceTextMetrics::deviceFont(const PageFont &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    return f;
}

double DeviceTextMetrics::lineHeight(const PageFont &font) const
{
    return QFontMetricsF(deviceFont(font), device_).height();
}

double DeviceTextMetrics::textWidth(const PageFont &font, const QString &text) const
{
    return QFontMetricsF(deviceFont(font), device_).horizontalAdvance(text);
}

const TextMetrics &defaultTextMetrics()
{
    static const FontTextMetrics metrics;
    return metrics;
}

PageCursor::PageCursor(Page &page, const TextMetrics &metrics) : page_(page), metrics_(metrics) {}

double PageCursor::lineHeight() const
{
    return metrics_.lineHeight(font_);
}

void PageCursor::print(const QString &text)
{
    // An empty text adds no item and leaves X unchanged.
    if (text.isEmpty())
        return;
    PageText item;
    // Only the stored item is rounded to whole twips. x_ keeps its fraction, so a run of texts on
    // one line does not drift.
    item.x = int(std::lround(x_));
    item.y = int(std::lround(y_));
    item.text = text;
    item.font = font_;
    item.colour = colour_;
    item.clip = clip_;
    page_.texts.append(item);
    x_ += metrics_.textWidth(font_, text);
}

void PageCursor::endLine()
{
    x_ = 0;
    y_ += lineHeight();
}

void PageCursor::printLine(const QString &text)
{
    print(text);
    endLine();
}
