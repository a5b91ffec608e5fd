#pragma once

#include "core/program_state.h"

#include <QString>
#include <array>

// The objectives and levels the pupil chooses from, and the operations that store a choice
// in the program-wide state and give back the label text the screens show.

struct ObjectiveRow {
    Integer set;             // 1 or 2
    const char *caption;     // button caption on the main screen
    const char *text;        // objectiveText
    const char *prefix;      // label prefix
    Integer layoutCodeMin;
    Integer layoutCodeMax;
};

struct LevelRow {
    const char *caption;     // button caption on the main screen
    Integer rangeMin;
    Integer rangeMax;
    const char *prefix;      // label prefix
};

extern const std::array<ObjectiveRow, 6> kObjectives;   // objective k is kObjectives[k - 1]
extern const std::array<LevelRow, 4> kLevels;           // level n is kLevels[n - 1]

// "NUMERO MASSIMO da  " min " a " max
QString makeLevelText(int rangeMin, int rangeMax);

// The base name of the program file (argv[0] without folder and extension), which names the
// objectives file, the record book and the settings. The program sets it at start; the main
// screen then takes operation mode 5 and reads the objectives file.
QString baseNameOfProgram(const QString &programPath);

// k = 1..6; returns the objective label ("Obiettivo n.k:     " + objectiveText).
QString chooseObjective(ProgramState &state, int k);
// n = 1..4; returns the level label ("Livello n.n:         " + levelText).
QString chooseLevel(ProgramState &state, int n);
// 1, 2, 1, ... (anything above 2 becomes 1), then saves the objectives file.
void stepObjectivesSet(ProgramState &state);
