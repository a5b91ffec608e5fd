#pragma once

#include "worksheets/worksheet_state.h"

#include <QList>
#include <QStringList>
#include <vector>

class Random;

// The worksheet generator: division exercises written in a row, one position at a time, each in
// a pupils' version (the hidden term shown as a dot) and a teachers' version (the same line
// followed by the answer in parentheses).
//
// Layout codes, with P = A x B the dividend (so every division is exact):
//    1  P : B = .   (A)        7  P : A . B   (=)
//    2  . : B = A   (P)        8  P : A . E   (>)   E = B - C, 0 if negative
//    3  P : . = B   (A)        9  P : A . E   (<)   E = B + C
//    4  . = P : B   (A)       10  A . P : B   (=)
//    5  A = . : B   (P)       11  E . P : B   (>)   E = A + C
//    6  A = P : .   (B)       12  E . P : B   (<)   E = A - C, 0 if negative

// One line for position sheetPos: picks a layout code from layoutCodeMin..layoutCodeMax, draws
// the numbers by worksheetLevel and writes sheetLines[sheetPos] and sheetAnswerLines[sheetPos].
// A code outside 1..12 (no objective chosen yet) writes nothing.
void GeneraDivSchede(WorksheetState &ws, Random &random);

// A and B with their offset C, by worksheetLevel:
//   1: A, B from 1..10 with A x B + C <= 30
//   2: A, B from 5..14 with 30 <= A x B and A x B + C <= 60, else level 1
//   3: A, B from 5..19 with 60 <= A x B and A x B + C <= 90, else level 1
//   4: A, B from 5..19 with A x B + C <= 90, else level 1
// Any other level draws nothing and leaves numA, numB, numC as they are.
void drawSheetProductPair(WorksheetState &ws, Random &random);

// padA, padB, padResult, padE: one blank for a number below 10, else empty.
void computeSheetPads(WorksheetState &ws);

// The part of GeneraDivSchede that draws nothing: from lineLayoutCode, numA, numB and numC it
// computes numResult, numE, expectedSign and the pads and writes both lines of sheetPos.
// Returns false, writing nothing, for a code outside 1..12 or a position outside 0..90.
bool composeSheetLine(WorksheetState &ws);

// The other operations use the same twelve layouts, with T1 op T2 = R (op "+", "-" or "x",
// A = numA the first term, B = numB the second, R = numResult):
//    1  A op B = .   (R)       7  A op B . R   (=)
//    2  . op B = R   (A)       8  A op B . E   (>)   E = R - C, 0 if negative
//    3  A op . = R   (B)       9  A op B . E   (<)   E = R + C
//    4  . = A op B   (R)      10  R . A op B   (=)
//    5  R = . op B   (A)      11  E . A op B   (>)   E = R + C
//    6  R = A op .   (B)      12  E . A op B   (<)   E = R - C, 0 if negative

// One exercise of a sheet of additions, subtractions or multiplications: the pair, and for the
// layouts that compare with a number of their own (8, 9, 11, 12) the offset C; 0 for the others.
struct SheetExercise {
    int a, b, c;
};

// Every different exercise that layout `code` (1..12) shows on a sheet of `operation` (1, 2 or
// 4) at worksheet level `level` (1..4): each pair the drill's generator of that operation draws
// at that level, and for layouts 8, 9, 11 and 12 each offset 1..3 that gives a compared number of
// its own (two offsets that both give 0 make one exercise) and keeps a number above the result
// within the level's top (30, 60, 99, 99). Empty for any other operation, level or code.
const std::vector<SheetExercise> &sheetExercises(int operation, int level, int code);

// The numbers of the next line of a sheet of ws.operationMode 1, 2 or 4 at ws.worksheetLevel,
// for the layout code in ws.lineLayoutCode: an exercise not yet drawn on this sheet (position 1
// starts a sheet), chosen uniformly. When that layout has shown all its exercises, another layout
// of the objective's range that still has some is drawn instead (lineLayoutCode changes); when
// none has, the sheet starts over. Sets numA, numB, numC; false, touching nothing, when there is
// no such exercise (another operation, level or code).
bool drawSheetExercise(WorksheetState &ws, Random &random);

// composeSheetLine for ws.operationMode 1, 2 or 4 (5 goes to composeSheetLine itself).
// Returns false, writing nothing, for a code outside 1..12, a position outside 0..90 or another
// operation.
bool composeOperationSheetLine(WorksheetState &ws);

// One line as the worksheet screen asks for it: the chosen operation (division through
// GeneraDivSchede, unchanged), the line, and the answer separator put back to seven blanks.
void generateSheetLine(WorksheetState &ws, Random &random);
// Positions 1..sheetLineCount (at most 90), one generateSheetLine each.
void generateSheet(WorksheetState &ws, Random &random);

// One sheet of a set: lines 1..60 at indexes 0..59, in the pupils' and the teachers' version.
struct SheetCopy {
    QStringList pupils;
    QStringList teachers;
};

inline constexpr int kMaxSheetCopies = 40;

// A set of `copies` sheets (clamped to 1..kMaxSheetCopies) of the kind chosen in `ws`: the first
// is the sheet last generated in ws, the others are new, and no two sheets of the set have the
// same pupils' lines. ws itself is left as it was, so the teachers' view still answers the
// sheet on screen.
QList<SheetCopy> generateSheetSet(const WorksheetState &ws, Random &random, int copies);
