#pragma once

#include "palette/colours.h"

// The face of every panel button at rest, and of the focused button on panels that show the focus.
inline QColor panelRestColor() { return colours::peach; }
inline QColor panelFocusColor() { return colours::orange; }
