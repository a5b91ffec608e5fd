#include "worksheets/worksheet_choices.h"

#include "core/drill_settings.h"

const std::array<SheetObjectiveRow, 6> kSheetObjectives = {{
    {"1. Calcolo del risultato", "DIVISIONI.1   -   CALCOLO DEL RISULTATO", 1, 1},
    {"2. Calcolo di un termine", "DIVISIONI.1   -   CALCOLO DI UN TERMINE", 2, 3},
    {"3. Calcolo del risultato o di un termine",
     "DIVISIONI.1   -   CALCOLO CASUALE DEL RISULTATO O DI UN TERMINE", 1, 3},
    {"4. Calcolo di un termine", "DIVISIONI.2   -   CALCOLO DEL NUMERO", 1, 6},
    {"5. Calcolo del segno:  =  <  >", "DIVISIONI.2   -   CALCOLO DEL SEGNO", 7, 12},
    {"6. Calcolo di un termine o del segno",
     "DIVISIONI.2   -   CALCOLO CASUALE DEL NUMERO O DEL SEGNO", 1, 12},
}};

const std::array<SheetLevelRow, 4> kSheetLevels = {{
    {"da 1   a 30", 1, 30, 1},
    {"da 30  a  60", 30, 60, 2},
    {"da 60  a 99", 60, 99, 3},
    {"da 1 a 99", 1, 99, 4},
}};

bool chooseSheetObjective(WorksheetState &ws, int i)
{
    if (i < 0 || i >= int(kSheetObjectives.size()))
        return false;
    const SheetObjectiveRow &row = kSheetObjectives[i];
    ws.objectiveText = QString::fromUtf8(row.text);
    ws.layoutCodeMin = row.layoutCodeMin;
    ws.layoutCodeMax = row.layoutCodeMax;
    return true;
}

bool chooseSheetLevel(WorksheetState &ws, int j)
{
    if (j < 0 || j >= int(kSheetLevels.size()))
        return false;
    const SheetLevelRow &row = kSheetLevels[j];
    ws.rangeMin = row.rangeMin;
    ws.rangeMax = row.rangeMax;
    ws.worksheetLevel = row.worksheetLevel;
    ws.levelText = makeLevelText(row.rangeMin, row.rangeMax);
    return true;
}
