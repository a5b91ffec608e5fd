#pragma once

#include "core/program_state.h"

#include <QString>
#include <optional>

// The grade of a drill: a rule of the drill, read by the certificate screen and its printout,
// and put by the exercise engine on the drill it hands on to its observers (the record keeper
// writes it in the record book).

// Int(rightTotal x 10 / exerciseIndex) with the product formed as a 16-bit integer. No value
// when the product overflows 16 bits or no operation was posed.
std::optional<Integer> gradeNumber(Integer rightTotal, Integer exerciseIndex);

// "OTTIMO" (10, 9), "DISTINTO" (8), "BUONO" (7), "SUFFICIENTE" (6), "SUFFICIENTE (!)" (5),
// "Non classificato" for anything else, no grade included.
QString gradeTextFor(std::optional<Integer> grade);

inline constexpr const char *kNotClassified = "Non classificato";

struct Grade {
    std::optional<Integer> number;
    QString text;
    bool printable = false;     // a certificate below 5 is not printed
};

// Grades the drill and stores the grade's text in `gradeText`.
Grade computeGrade(ProgramState &state);
