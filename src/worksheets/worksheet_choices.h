#pragma once

#include "worksheets/worksheet_state.h"

#include <QString>
#include <array>

// The objectives and levels a teacher picks on the worksheet screen. Choosing writes only the
// worksheet's own state; the pupil's drill settings stay as the main screen left them.

struct SheetObjectiveRow {
    const char *caption;     // caption of the objective button
    const char *text;        // objectiveText of the worksheet
    Integer layoutCodeMin;
    Integer layoutCodeMax;
};

struct SheetLevelRow {
    const char *caption;     // caption of the level button
    Integer rangeMin;
    Integer rangeMax;
    Integer worksheetLevel;
};

struct SheetOperationRow {
    const char *caption;     // caption of the operation button
    const char *name;        // the operation as the titles write it
    Integer operation;       // numbered as the drill's operation modes
};

extern const std::array<SheetOperationRow, 4> kSheetOperations;   // "Addizioni" .. "Divisioni"
extern const std::array<SheetObjectiveRow, 6> kSheetObjectives;   // button i is kSheetObjectives[i]
extern const std::array<SheetLevelRow, 4> kSheetLevels;           // button j is kSheetLevels[j]

// k = 0..3: the operation of the next lines (kSheetOperations[k]). An objective already chosen
// is renamed after the new operation. Returns false for any other k.
bool chooseSheetOperation(WorksheetState &ws, int k);
// "ADDIZIONI", "SOTTRAZIONI", "MOLTIPLICAZIONI" or "DIVISIONI"; empty for any other operation.
QString sheetOperationName(Integer operation);

// i = 0..5: objectiveText, named after the chosen operation ("ADDIZIONI.1   -   ..."), and the
// layout-code range. Returns false for any other i.
bool chooseSheetObjective(WorksheetState &ws, int i);
// j = 0..3: rangeMin, rangeMax, worksheetLevel and levelText. Returns false for any other j.
bool chooseSheetLevel(WorksheetState &ws, int j);
