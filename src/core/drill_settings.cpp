/*
 * Holds the tables of the six objectives and four levels and copies a chosen row into
 * ProgramState, returning the label the screens show. An objective sets the objective text and the
 * range of layout codes; a level sets the number range, the level number and a text built from
 * that range. A choice out of range changes nothing and gives an empty label.
 */
#include "core/drill_settings.h"

#include "core/objectives_file.h"

#include <QFileInfo>

const std::array<ObjectiveRow, 6> kObjectives = {{
    {1, "1. Calcolo del risultato", "CALCOLO DEL RISULTATO", "Obiettivo n.1:     ", 1, 1},
    {1, "2. Calcolo di un termine", "CALCOLO DEL TERMINE", "Obiettivo n.2:     ", 2, 3},
    {1, "3. Calcolo del risultato o di un termine", "CALCOLO CASUALE DEL RISULTATO O DEL TERMINE",
     "Obiettivo n.3:     ", 1, 3},
    {2, "4. Calcolo di un termine", "CALCOLO DEL NUMERO", "Obiettivo n.4:     ", 1, 6},
    {2, "5. Calcolo del segno:  =  <  >", "CALCOLO DEL SEGNO", "Obiettivo n.5:     ", 7, 12},
    {2, "6. Calcolo di un termine o del segno", "CALCOLO CASUALE DEL NUMERO O DEL SEGNO",
     "Obiettivo n.6:     ", 1, 12},
}};

const std::array<LevelRow, 4> kLevels = {{
    {"1. Numeri da  1   a 30", 1, 30, "Livello n.1:         "},
    {"2. Numeri da 30  a  60", 30, 60, "Livello n.2:         "},
    {"3. Numeri da 60  a 99", 60, 99, "Livello n.3:         "},
    {"4. Numeri da    1 a 99", 1, 99, "Livello n.4:         "},
}};

QString makeLevelText(int rangeMin, int rangeMax)
{
    // makeLevelText(30, 60) gives "NUMERO MASSIMO da  30 a 60", with two blanks after "da"; the
    // text comes from the row's numbers, not from its caption.
    return QStringLiteral("NUMERO MASSIMO da  ") + QString::number(rangeMin)
         + QStringLiteral(" a ") + QString::number(rangeMax);
}

QString baseNameOfProgram(const QString &programPath)
{
    // completeBaseName keeps dots inside the name ("OPERAZIONI.v2.exe" -> "OPERAZIONI.v2").
    return QFileInfo(programPath).completeBaseName();
}

QString chooseObjective(ProgramState &state, int k)
{
    // k of 0 or 7 leaves the state as it was and returns an empty label.
    if (k < 1 || k > int(kObjectives.size()))
        return {};
    const ObjectiveRow &row = kObjectives[k - 1];
    state.objectiveText = QString::fromUtf8(row.text);
    state.layoutCodeMin = row.layoutCodeMin;
    state.layoutCodeMax = row.layoutCodeMax;
    return QString::fromUtf8(row.prefix) + state.objectiveText;
}

QString chooseLevel(ProgramState &state, int n)
{
    if (n < 1 || n > int(kLevels.size()))
        return {};
    const LevelRow &row = kLevels[n - 1];
    state.rangeMin = row.rangeMin;
    state.rangeMax = row.rangeMax;
    state.levelNumber = Integer(n);
    state.levelText = makeLevelText(row.rangeMin, row.rangeMax);
    return QString::fromUtf8(row.prefix) + state.levelText;
}

void stepObjectivesSet(ProgramState &state)
{
    // Widen first: a set read as 32767 must not wrap round to a negative number.
    const int next = int(state.objectivesSet) + 1;
    // 1 gives 2, 2 gives 3 and so 1, 0 gives 1; 32767, widened to 32768, also gives 1.
    state.objectivesSet = next > 2 ? Integer(1) : Integer(next);
    // The file holds operationMode too, so that is written again with the new set; whether the
    // write worked is not looked at.
    saveObjectivesFile(state);
}
