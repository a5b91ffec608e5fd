#include "worksheets/worksheet_generator.h"

#include "core/pair_generators.h"
#include "core/random.h"
#include "worksheets/worksheet_choices.h"

#include <algorithm>
#include <map>
#include <tuple>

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

namespace {
// The pairs the drill's generator of `operation` draws at the worksheet's `level`
// (core/pair_generators.cpp), every one once, in a fixed order. Each of those
// generators draws uniformly among the pairs its test lets through, so drawing uniformly from
// this list gives the same exercises with the same chances.
std::vector<std::pair<int, int>> drillPairs(int operation, int level)
{
    std::vector<std::pair<int, int>> pairs;
    if (level < 1 || level > 4)
        return pairs;
    const int lo = kSheetLevels[level - 1].rangeMin, hi = kSheetLevels[level - 1].rangeMax;
    const auto collect = [&](int from, int to, auto test) {
        for (int a = from; a <= to; ++a) {
            for (int b = from; b <= to; ++b) {
                if (test(a, b))
                    pairs.emplace_back(a, b);
            }
        }
    };
    switch (operation) {
    case 1: {
        // drawAdditionPair: both terms from one span, the sum within the level's bounds.
        struct Span { int from, to, sumMin, sumMax; };
        constexpr Span spans[4] = {{1, 20, 0, 30}, {20, 49, 30, 60}, {20, 79, 60, 98},
                                   {20, 109, 0, 98}};
        const Span s = spans[level - 1];
        collect(s.from, s.to, [&](int a, int b) { return a + b >= s.sumMin && a + b <= s.sumMax; });
        break;
    }
    case 2:
        // drawSubtractionPair: both from the level's range, the first the larger.
        collect(lo, hi, [](int a, int b) { return a > b; });
        break;
    case 4: {
        // drawProductPair: factors from the range, above 1, the product within its top; where
        // no two such factors exist, small factors whose product lies in the range.
        const int smallest = std::max(lo, 2);
        if (smallest * smallest <= hi)
            collect(lo, hi, [&](int a, int b) { return a != 1 && b != 1 && a * b <= hi; });
        else
            collect(2, hi / 2, [&](int a, int b) { return a * b >= lo && a * b <= hi; });
        break;
    }
    default:
        break;
    }
    return pairs;
}

int operationResult(int operation, int a, int b)
{
    switch (operation) {
    case 1: return a + b;
    case 2: return a - b;
    default: return a * b;
    }
}

std::vector<SheetExercise> makeSheetExercises(int operation, int level, int code)
{
    std::vector<SheetExercise> exercises;
    const bool comparedNumber = code == 8 || code == 9 || code == 11 || code == 12;
    const int top = level >= 1 && level <= 4 ? int(kSheetLevels[level - 1].rangeMax) : 0;
    for (const auto &[a, b] : drillPairs(operation, level)) {
        if (!comparedNumber) {
            exercises.push_back({a, b, 0});
            continue;
        }
        const int r = operationResult(operation, a, b);
        int lastE = -1;
        for (int c = 1; c <= 3; ++c) {
            const bool above = code == 9 || code == 11;
            const int e = above ? r + c : std::max(r - c, 0);
            // Two offsets that both reach 0 make one exercise; a number above the result may
            // not pass the level's top.
            if (e == lastE || (above && e > top))
                continue;
            lastE = e;
            exercises.push_back({a, b, c});
        }
    }
    return exercises;
}
} // namespace

const std::vector<SheetExercise> &sheetExercises(int operation, int level, int code)
{
    static std::map<std::tuple<int, int, int>, std::vector<SheetExercise>> made;
    const auto key = std::make_tuple(operation, level, code);
    auto found = made.find(key);
    if (found == made.end()) {
        const bool known = (operation == 1 || operation == 2 || operation == 4) && code >= 1
                           && code <= 12;
        found = made.emplace(key, known ? makeSheetExercises(operation, level, code)
                                        : std::vector<SheetExercise>())
                    .first;
    }
    return found->second;
}

bool drawSheetExercise(WorksheetState &ws, Random &random)
{
    const int code = ws.lineLayoutCode;
    const int operation = ws.operationMode, level = ws.worksheetLevel;
    // Layout 1 shows every pair once: none means no sheet of this operation and level.
    if (code < 1 || code > 12 || sheetExercises(operation, level, 1).empty())
        return false;
    // A new sheet, or another operation or level: every exercise is new again.
    if (ws.sheetPos <= 1 || ws.undrawnOperation != operation || ws.undrawnLevel != level) {
        ws.undrawnOperation = Integer(operation);
        ws.undrawnLevel = Integer(level);
        ws.undrawnFilled.fill(false);
    }
    const auto undrawn = [&](int k) -> std::vector<int> & {
        if (!ws.undrawnFilled[k]) {
            const int count = int(sheetExercises(operation, level, k).size());
            ws.undrawn[k].resize(count);
            for (int i = 0; i < count; ++i)
                ws.undrawn[k][i] = i;
            ws.undrawnFilled[k] = true;
        }
        return ws.undrawn[k];
    };
    int chosen = code;
    if (undrawn(code).empty()) {
        // The drawn layout has shown all its exercises: another layout of the objective that
        // still has some takes its place; when none has, the sheet starts over.
        QList<int> others;
        for (int k = std::max<int>(ws.layoutCodeMin, 1); k <= std::min<int>(ws.layoutCodeMax, 12); ++k) {
            if (!undrawn(k).empty())
                others.append(k);
        }
        if (others.isEmpty()) {
            for (int k = 1; k <= 12; ++k)
                ws.undrawnFilled[k] = false;
        } else {
            chosen = others.at(random.drawBetween(0, int(others.size()) - 1));
        }
    }
    std::vector<int> &left = undrawn(chosen);
    if (left.empty())
        return false;   // a layout with no exercise at all, alone in its objective
    const int pick = random.drawBetween(0, int(left.size()) - 1);
    const SheetExercise exercise = sheetExercises(operation, level, chosen)[left[pick]];
    left[pick] = left.back();
    left.pop_back();
    ws.lineLayoutCode = Integer(chosen);
    ws.numA = Integer(exercise.a);
    ws.numB = Integer(exercise.b);
    ws.numC = Integer(exercise.c);
    return true;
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
        // The same frame as GeneraDivSchede, with an exercise of the operation not yet on the
        // sheet.
        random.seedFromClock();
        ws.lineLayoutCode = Integer(random.drawBetween(ws.layoutCodeMin, ws.layoutCodeMax));
        if (ws.lineLayoutCode >= 1 && ws.lineLayoutCode <= 12) {
            drawSheetExercise(ws, random);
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
