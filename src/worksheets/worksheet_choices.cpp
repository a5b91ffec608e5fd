/*
 * Holds the tables behind the worksheet screen's operation, objective and level buttons and writes
 * a chosen row into a WorksheetState. Objective texts are written for division and are renamed to
 * the current operation when chosen. Choosing another operation renames an objective already
 * chosen, so the two choices may come in either order. Each choose function rejects an index
 * outside its table and then leaves the state untouched.
 */
#include "worksheets/worksheet_choices.h"

#include "core/drill_settings.h"

// The operation numbers have a gap (no 3); sheetOperationName finds a row by this number, not by
// its index.
const std::array<SheetOperationRow, 4> kSheetOperations = {{
    {"Addizioni", "ADDIZIONI", 1},
    {"Sottrazioni", "SOTTRAZIONI", 2},
    {"Moltiplicazioni", "MOLTIPLICAZIONI", 4},
    {"Divisioni", "DIVISIONI", 5},
}};

// Each row gives the range of layout codes a line of that objective draws from; rows 3 and 6 span
// the codes of the two rows before each of them.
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

// worksheetLevel numbers the rows 1..4; the captions keep their own spacing.
const std::array<SheetLevelRow, 4> kSheetLevels = {{
    {"da 1   a 30", 1, 30, 1},
    {"da 30  a  60", 30, 60, 2},
    {"da 60  a 99", 60, 99, 3},
    {"da 1 a 99", 1, 99, 4},
}};

namespace {
// The objective texts are written for division: "DIVISIONI.1   -   ...".
const QString kDivisionName = QStringLiteral("DIVISIONI");

// The same objective named after another operation; a text that names no operation (the
// drill's objective shown when the screen opens) stays as it is.
QString renamedObjective(const QString &text, const QString &from, const QString &to)
{
    // Example: "DIVISIONI.1   -   ..." renamed to "ADDIZIONI" keeps everything from the dot on.
    // The dot is required, so a text that only begins with the name stays as it is, and so does
    // any text when either name is empty.
    if (from.isEmpty() || to.isEmpty() || !text.startsWith(from + QLatin1Char('.')))
        return text;
    return to + text.mid(from.size());
}
} // namespace

QString sheetOperationName(Integer operation)
{
    for (const SheetOperationRow &row : kSheetOperations) {
        if (row.operation == operation)
            return QString::fromUtf8(row.name);
    }
    return {};
}

bool chooseSheetOperation(WorksheetState &ws, int k)
{
    if (k < 0 || k >= int(kSheetOperations.size()))
        return false;
    // The old name is taken before the operation changes, so the current objective text can be
    // matched against it.
    const QString before = sheetOperationName(ws.sheetOperation);
    ws.sheetOperation = kSheetOperations[k].operation;
    ws.objectiveText = renamedObjective(ws.objectiveText, before,
                                        sheetOperationName(ws.sheetOperation));
    return true;
}

bool chooseSheetObjective(WorksheetState &ws, int i)
{
    if (i < 0 || i >= int(kSheetObjectives.size()))
        return false;
    const SheetObjectiveRow &row = kSheetObjectives[i];
    // Renamed from the division name to the current operation; when the operation has no name the
    // text stays as written.
    ws.objectiveText = renamedObjective(QString::fromUtf8(row.text), kDivisionName,
                                        sheetOperationName(ws.sheetOperation));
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
    // levelText is built from the range, not taken from the caption.
    ws.levelText = makeLevelText(row.rangeMin, row.rangeMax);
    return true;
}
