#pragma once

#include "core/program_state.h"

#include <QString>
#include <array>
#include <vector>

// Everything the worksheet generator and the worksheet screen keep for themselves. It is
// deliberately apart from ProgramState: preparing a worksheet for the class must not change the
// pupil's drill (its operation mode, objective, level, numbers or history lines), so the
// worksheet has its own copy of each of them.
struct WorksheetState {
    static constexpr int kSheetSize = 60;        // positions 1..60 make one sheet
    static constexpr int kLineSlots = 91;        // line arrays are indexed 0..90

    // The operation of the line being generated, set from sheetOperation before every line;
    // kept here so the drill's operationMode stays untouched.
    Integer operationMode = 5;
    // The operation the teacher chose, numbered as the drill's operation modes: 1 addition,
    // 2 subtraction, 4 multiplication, 5 division (the screen opens on division).
    Integer sheetOperation = 5;

    // The choices made on the worksheet screen.
    QString objectiveText;                       // title of the chosen objective
    Integer layoutCodeMin = 0;                   // layout-code range of the chosen objective
    Integer layoutCodeMax = 0;
    Integer worksheetLevel = 0;                  // 1..4; anything else draws no numbers
    Integer rangeMin = 0;                        // ends of the chosen level, for levelText
    Integer rangeMax = 0;
    QString levelText;
    Integer worksheetObjectivesSet = 0;          // which three objective buttons are in front

    // Generation.
    Integer sheetPos = 0;                        // position of the line being generated
    Integer sheetLineCount = 0;                  // lines generated per sheet (60 once opened)
    Integer lineLayoutCode = 0;                  // layout code 1..12 of the line being generated
    QString expectedSign;                        // "=", ">" or "<" for the sign layouts
    QString dotLeader = QStringLiteral("       ");   // between a line and its answer group

    // Numbers of the line being generated and their alignment blanks.
    Integer numA = 0;                            // quotient of P : B, or the first term
    Integer numB = 0;                            // divisor of P : B, or the second term
    Integer numC = 0;                            // offset 1..3 of the compared number
    Integer numE = 0;                            // number compared in the sign layouts
    Integer numResult = 0;                       // P = A x B, the dividend; or A + B, A - B, A x B
    QString padA, padB, padResult, padE;

    // Sheets of additions, subtractions and multiplications repeat no exercise until the
    // level's exercises are used up: for each layout code, the indexes into its
    // sheetExercises() not yet drawn on the sheet being generated, for this operation and level.
    Integer undrawnOperation = 0;
    Integer undrawnLevel = 0;
    std::array<std::vector<int>, 13> undrawn;
    std::array<bool, 13> undrawnFilled{};

    // Pupils' and teachers' lines by position (1..60 make the sheet).
    std::array<QString, kLineSlots> sheetLines;
    std::array<QString, kLineSlots> sheetAnswerLines;

    // What the print buttons print: the lines last shown on screen, entries 1..60.
    std::array<QString, kSheetSize + 1> printBuffer;
    Integer printTarget = 0;                     // 1 pupils' print, 2 teachers' print
};
