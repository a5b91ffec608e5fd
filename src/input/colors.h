#pragma once

#include <QColor>
#include <QtGlobal>

// The program's colours, one name each, as red, green, blue. Every screen takes its colours
// from here; the comment gives the value as the designs write it (&H00BBGGRR).
//
// Two pairs look alike but are different colours and stay apart: darkBlue (the captions of the
// choice buttons) and navy (the exercise screen's numbers and the credits), darkRed (frame
// titles and headings) and maroon (the notice that the program is not set up).
namespace colours {
inline constexpr QColor black{0, 0, 0};
inline constexpr QColor lightYellow{255, 255, 192};   // &H00C0FFFF  main, worksheet, exercise forms; notices
inline constexpr QColor paleYellow{255, 255, 128};    // &H0080FFFF  the main screen's summary
inline constexpr QColor peach{255, 224, 192};         // &H00C0E0FF  panel buttons at rest
inline constexpr QColor orange{255, 192, 128};        // &H0080C0FF  the focused panel button
inline constexpr QColor rose{255, 192, 192};          // &H00C0C0FF  OK buttons
inline constexpr QColor lightPink{255, 192, 255};     // &H00FFC0FF
inline constexpr QColor violet{255, 128, 255};        // &H00FF80FF  the curtain
inline constexpr QColor lightCyan{192, 255, 255};     // &H00FFFFC0
inline constexpr QColor aqua{128, 255, 255};          // &H00FFFF80
inline constexpr QColor green{0, 192, 0};             // &H0000C000
inline constexpr QColor brown{128, 64, 0};            // &H00004080
inline constexpr QColor red{255, 0, 0};               // &H000000FF
inline constexpr QColor darkRed{192, 0, 0};           // &H000000C0
inline constexpr QColor maroon{128, 0, 0};            // &H00000080
inline constexpr QColor blue{0, 0, 255};              // &H00FF0000
inline constexpr QColor darkBlue{0, 0, 192};          // &H00C00000
inline constexpr QColor navy{0, 0, 128};              // &H00800000
inline constexpr QColor purple{128, 0, 128};          // &H00800080
inline constexpr QColor white{255, 255, 255};         // &H00FFFFFF  facts never met on the map
inline constexpr QColor lightGreen{192, 255, 192};    // &H00C0FFC0  facts known on the map
} // namespace colours

// Reads a colour written as &H00BBGGRR: blue in the third byte, red in the lowest. The high byte
// must be zero; a value with the high byte set names a system colour, which the designs never
// use, and gives an invalid QColor rather than a wrong colour.
QColor colorFromBgr(quint32 bgr);

// The face of every panel button at rest, and of the focused button on panels that show the focus.
inline QColor panelRestColor() { return colours::peach; }
inline QColor panelFocusColor() { return colours::orange; }
