#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The drill's counts, numbers and codes are signed 16-bit integers.
using Integer = std::int16_t;

// Everything the screens and the engine share for the whole run. The application owns one
// instance and hands it on by reference; tests build their own.
struct ProgramState {
    // Drill settings
    Integer operationMode = 0;      // 1 +, 2 -, 3 + and -, 4 x, 5 :, 6 x and :, 7 all four
    QString exeBaseName;            // program file's base name; names the objectives file
    Integer objectivesSet = 0;      // 1 or 2: the objectives set on show on the main screen
    QString objectiveText;
    Integer layoutCodeMin = 0;
    Integer layoutCodeMax = 0;
    Integer levelNumber = 0;        // 1..4
    Integer rangeMin = 0;
    Integer rangeMax = 0;
    QString levelText;

    // Current number pair and its texts
    Integer numA = 0;
    Integer numB = 0;
    Integer numSum = 0;
    QString textA, textB, textSum;

    // Current problem and answer
    Integer layoutCode = 0;
    QString expectedAnswer;
    QString typedAnswer;
    Integer wrongTries = 0;
    QString padTyped, padExpected;

    // Progress, statistics and timing
    Integer exerciseIndex = 0;
    std::array<QString, 91> exerciseHistory;   // lines 1..90; index 0 unused
    Integer operationNumber = 0;
    Integer rightCount = 0;
    Integer wrongCount = 0;
    Integer rightTotal = 0;
    Integer seriesNumber = 0;
    float problemStartTime = 0;     // seconds since midnight
    float problemEndTime = 0;
    int partialTime = 0;            // whole seconds
    int totalTime = 0;
    QString partialTimeText;
    QString padPartialTime;
    QString dotLeader;
    std::array<QString, 6> totalTimeTexts;

    // Results
    QString pupilName;
    QString gradeText;

    // Whole states compare field by field, so a check that a screen left the drill alone
    // covers every field, those added later included.
    friend bool operator==(const ProgramState &, const ProgramState &) = default;
};
