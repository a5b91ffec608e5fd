#pragma once

#include <QColor>
#include <QtGlobal>
#include <array>

// The program's colours, one name each, as red, green, blue. Every screen and every printed page
// takes its colours from here; the comment gives the value as the designs write it (&H00BBGGRR).
//
// Two pairs look alike but are different colours and stay apart: darkBlue (the captions of the
// choice buttons) and navy (the exercise screen's numbers and the credits), darkRed (frame
// titles and headings) and maroon (the notice that the program is not set up).
namespace colours {
inline constexpr QColor black{0, 0, 0};
inline constexpr QColor white{255, 255, 255};         // &H00FFFFFF  light edge of a disabled caption; the chart's ground; facts never met
inline constexpr QColor grey{128, 128, 128};          // &H00808080  a disabled caption
inline constexpr QColor yellow{255, 255, 0};          // &H0000FFFF  the stop in turn: the core of its frame, the face of a letter board's row
inline constexpr QColor lightYellow{255, 255, 192};   // &H00C0FFFF  main, worksheet, exercise forms; notices
inline constexpr QColor paleYellow{255, 255, 128};    // &H0080FFFF  the main screen's summary
inline constexpr QColor peach{255, 224, 192};         // &H00C0E0FF  panel buttons at rest
inline constexpr QColor orange{255, 192, 128};        // &H0080C0FF  the focused panel button
inline constexpr QColor rose{255, 192, 192};          // &H00C0C0FF  OK buttons
inline constexpr QColor lightPink{255, 192, 255};     // &H00FFC0FF
inline constexpr QColor violet{255, 128, 255};        // &H00FF80FF  the curtain
inline constexpr QColor lightCyan{192, 255, 255};     // &H00FFFFC0  the certificate's ground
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
inline constexpr QColor lightGreen{192, 255, 192};    // &H00C0FFC0  facts known, on the fact map
// No colour at all: the ground of a picture drawn on its own and then laid over a control.
inline constexpr QColor transparent{0, 0, 0, 0};

// The lines of the record screen's chart, one per operation: colours that stay apart for most
// colour-blind eyes, dark enough on white paper.
inline constexpr std::array<QColor, 7> chartLines{
    QColor{0, 114, 178}, QColor{213, 94, 0},  QColor{0, 158, 115}, QColor{204, 121, 167},
    QColor{230, 159, 0}, QColor{86, 180, 233}, QColor{0, 0, 0}};
} // namespace colours

// Reads a colour written as &H00BBGGRR: blue in the third byte, red in the lowest. The high byte
// must be zero; a value with the high byte set names a system colour, which the designs never
// use, and gives an invalid QColor rather than a wrong colour.
QColor colorFromBgr(quint32 bgr);
