#pragma once

#include <QColor>
#include <QtGlobal>

// Colours in the designs are written as &H00BBGGRR: blue in the third byte, red in the lowest.
// The high byte must be zero; a value with the high byte set names a system colour, which the
// designs never use, and gives an invalid QColor rather than a wrong colour.
QColor colorFromBgr(quint32 bgr);

// The face of every panel button at rest: &H00C0E0FF, peach (255, 224, 192).
inline constexpr quint32 panelRestBgr = 0x00C0E0FF;
// The face of the focused button on panels that show the focus: &H0080C0FF, orange (255, 192, 128).
inline constexpr quint32 panelFocusBgr = 0x0080C0FF;

inline QColor panelRestColor() { return colorFromBgr(panelRestBgr); }
inline QColor panelFocusColor() { return colorFromBgr(panelFocusBgr); }
