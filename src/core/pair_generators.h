#pragma once

#include "core/program_state.h"

class Random;

// The number pairs of the drill, drawn by rejection: draw two numbers, test them, draw again.

// By levelNumber: numA, numB, numSum and their texts. Any other level draws nothing.
void drawAdditionPair(ProgramState &state, Random &random);
// numA > numB from rangeMin..rangeMax.
void drawSubtractionPair(ProgramState &state, Random &random);
// Two factors, neither 1, for multiplication and division (the product is the dividend).
void drawProductPair(ProgramState &state, Random &random);

// " " below 10, else empty: right-aligns a number in two characters.
QString twoCharPad(int n);
