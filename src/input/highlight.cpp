#include "input/highlight.h"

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
