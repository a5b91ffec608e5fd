#include "worksheets/worksheet_generator.h"

#include "core/pair_generators.h"
#include "core/random.h"
#include "worksheets/worksheet_choices.h"

#include <algorithm>

namespace {
const QString kSevenBlanks = QStringLiteral("       ");

struct SheetPair {
    int a, b, c;
};

// Level 1 is also where the other levels fall back to, so it is kept as a draw of its own.
SheetPair drawLevelOne(Random &random)
{
    for (;;) {
        int a, b;
        do {
            a = random.drawBetween(1, 10);
            b = random.drawBetween(1, 10);
        } while (a * b > 30);
        const int c = random.drawBetween(1, 3);
        if (a * b + c <= 30)
            return {a, b, c};
    }
}

// Factors from lo..hi whose product lies in minProduct..maxProduct, then the offset; a pair
// whose product plus offset passes maxProduct gives way to level-1 numbers.
SheetPair drawWithinProduct(Random &random, int lo, int hi, int minProduct, int maxProduct)
{
    int a, b;
    do {
        a = random.drawBetween(lo, hi);
        b = random.drawBetween(lo, hi);
    } while (a * b < minProduct || a * b > maxProduct);
    const int c = random.drawBetween(1, 3);
    if (a * b + c > maxProduct)
        return drawLevelOne(random);
    return {a, b, c};
}

QString numberText(const QString &pad, int n)
{
    return pad + QString::number(n);
}
} // namespace

void drawSheetProductPair(WorksheetState &ws, Random &random)
{
    random.seedFromClock();
    SheetPair pair;
    switch (ws.worksheetLevel) {
    case 1:
        pair = drawLevelOne(random);
        break;
    case 2:
        pair = drawWithinProduct(random, 5, 14, 30, 60);
        break;
    case 3:
        pair = drawWithinProduct(random, 5, 19, 60, 90);
        break;
    case 4:
        pair = drawWithinProduct(random, 5, 19, 0, 90);
        break;
    default:
        return;
    }
    ws.numA = Integer(pair.a);
    ws.numB = Integer(pair.b);
    ws.numC = Integer(pair.c);
}

void computeSheetPads(WorksheetState &ws)
{
    ws.padA = twoCharPad(ws.numA);
    ws.padB = twoCharPad(ws.numB);
    ws.padResult = twoCharPad(ws.numResult);
    ws.padE = twoCharPad(ws.numE);
}

bool composeSheetLine(WorksheetState &ws)
{
    const int code = ws.lineLayoutCode;
    if (code < 1 || code > 12 || ws.sheetPos < 0 || ws.sheetPos >= WorksheetState::kLineSlots)
        return false;

    const int a = ws.numA, b = ws.numB, c = ws.numC;
    ws.numResult = Integer(a * b);
    switch (code) {
    case 7: case 10: ws.expectedSign = QStringLiteral("="); break;
    case 8:
        ws.numE = Integer(std::max(b - c, 0));
        ws.expectedSign = QStringLiteral(">");
        break;
    case 9:
        ws.numE = Integer(b + c);
        ws.expectedSign = QStringLiteral("<");
        break;
    case 11:
        ws.numE = Integer(a + c);
        ws.expectedSign = QStringLiteral(">");
        break;
    case 12:
        ws.numE = Integer(std::max(a - c, 0));
        ws.expectedSign = QStringLiteral("<");
        break;
    default:
        break;
    }
    computeSheetPads(ws);

    const QString A = numberText(ws.padA, a);
    const QString B = numberText(ws.padB, b);
    const QString P = numberText(ws.padResult, ws.numResult);
    const QString E = numberText(ws.padE, ws.numE);

    QString pupil;
    QString answerPad, answer;   // a number answer with its alignment blank
    switch (code) {
    case 1: pupil = P + " : " + B + " =  ."; answerPad = ws.padA; answer = QString::number(a); break;
    case 2: pupil = " . : " + B + " = " + A; answerPad = ws.padResult; answer = QString::number(ws.numResult); break;
    case 3: pupil = P + " :  . = " + B; answerPad = ws.padA; answer = QString::number(a); break;
    case 4: pupil = " . = " + P + " : " + B; answerPad = ws.padA; answer = QString::number(a); break;
    case 5: pupil = A + " =  . : " + B; answerPad = ws.padResult; answer = QString::number(ws.numResult); break;
    case 6: pupil = A + " = " + P + " :  ."; answerPad = ws.padB; answer = QString::number(b); break;
    case 7: pupil = P + " : " + A + " . " + B; break;
    case 8: case 9: pupil = P + " : " + A + " . " + E; break;
    case 10: pupil = A + " . " + P + " : " + B; break;
    case 11: case 12: pupil = E + " . " + P + " : " + B; break;
    }

    const QString answerGroup = code <= 6 ? answerPad + "   (" + answer + ")"
                                          : "    (" + ws.expectedSign + ")";
    ws.sheetLines[ws.sheetPos] = pupil;
    ws.sheetAnswerLines[ws.sheetPos] = pupil + ws.dotLeader + answerGroup;
    return true;
}

void GeneraDivSchede(WorksheetState &ws, Random &random)
{
    random.seedFromClock();
    ws.lineLayoutCode = Integer(random.drawBetween(ws.layoutCodeMin, ws.layoutCodeMax));
    if (ws.lineLayoutCode < 1 || ws.lineLayoutCode > 12)
        return;
    drawSheetProductPair(ws, random);
    composeSheetLine(ws);
}

void drawSheetOperationPair(WorksheetState &ws, Random &random)
{
    if (ws.worksheetLevel < 1 || ws.worksheetLevel > 4)
        return;
    // The drill's generators read the level from the drill's settings: give them a settings
    // record of their own, so that the pupil's drill is not touched.
    ProgramState drill;
    drill.levelNumber = ws.worksheetLevel;
    drill.rangeMin = kSheetLevels[ws.worksheetLevel - 1].rangeMin;
    drill.rangeMax = kSheetLevels[ws.worksheetLevel - 1].rangeMax;
    switch (ws.operationMode) {
    case 1: drawAdditionPair(drill, random); break;
    case 2: drawSubtractionPair(drill, random); break;
    case 4: drawProductPair(drill, random); break;
    case 5: drawSheetProductPair(ws, random); return;
    default: return;
    }
    ws.numA = drill.numA;
    ws.numB = drill.numB;
    ws.numC = Integer(random.drawBetween(1, 3));
}

bool composeOperationSheetLine(WorksheetState &ws)
{
    const int code = ws.lineLayoutCode;
    if (code < 1 || code > 12 || ws.sheetPos < 0 || ws.sheetPos >= WorksheetState::kLineSlots)
        return false;
    const int a = ws.numA, b = ws.numB, c = ws.numC;
    QString op;
    int r = 0;
    switch (ws.operationMode) {
    case 1: op = QStringLiteral(" + "); r = a + b; break;
    case 2: op = QStringLiteral(" - "); r = a - b; break;
    case 4: op = QStringLiteral(" x "); r = a * b; break;
    default: return false;
    }
    ws.numResult = Integer(r);
    switch (code) {
    case 7: case 10: ws.expectedSign = QStringLiteral("="); break;
    case 8: case 12:
        ws.numE = Integer(std::max(r - c, 0));
        ws.expectedSign = code == 8 ? QStringLiteral(">") : QStringLiteral("<");
        break;
    case 9: case 11:
        ws.numE = Integer(r + c);
        ws.expectedSign = code == 9 ? QStringLiteral("<") : QStringLiteral(">");
        break;
    default:
        break;
    }
    computeSheetPads(ws);

    const QString A = numberText(ws.padA, a);
    const QString B = numberText(ws.padB, b);
    const QString R = numberText(ws.padResult, r);
    const QString E = numberText(ws.padE, ws.numE);

    QString pupil;
    QString answerPad, answer;
    switch (code) {
    case 1: pupil = A + op + B + " =  ."; answerPad = ws.padResult; answer = QString::number(r); break;
    case 2: pupil = " ." + op + B + " = " + R; answerPad = ws.padA; answer = QString::number(a); break;
    case 3: pupil = A + op + " . = " + R; answerPad = ws.padB; answer = QString::number(b); break;
    case 4: pupil = " . = " + A + op + B; answerPad = ws.padResult; answer = QString::number(r); break;
    case 5: pupil = R + " =  ." + op + B; answerPad = ws.padA; answer = QString::number(a); break;
    case 6: pupil = R + " = " + A + op + " ."; answerPad = ws.padB; answer = QString::number(b); break;
    case 7: pupil = A + op + B + " . " + R; break;
    case 8: case 9: pupil = A + op + B + " . " + E; break;
    case 10: pupil = R + " . " + A + op + B; break;
    case 11: case 12: pupil = E + " . " + A + op + B; break;
    }

    const QString answerGroup = code <= 6 ? answerPad + "   (" + answer + ")"
                                          : "    (" + ws.expectedSign + ")";
    ws.sheetLines[ws.sheetPos] = pupil;
    ws.sheetAnswerLines[ws.sheetPos] = pupil + ws.dotLeader + answerGroup;
    return true;
}

void generateSheetLine(WorksheetState &ws, Random &random)
{
    ws.operationMode = ws.sheetOperation;
    if (ws.operationMode == 5) {
        GeneraDivSchede(ws, random);
    } else {
        // The same frame as GeneraDivSchede, with the operation's own pair and line.
        random.seedFromClock();
        ws.lineLayoutCode = Integer(random.drawBetween(ws.layoutCodeMin, ws.layoutCodeMax));
        if (ws.lineLayoutCode >= 1 && ws.lineLayoutCode <= 12) {
            drawSheetOperationPair(ws, random);
            composeOperationSheetLine(ws);
        }
    }
    ws.dotLeader = kSevenBlanks;
}

void generateSheet(WorksheetState &ws, Random &random)
{
    const int last = std::min<int>(ws.sheetLineCount, WorksheetState::kLineSlots - 1);
    for (int pos = 1; pos <= last; ++pos) {
        ws.sheetPos = Integer(pos);
        generateSheetLine(ws, random);
    }
}

namespace {
SheetCopy copyOfSheet(const WorksheetState &ws)
{
    SheetCopy sheet;
    for (int n = 1; n <= WorksheetState::kSheetSize; ++n) {
        sheet.pupils << ws.sheetLines[n];
        sheet.teachers << ws.sheetAnswerLines[n];
    }
    return sheet;
}
} // namespace

QList<SheetCopy> generateSheetSet(const WorksheetState &ws, Random &random, int copies)
{
    copies = std::clamp(copies, 1, kMaxSheetCopies);
    QList<SheetCopy> set{copyOfSheet(ws)};
    WorksheetState scratch = ws;
    scratch.sheetLineCount = WorksheetState::kSheetSize;
    // A sheet equal to one before it is drawn again; a kind of sheet with too few different
    // lines to make the set (none of the objectives and levels comes close) ends the set short.
    constexpr int kMaxRedraws = 1000;
    for (int redraws = 0; set.size() < copies && redraws < kMaxRedraws;) {
        generateSheet(scratch, random);
        SheetCopy next = copyOfSheet(scratch);
        const bool seen = std::any_of(set.cbegin(), set.cend(), [&](const SheetCopy &earlier) {
            return earlier.pupils == next.pupils;
        });
        if (seen)
            ++redraws;
        else
            set.append(std::move(next));
    }
    return set;
}
