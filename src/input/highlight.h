#pragma once

#include "core/access_settings.h"

#include <QSize>

// Thickness in pixels of the frame around the stop in turn, for a window of the given size: 6 px
// (small) or 12 px (large) at 1280 x 800, growing and shrinking with the window as its controls do
// (by the smaller of the two scale factors), never thinner than 3 px.
int highlightWidth(QSize window, AccessSettings::HighlightSize size);
