#include "worksheets/worksheet_generator.h"

#include "core/pair_generators.h"
#include "core/random.h"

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

void generateSheetLine(WorksheetState &ws, Random &random)
{
    ws.operationMode = 5;
    GeneraDivSchede(ws, random);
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
