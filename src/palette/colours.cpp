/*
 * Converts the &H00BBGGRR colour notation to QColor.
 */
#include "palette/colours.h"

QColor colorFromBgr(quint32 bgr)
{
    if (bgr & 0xFF000000u)
        return QColor();
    // Example: 0x0080C0FF gives red 255, green 192, blue 128, the orange of colours.h.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
