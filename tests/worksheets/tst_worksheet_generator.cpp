/*
 * Checks the worksheet generator: composing one sheet line from a layout code and its numbers,
 * padding, choosing operation, objective and level, drawing number pairs, whole sheets and sets of
 * sheets. The narrow tests set fields of a WorksheetState by hand, call one generator function and
 * compare the pupils' and teachers' lines written at the chosen slot. The broad tests draw
 * thousands of lines with a seeded Random over a FixedClock that is moved between draws. They do
 * not trust the generator's own numbers: each line is read back as text by readPupilsLine and
 * solved by trying answers in answersThatHold, so the answer shown must be the only one that makes
 * the line true. One test replays a recorded file of division sheets, so any change in what
 * division sheets draw, or in what order, shows up there.
 */
#include "core/clock.h"
#include "core/pair_generators.h"
#include "core/random.h"
#include "worksheets/worksheet_choices.h"
#include "worksheets/worksheet_generator.h"

#include <QRegularExpression>
#include <QTest>

#include <QFile>

#include <array>
#include <optional>
#include <set>

namespace {
// Draws per data row in the statistical tests; levelBounds also expects more than kDraws / 2 of
// them to fall in the level's own range.
constexpr int kDraws = 4000;
// Seven blanks: the gap between the pupils' line and the answer group on a teachers' line, and
// what generateSheet must leave in dotLeader.
const QString kSeven(7, QLatin1Char(' '));

// Builds the blanks of expected teachers' lines, whose answer group is right-aligned: 11 blanks
// before "(3)" but 10 before "(10)", so each line is 26 characters long.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A sheet line read back as a person would: five items separated by blanks, one of which is
// the dot that stands for the hidden number or sign. The items are read into numbers and signs
// once, so trying every answer costs only arithmetic (the sanitizer build runs this test too).
struct Item {
    char sign = 0;      // '.', '=', ':', '+', '-' or 'x'; 0 for a number
    // Read only when sign is 0; a sign item keeps 0 here and is never taken for a number.
    int number = 0;
};

// A pupils' line after reading: the five items in order, where the dot stands and whether it asks
// for a sign.
struct ReadLine {
    std::array<Item, 5> items;
    // Stays -1 only inside readPupilsLine; a returned line had exactly one '.', so dot is then 0
    // to 4.
    int dot = -1;
    // True when no '=' stands on the line: the dot then holds the place of the comparison sign,
    // otherwise the place of a number.
    bool asksSign = false;
};

// Splitting on blanks with empty parts skipped drops the padding inside the columns, so " 9 :  1 =
// ." reads as five items. A line with other than five items, with no dot or two, or with an item
// that is neither a number nor one of the six known characters gives nothing.
std::optional<ReadLine> readPupilsLine(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 5 || words.count(QStringLiteral(".")) != 1)
        return std::nullopt;
    ReadLine r;
    for (int i = 0; i < 5; ++i) {
        const QString &w = words[i];
        bool isNumber = false;
        // The dot and the signs fail toInt and go on to the sign branch; a word that fails both is
        // not a pupils' line.
        const int n = w.toInt(&isNumber);
        if (isNumber) {
            r.items[i].number = n;
        } else if (w.size() == 1 && QStringLiteral(".=:+-x").contains(w.at(0))) {
            r.items[i].sign = w.at(0).toLatin1();
        } else {
            return std::nullopt;
        }
        // Tested after the item is stored, so only the dot item sets it; the count check above
        // leaves exactly one such item.
        if (r.items[i].sign == '.')
            r.dot = i;
    }
    r.asksSign = !words.contains(QStringLiteral("="));
    return r;
}

// Only the four operation signs; '=' and '.' are not among them, which is how holds tells "x op y
// . z" from "x . y op z" by item 1.
bool isOperator(const Item &item)
{
    return item.sign == ':' || item.sign == '+' || item.sign == '-' || item.sign == 'x';
}

// Value of the side "x op y" (items first..last) or of a single number item. A division that is
// not exact and a subtraction below zero have no value: no line may ask for one.
std::optional<int> sideValue(const std::array<Item, 5> &items, int first, int last)
{
    // A side must begin and end on a number item; a sign or an unreplaced dot at either end gives
    // no value.
    if (items[first].sign != 0 || items[last].sign != 0)
        return std::nullopt;
    // A side of one item, as the z of "x op y . z" or the left side of "z = x op y".
    if (first == last)
        return items[first].number;
    const int x = items[first].number, y = items[last].number;
    // The operation sits between the two numbers; any other character there, '=' or '.', gives no
    // value.
    switch (items[first + 1].sign) {
    case ':':
        // For example 12 : 5 has no value, so a line "12 : 5 . 2" holds for no sign and reads as
        // having no answer at all.
        if (y == 0 || x % y != 0)
            return std::nullopt;
        return x / y;
    case '+': return x + y;
    // 6 - 9 gives nothing rather than -3, so a subtraction below zero never makes a line true.
    case '-': return x >= y ? std::optional<int>(x - y) : std::nullopt;
    case 'x': return x * y;
    default: return std::nullopt;
    }
}

// Whether the sign holds between the two sides of "x op y . z" or "x . y op z" (the dot is
// the place of the sign and is not read).
bool holds(const std::array<Item, 5> &items, char sign)
{
    // Item 1 decides the shape: an operation there means "12 : 3 . 4", with the operation on the
    // left; otherwise the dot is item 1 and the operation is on the right, as in "3 . 12 : 4".
    const bool operationFirst = isOperator(items[1]);
    const auto left = operationFirst ? sideValue(items, 0, 2) : sideValue(items, 0, 0);
    const auto right = operationFirst ? sideValue(items, 4, 4) : sideValue(items, 2, 4);
    // A side without value makes every sign fail, so such a line yields no answer and the
    // comparison with the recorded answer fails.
    if (!left || !right)
        return false;
    switch (sign) {
    case '=': return *left == *right;
    case '<': return *left < *right;
    case '>': return *left > *right;
    default: return false;
    }
}

// The answers among 0..400 (numbers) or "=", "<", ">" (signs) that make the line true.
QStringList answersThatHold(const ReadLine &r)
{
    QStringList found;
    // Each of the three signs is tried; when both sides have values exactly one of them holds,
    // since whole numbers are ordered.
    if (r.asksSign) {
        for (const char sign : {'=', '<', '>'}) {
            if (holds(r.items, sign))
                found << QString(QLatin1Char(sign));
        }
        return found;
    }
    // A copy, because every trial number is written into the dot's place in turn.
    std::array<Item, 5> items = r.items;
    // Put the equation into the order "left = right".
    const bool equalsSecond = items[1].sign == '=';
    const bool equalsFourth = items[3].sign == '=';
    // Every number from 0 to 400 is put in the dot's place; a line that several numbers make true
    // lists them all, so the single-answer check catches it, while an answer above 400 would not
    // be found.
    for (int x = 0; x <= 400; ++x) {
        // Sign 0 turns the dot into a number item, so sideValue reads x there.
        items[r.dot] = Item{0, x};
        std::optional<int> left, right;
        // '=' as item 3 gives "x op y = z", as item 1 gives "z = x op y"; a line with neither
        // leaves both sides empty and finds no number.
        if (equalsFourth) {
            left = sideValue(items, 0, 2);
            right = sideValue(items, 4, 4);
        } else if (equalsSecond) {
            left = sideValue(items, 0, 0);
            right = sideValue(items, 2, 4);
        }
        if (left && right && *left == *right)
            found << QString::number(x);
    }
    return found;
}

// "   (" answer ")" after the pupils' line and the seven blanks, the answer right-aligned.
const QRegularExpression kAnswerGroup(QStringLiteral("^ *\\(([0-9]+|[=<>])\\)$"));
} // namespace

// QtTest runs each private slot as a test; a slot named with _data supplies the rows of the slot
// of the same name, read back with QFETCH.
class TestWorksheetGenerator : public QObject {
    Q_OBJECT

private slots:
    // Rows for composeSheetLine with division lines: the layout code, the factors a and b, the
    // offset c and the exact expected lines. The dividend shown is a x b; in row "1 P:B=." 3 x 4 =
    // 12 gives "12 :  4 =  ." with answer 3, and in the sign codes the compared number E is made
    // from a or b and c.
    void layouts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<QString>("pupils");
        QTest::addColumn<QString>("teachers");
        // 3 and 4: the twelve-character line and eleven blanks before the answer group.
        QTest::newRow("1 P:B=.") << 1 << 3 << 4 << 1 << "12 :  4 =  ." << "12 :  4 =  ." + sp(11) + "(3)";
        QTest::newRow("1 quotient 10") << 1 << 10 << 3 << 1 << "30 :  3 =  ." << "30 :  3 =  ." + sp(10) + "(10)";
        QTest::newRow("1 dividend 9") << 1 << 9 << 1 << 2 << " 9 :  1 =  ." << " 9 :  1 =  ." + sp(11) + "(9)";
        QTest::newRow("1 divisor 10") << 1 << 2 << 10 << 1 << "20 : 10 =  ." << "20 : 10 =  ." + sp(11) + "(2)";
        QTest::newRow("2 .:B=A") << 2 << 3 << 4 << 1 << " . :  4 =  3" << " . :  4 =  3" + sp(10) + "(12)";
        QTest::newRow("2 dividend 8") << 2 << 2 << 4 << 1 << " . :  4 =  2" << " . :  4 =  2" + sp(11) + "(8)";
        QTest::newRow("3 P:.=B") << 3 << 3 << 4 << 1 << "12 :  . =  4" << "12 :  . =  4" + sp(11) + "(3)";
        QTest::newRow("3 divisor 10") << 3 << 10 << 2 << 3 << "20 :  . =  2" << "20 :  . =  2" + sp(10) + "(10)";
        QTest::newRow("4 .=P:B") << 4 << 3 << 4 << 1 << " . = 12 :  4" << " . = 12 :  4" + sp(11) + "(3)";
        QTest::newRow("5 A=.:B") << 5 << 3 << 4 << 1 << " 3 =  . :  4" << " 3 =  . :  4" + sp(10) + "(12)";
        QTest::newRow("5 quotient 10") << 5 << 10 << 3 << 1 << "10 =  . :  3" << "10 =  . :  3" + sp(10) + "(30)";
        QTest::newRow("6 A=P:.") << 6 << 3 << 4 << 1 << " 3 = 12 :  ." << " 3 = 12 :  ." + sp(11) + "(4)";
        QTest::newRow("6 divisor 12") << 6 << 5 << 12 << 1 << " 5 = 60 :  ." << " 5 = 60 :  ." + sp(10) + "(12)";
        QTest::newRow("7 P:A=B") << 7 << 3 << 4 << 1 << "12 :  3 .  4" << "12 :  3 .  4" + sp(11) + "(=)";
        QTest::newRow("7 dividend 9") << 7 << 3 << 3 << 2 << " 9 :  3 .  3" << " 9 :  3 .  3" + sp(11) + "(=)";
        // Code 8 sets b - c beside the quotient b, so its answer is always '>'; a difference at or
        // below zero shows as 0, as rows "B<C gives 0" (2 - 3) and "B=C gives 0" (2 - 2) check.
        QTest::newRow("8 E=B-C") << 8 << 3 << 4 << 1 << "12 :  3 .  3" << "12 :  3 .  3" + sp(11) + "(>)";
        QTest::newRow("8 B<C gives 0") << 8 << 3 << 2 << 3 << " 6 :  3 .  0" << " 6 :  3 .  0" + sp(11) + "(>)";
        QTest::newRow("8 B=C gives 0") << 8 << 5 << 2 << 2 << "10 :  5 .  0" << "10 :  5 .  0" + sp(11) + "(>)";
        QTest::newRow("8 E 10") << 8 << 3 << 13 << 3 << "39 :  3 . 10" << "39 :  3 . 10" + sp(11) + "(>)";
        // Code 9 uses b + c, so the compared number is larger and the answer is always '<'; row "E
        // 10" shows a two-digit E keeps the twelve columns.
        QTest::newRow("9 E=B+C") << 9 << 3 << 4 << 2 << "12 :  3 .  6" << "12 :  3 .  6" + sp(11) + "(<)";
        QTest::newRow("9 E 10") << 9 << 2 << 8 << 2 << "16 :  2 . 10" << "16 :  2 . 10" + sp(11) + "(<)";
        QTest::newRow("10 A=P:B") << 10 << 3 << 4 << 1 << " 3 . 12 :  4" << " 3 . 12 :  4" + sp(11) + "(=)";
        // Codes 11 and 12 do the same beside the quotient a on the right: a + c gives '>', a - c
        // (floored at 0) gives '<'.
        QTest::newRow("11 E=A+C") << 11 << 3 << 4 << 3 << " 6 . 12 :  4" << " 6 . 12 :  4" + sp(11) + "(>)";
        QTest::newRow("11 E 10") << 11 << 9 << 3 << 1 << "10 . 27 :  3" << "10 . 27 :  3" + sp(11) + "(>)";
        QTest::newRow("12 E=A-C") << 12 << 3 << 4 << 1 << " 2 . 12 :  4" << " 2 . 12 :  4" + sp(11) + "(<)";
        QTest::newRow("12 A<C gives 0") << 12 << 2 << 5 << 3 << " 0 . 10 :  5" << " 0 . 10 :  5" + sp(11) + "(<)";
        QTest::newRow("12 A=C gives 0") << 12 << 1 << 1 << 1 << " 0 .  1 :  1" << " 0 .  1 :  1" + sp(11) + "(<)";
    }
    void layouts()
    {
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(QString, pupils);
        QFETCH(QString, teachers);
        WorksheetState ws;
        // An arbitrary slot inside the sheet; the loop below checks that every other slot stays
        // empty.
        ws.sheetPos = 17;
        ws.lineLayoutCode = Integer(code);
        ws.numA = Integer(a);
        ws.numB = Integer(b);
        ws.numC = Integer(c);
        // Left over from an earlier line: must not leak into this one.
        ws.numE = 55;
        // Another leftover value; the expected teachers' lines show the sign worked out from the
        // numbers, never this "?".
        ws.expectedSign = QStringLiteral("?");
        QVERIFY(composeSheetLine(ws));
        QCOMPARE(ws.sheetLines[17], pupils);
        QCOMPARE(ws.sheetAnswerLines[17], teachers);
        // numResult is the product a x b, the dividend, for every code, the sign codes included.
        QCOMPARE(int(ws.numResult), a * b);
        // No other position is touched.
        for (int i = 0; i < WorksheetState::kLineSlots; ++i) {
            if (i != 17) {
                QVERIFY(ws.sheetLines[i].isEmpty());
                QVERIFY(ws.sheetAnswerLines[i].isEmpty());
            }
        }
    }

    // Numbers below 10, zero and negatives included, get one leading blank so they fill two
    // columns; 10 and above get none.
    void pads_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("pad");
        QTest::newRow("10 none") << 10 << "";
        QTest::newRow("9 one") << 9 << " ";
        QTest::newRow("0 one") << 0 << " ";
        QTest::newRow("negative one") << -2 << " ";
        QTest::newRow("90 none") << 90 << "";
    }
    void pads()
    {
        QFETCH(int, n);
        QFETCH(QString, pad);
        WorksheetState ws;
        // Every pad starts as "x", so an empty expected pad proves computeSheetPads wrote it
        // rather than left it alone.
        ws.padA = ws.padB = ws.padResult = ws.padE = QStringLiteral("x");
        ws.numA = ws.numB = ws.numResult = ws.numE = Integer(n);
        computeSheetPads(ws);
        QCOMPARE(ws.padA, pad);
        QCOMPARE(ws.padB, pad);
        QCOMPARE(ws.padResult, pad);
        QCOMPARE(ws.padE, pad);
    }

    // No objective chosen, or a code or position out of reach: both entries keep their text.
    void nothingWrittenOutsideTheLayouts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("pos");
        QTest::newRow("code 0") << 0 << 5;
        QTest::newRow("code 13") << 13 << 5;
        QTest::newRow("code -1") << -1 << 5;
        // A valid code with a position out of reach is refused as well, so the position is checked
        // on its own.
        QTest::newRow("position 91") << 1 << 91;
        QTest::newRow("position -1") << 1 << -1;
    }
    void nothingWrittenOutsideTheLayouts()
    {
        QFETCH(int, code);
        QFETCH(int, pos);
        WorksheetState ws;
        // Slot 5 is filled beforehand and the code rows aim at position 5, so a composer that
        // wrote before refusing would overwrite it.
        ws.sheetLines[5] = QStringLiteral("old");
        ws.sheetAnswerLines[5] = QStringLiteral("old answer");
        ws.lineLayoutCode = Integer(code);
        ws.sheetPos = Integer(pos);
        ws.numA = 3;
        ws.numB = 4;
        QVERIFY(!composeSheetLine(ws));
        QCOMPARE(ws.sheetLines[5], QStringLiteral("old"));
        QCOMPARE(ws.sheetAnswerLines[5], QStringLiteral("old answer"));
    }

    void noObjectiveGeneratesNothing()
    {
        FixedClock clock;
        Random random(clock, 7);
        WorksheetState ws;
        // No objective is chosen, only a level; with the state's starting objective the generator
        // is expected to write nothing.
        chooseSheetLevel(ws, 0);
        ws.numA = 6;
        ws.numB = 7;
        ws.sheetLineCount = 60;
        ws.sheetLines[3] = QStringLiteral("old");
        generateSheet(ws, random);
        QCOMPARE(ws.sheetLines[3], QStringLiteral("old"));
        QVERIFY(ws.sheetLines[1].isEmpty());
        QVERIFY(ws.sheetAnswerLines[60].isEmpty());
        // The numbers are left as set: nothing was drawn.
        QCOMPARE(int(ws.numA), 6);
        QCOMPARE(int(ws.numB), 7);
    }

    // Over many draws: the numbers stay within the level, and a pair whose dividend plus
    // offset passes the level's top gives way to level-1 numbers, never to an oversize one.
    void levelBounds_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("minProduct");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("levelText");
        QTest::newRow("1") << 0 << 1 << 1 << 10 << 0 << 30 << "NUMERO MASSIMO da  1 a 30";
        QTest::newRow("2") << 1 << 2 << 5 << 14 << 30 << 60 << "NUMERO MASSIMO da  30 a 60";
        QTest::newRow("3") << 2 << 3 << 5 << 19 << 60 << 90 << "NUMERO MASSIMO da  60 a 99";
        QTest::newRow("4") << 3 << 4 << 5 << 19 << 0 << 90 << "NUMERO MASSIMO da  1 a 99";
    }
    void levelBounds()
    {
        QFETCH(int, button);
        QFETCH(int, level);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, minProduct);
        QFETCH(int, top);
        QFETCH(QString, levelText);
        FixedClock clock;
        Random random(clock, 4242);
        WorksheetState ws;
        // Level buttons 0 to 3 give levels 1 to 4 and the level text shown on screen.
        QVERIFY(chooseSheetLevel(ws, button));
        QCOMPARE(int(ws.worksheetLevel), level);
        QCOMPARE(ws.levelText, levelText);

        int ownDraws = 0, levelOneDraws = 0, largestDividend = 0;
        std::set<int> offsets;
        for (int i = 0; i < kDraws; ++i) {
            // Moved before every draw, as between lines in use; with the fixed seed the run is the
            // same every time.
            clock.advance(0.21);
            drawSheetProductPair(ws, random);
            // c is the offset added to the dividend a x b; both must stay within the level's top.
            const int a = ws.numA, b = ws.numB, c = ws.numC, p = a * b;
            const QString what = QStringLiteral("%1 x %2 + %3").arg(a).arg(b).arg(c);
            QVERIFY2(c >= 1 && c <= 3, qPrintable(what));
            // own: both factors within lo..hi, the product at least minProduct and the product
            // plus offset at most top. levelOne: the same test with level 1's bounds, factors 1 to
            // 10 and a total up to 30.
            const bool own = a >= lo && a <= hi && b >= lo && b <= hi && p >= minProduct
                             && p + c <= top;
            const bool levelOne = a >= 1 && a <= 10 && b >= 1 && b <= 10 && p + c <= 30;
            QVERIFY2(own || levelOne, qPrintable(what));
            ownDraws += own;
            // Counted only for draws that fit level 1 and not their own level, so at level 1,
            // where both tests agree, it stays 0.
            levelOneDraws += levelOne && !own;
            largestDividend = std::max(largestDividend, p);
            offsets.insert(c);
        }
        // All three offsets, 1, 2 and 3, must turn up over the kDraws draws.
        QCOMPARE(offsets.size(), std::size_t(3));
        QVERIFY(ownDraws > kDraws / 2);
        if (level == 1) {
            // The offset keeps the dividend below 30; the largest such product of two factors
            // up to 10 is 28 (4 x 7), and it is reached.
            QCOMPARE(largestDividend, 28);
        } else {
            // Dividends at the top of the level (60 at level 2, 88 to 90 above) push the
            // offset past it, so some draws must have fallen back to level 1.
            QVERIFY(levelOneDraws > 0);
            // top - 1 because the offset is at least 1, so a x b + c <= top leaves the dividend at
            // most top - 1.
            QVERIFY(largestDividend <= top - 1);
        }
    }

    void unknownLevelDrawsNothing_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
    }
    void unknownLevelDrawsNothing()
    {
        QFETCH(int, level);
        FixedClock clock;
        Random random(clock);
        WorksheetState ws;
        // Levels 0 and 5 lie outside 1..4; all three numbers must keep the values set below.
        ws.worksheetLevel = Integer(level);
        ws.numA = 8;
        ws.numB = 9;
        ws.numC = 2;
        drawSheetProductPair(ws, random);
        QCOMPARE(int(ws.numA), 8);
        QCOMPARE(int(ws.numB), 9);
        QCOMPARE(int(ws.numC), 2);
    }

    // Read back as text, every line's answer makes the pupils' line true and no other answer
    // does; the lines keep their columns (12 characters, 26 with the answer).
    void answersMakeTheLinesTrue_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("level 1") << 0;
        QTest::newRow("level 2") << 1;
        QTest::newRow("level 3") << 2;
        QTest::newRow("level 4") << 3;
    }
    void answersMakeTheLinesTrue()
    {
        QFETCH(int, button);
        FixedClock clock;
        Random random(clock, 99);
        WorksheetState ws;
        chooseSheetObjective(ws, 5);   // every layout, 1..12
        chooseSheetLevel(ws, button);
        std::set<int> codes;
        for (int i = 0; i < kDraws; ++i) {
            clock.advance(0.05);
            // Positions cycle through 1 to 60, each line written at its own slot.
            ws.sheetPos = Integer(1 + i % 60);
            generateSheetLine(ws, random);
            const QString pupils = ws.sheetLines[ws.sheetPos];
            const QString teachers = ws.sheetAnswerLines[ws.sheetPos];
            codes.insert(ws.lineLayoutCode);
            // 12 columns of pupils' line, the seven blanks and a seven-character answer group: 12
            // + 7 + 7 = 26.
            QCOMPARE(pupils.size(), 12);
            QCOMPARE(teachers.size(), 26);
            QVERIFY2(teachers.startsWith(pupils + kSeven), qPrintable(teachers));
            // mid(19) skips the pupils' line and the seven blanks; the pattern then takes the
            // leading blanks of the right-aligned group and one parenthesised number or sign.
            const auto match = kAnswerGroup.match(teachers.mid(19));
            QVERIFY2(match.hasMatch(), qPrintable(teachers));
            const auto read = readPupilsLine(pupils);
            QVERIFY2(read, qPrintable(pupils));
            // Layout codes 7 to 12 ask for a sign, 1 to 6 for a number.
            QCOMPARE(read->asksSign, ws.lineLayoutCode >= 7);
            // The teachers' answer must be the only one found: a second answer, or none, makes the
            // lists differ.
            QCOMPARE(answersThatHold(*read), QStringList{match.captured(1)});
        }
        // Over kDraws lines the widest objective must have used all twelve codes.
        QCOMPARE(codes.size(), std::size_t(12));
    }

    // Each objective button yields exactly the codes of its range.
    void objectiveRanges_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Buttons 0 to 2 belong to the first objective group, titled with ".1", and buttons 3 to 5
        // to the second, titled with ".2", as the prefix check below expects.
        QTest::newRow("result") << 0 << 1 << 1;
        QTest::newRow("term") << 1 << 2 << 3;
        QTest::newRow("result or term") << 2 << 1 << 3;
        QTest::newRow("number") << 3 << 1 << 6;
        QTest::newRow("sign") << 4 << 7 << 12;
        QTest::newRow("number or sign") << 5 << 1 << 12;
    }
    void objectiveRanges()
    {
        QFETCH(int, button);
        QFETCH(int, first);
        QFETCH(int, last);
        FixedClock clock;
        Random random(clock, 5);
        WorksheetState ws;
        QVERIFY(chooseSheetObjective(ws, button));
        // A fresh state is on division, so every title starts with DIVISIONI.
        QVERIFY(ws.objectiveText.startsWith(button < 3 ? "DIVISIONI.1   -   " : "DIVISIONI.2   -   "));
        chooseSheetLevel(ws, 0);
        std::set<int> codes;
        for (int i = 0; i < 1200; ++i) {
            ws.sheetPos = 1;
            generateSheetLine(ws, random);
            codes.insert(ws.lineLayoutCode);
            // A sign answer is a parenthesised '=', '<' or '>' at the very end of the teachers'
            // line.
            const bool signAnswer = QRegularExpression(QStringLiteral("\\([=<>]\\)$"))
                                        .match(ws.sheetAnswerLines[1]).hasMatch();
            QCOMPARE(signAnswer, ws.lineLayoutCode >= 7);
            // With the result alone asked, every line ends in the hidden result.
            if (first == 1 && last == 1)
                QVERIFY(ws.sheetLines[1].endsWith(" =  ."));
        }
        // Size, smallest and largest together prove the codes seen are exactly first..last, with
        // no gap and no stray code.
        QCOMPARE(int(codes.size()), last - first + 1);
        QCOMPARE(*codes.begin(), first);
        QCOMPARE(*codes.rbegin(), last);
    }

    void levelAndObjectiveButtonsOutOfRange()
    {
        WorksheetState ws;
        chooseSheetObjective(ws, 3);
        chooseSheetLevel(ws, 2);
        // The refused buttons leave the earlier choices: objective button 3 with codes up to 6 and
        // level button 2, which is level 3.
        QVERIFY(!chooseSheetObjective(ws, 6));
        QVERIFY(!chooseSheetObjective(ws, -1));
        QVERIFY(!chooseSheetLevel(ws, 4));
        QCOMPARE(int(ws.layoutCodeMax), 6);
        QCOMPARE(int(ws.worksheetLevel), 3);
    }

    // Division sheets exactly as they were recorded before the other operations came: every
    // objective at every level, one random generator through all of them.
    void divisionAsRecorded()
    {
        QFile recorded(QFINDTESTDATA("division_sheets.txt"));
        QVERIFY2(recorded.open(QIODevice::ReadOnly | QIODevice::Text), "division_sheets.txt");
        // Each recorded line holds "objective level n", the pupils' line and the teachers' line,
        // separated by tabs.
        const QStringList lines = QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'),
                                                                              Qt::SkipEmptyParts);
        // Six objectives, four levels, sixty lines each.
        QCOMPARE(lines.size(), 6 * 4 * 60);
        FixedClock clock;
        // One generator for all 24 sheets, so each sheet depends on everything drawn before it;
        // the loops must run in the file's order.
        Random random(clock, 20261213);
        int i = 0;
        for (int objective = 0; objective < 6; ++objective) {
            for (int level = 0; level < 4; ++level) {
                WorksheetState ws;
                // Through another operation and back: nothing of it may stay behind.
                QVERIFY(chooseSheetOperation(ws, 0));
                // Button 3 is division, as operationRenamesTheObjective shows.
                QVERIFY(chooseSheetOperation(ws, 3));
                chooseSheetObjective(ws, objective);
                chooseSheetLevel(ws, level);
                ws.sheetLineCount = WorksheetState::kSheetSize;
                generateSheet(ws, random);
                for (int n = 1; n <= 60; ++n, ++i) {
                    const QStringList fields = lines[i].split(QLatin1Char('\t'));
                    QCOMPARE(fields.size(), 3);
                    QCOMPARE(fields[0], QStringLiteral("%1 %2 %3").arg(objective).arg(level).arg(n));
                    QCOMPARE(ws.sheetLines[n], fields[1]);
                    QCOMPARE(ws.sheetAnswerLines[n], fields[2]);
                }
            }
        }
    }

    // operation is set straight into operationMode: 1 addition, 2 subtraction, 4 multiplication.
    // answer is what follows the seven blanks.
    void operationLayouts_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<QString>("pupils");
        QTest::addColumn<QString>("answer");
        QTest::newRow("+ 1 result") << 1 << 1 << 3 << 4 << 1 << " 3 +  4 =  ." << sp(4) + "(7)";
        QTest::newRow("+ 2 first term") << 1 << 2 << 13 << 4 << 1 << " . +  4 = 17" << sp(3) + "(13)";
        QTest::newRow("+ 3 second term") << 1 << 3 << 13 << 4 << 1 << "13 +  . = 17" << sp(4) + "(4)";
        QTest::newRow("+ 4 result left") << 1 << 4 << 5 << 5 << 1 << " . =  5 +  5" << sp(3) + "(10)";
        QTest::newRow("+ 5 first term right") << 1 << 5 << 5 << 5 << 1 << "10 =  . +  5" << sp(4) + "(5)";
        QTest::newRow("+ 6 second term right") << 1 << 6 << 20 << 31 << 1 << "51 = 20 +  ." << sp(3) + "(31)";
        QTest::newRow("+ 7 =") << 1 << 7 << 3 << 4 << 2 << " 3 +  4 .  7" << sp(4) + "(=)";
        QTest::newRow("+ 8 E=R-C") << 1 << 8 << 3 << 4 << 2 << " 3 +  4 .  5" << sp(4) + "(>)";
        // 40 + 58 + 3 gives E = 101, three digits, so this pupils' line is 13 characters instead
        // of 12.
        QTest::newRow("+ 9 E=R+C past 99") << 1 << 9 << 40 << 58 << 3 << "40 + 58 . 101" << sp(4) + "(<)";
        QTest::newRow("+ 10 =") << 1 << 10 << 3 << 4 << 2 << " 7 .  3 +  4" << sp(4) + "(=)";
        QTest::newRow("+ 11 E=R+C") << 1 << 11 << 3 << 4 << 3 << "10 .  3 +  4" << sp(4) + "(>)";
        QTest::newRow("+ 12 E=R-C") << 1 << 12 << 3 << 4 << 1 << " 6 .  3 +  4" << sp(4) + "(<)";
        QTest::newRow("- 1 result") << 2 << 1 << 12 << 9 << 1 << "12 -  9 =  ." << sp(4) + "(3)";
        QTest::newRow("- 2 minuend") << 2 << 2 << 12 << 9 << 1 << " . -  9 =  3" << sp(3) + "(12)";
        QTest::newRow("- 6 subtrahend") << 2 << 6 << 12 << 9 << 1 << " 3 = 12 -  ." << sp(4) + "(9)";
        // Subtraction sign rows: R - C below or at zero shows as 0, here 1 - 3 and 2 - 2, keeping
        // the result the larger side.
        QTest::newRow("- 8 R<C gives 0") << 2 << 8 << 5 << 4 << 3 << " 5 -  4 .  0" << sp(4) + "(>)";
        QTest::newRow("- 12 R=C gives 0") << 2 << 12 << 5 << 3 << 2 << " 0 .  5 -  3" << sp(4) + "(<)";
        QTest::newRow("x 1 result") << 4 << 1 << 3 << 4 << 1 << " 3 x  4 =  ." << sp(3) + "(12)";
        QTest::newRow("x 3 second factor") << 4 << 3 << 3 << 4 << 1 << " 3 x  . = 12" << sp(4) + "(4)";
        // The first factor hidden on the right of "=": 6 = . x 3 is answered with 2.
        QTest::newRow("x 5 first factor") << 4 << 5 << 2 << 3 << 1 << " 6 =  . x  3" << sp(4) + "(2)";
        QTest::newRow("x 9 E=R+C") << 4 << 9 << 2 << 3 << 3 << " 2 x  3 .  9" << sp(4) + "(<)";
    }
    void operationLayouts()
    {
        QFETCH(int, operation);
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(QString, pupils);
        QFETCH(QString, answer);
        WorksheetState ws;
        ws.operationMode = Integer(operation);
        ws.sheetPos = 33;
        ws.lineLayoutCode = Integer(code);
        ws.numA = Integer(a);
        ws.numB = Integer(b);
        ws.numC = Integer(c);
        ws.numE = 55;   // left over from an earlier line
        QVERIFY(composeOperationSheetLine(ws));
        QCOMPARE(ws.sheetLines[33], pupils);
        // Whatever the pupils' line's length, the teachers' line is it, seven blanks and the
        // answer group.
        QCOMPARE(ws.sheetAnswerLines[33], pupils + kSeven + answer);
        // The slots on either side stay empty: only position 33 is written.
        QVERIFY(ws.sheetLines[32].isEmpty() && ws.sheetLines[34].isEmpty());
    }

    void operationLayoutsRefuse()
    {
        WorksheetState ws;
        ws.sheetPos = 4;
        ws.lineLayoutCode = 1;
        ws.numA = 3;
        ws.numB = 4;
        ws.operationMode = 5;   // division has a composer of its own
        QVERIFY(!composeOperationSheetLine(ws));
        // Modes 5 and 3 are refused, and so is code 13 for addition; none of the three calls
        // writes slot 4.
        ws.operationMode = 3;
        QVERIFY(!composeOperationSheetLine(ws));
        ws.operationMode = 1;
        ws.lineLayoutCode = 13;
        QVERIFY(!composeOperationSheetLine(ws));
        QVERIFY(ws.sheetLines[4].isEmpty());
        QVERIFY(ws.sheetAnswerLines[4].isEmpty());
    }

    // Every operation, objective and level, over many lines: the line read back as text holds
    // with its answer and with no other, the numbers belong to the level as the drill draws
    // them, a sign problem's compared number differs by 1 to 3 from the result (or is 0), and
    // each objective yields exactly the codes of its range.
    void operationLinesHold_data()
    {
        // Operation buttons 0 to 2 are addition, subtraction and multiplication, in the order of
        // names.
        QTest::addColumn<int>("operationButton");
        QTest::addColumn<int>("levelButton");
        const char *names[] = {"addizioni", "sottrazioni", "moltiplicazioni"};
        for (int op = 0; op < 3; ++op) {
            for (int level = 0; level < 4; ++level) {
                QTest::addRow("%s livello %d", names[op], level + 1) << op << level;
            }
        }
    }
    void operationLinesHold()
    {
        QFETCH(int, operationButton);
        QFETCH(int, levelButton);
        FixedClock clock;
        // A seed of its own for each row, so no two rows replay the same sequence.
        Random random(clock, 777 + operationButton * 10 + levelButton);
        // The layout codes each objective button reaches, as in objectiveRanges.
        const std::pair<int, int> ranges[] = {{1, 1}, {2, 3}, {1, 3}, {1, 6}, {7, 12}, {1, 12}};
        for (int objective = 0; objective < 6; ++objective) {
            WorksheetState ws;
            QVERIFY(chooseSheetOperation(ws, operationButton));
            QVERIFY(chooseSheetObjective(ws, objective));
            QVERIFY(chooseSheetLevel(ws, levelButton));
            // sheetOperation holds the mode value 1, 2 or 4, not the button; generateSheetLine
            // must copy it into operationMode.
            const int operation = ws.sheetOperation;
            const QString name = sheetOperationName(ws.sheetOperation);
            QVERIFY(ws.objectiveText.startsWith(name + (objective < 3 ? ".1   -   " : ".2   -   ")));
            std::set<int> codes;
            for (int i = 0; i < 600; ++i) {
                clock.advance(0.05);
                ws.sheetPos = Integer(1 + i % 60);
                generateSheetLine(ws, random);
                QCOMPARE(int(ws.operationMode), operation);
                const int code = ws.lineLayoutCode;
                codes.insert(code);
                const int a = ws.numA, b = ws.numB, r = ws.numResult;
                const QString pupils = ws.sheetLines[ws.sheetPos];
                const QString teachers = ws.sheetAnswerLines[ws.sheetPos];
                const QString what = QStringLiteral("%1 | %2 (A %3, B %4, C %5)")
                                         .arg(teachers).arg(code).arg(a).arg(b).arg(ws.numC);
                QVERIFY2(teachers.startsWith(pupils + kSeven), qPrintable(what));
                // pupils.size() and not 12, since a three-digit compared number widens the line.
                const auto match = kAnswerGroup.match(teachers.mid(pupils.size() + 7));
                QVERIFY2(match.hasMatch(), qPrintable(what));
                const auto read = readPupilsLine(pupils);
                QVERIFY2(read, qPrintable(what));
                QCOMPARE(read->asksSign, code >= 7);
                QCOMPARE(answersThatHold(*read), QStringList{match.captured(1)});

                // The level's numbers, as the drill's generator of the operation draws them.
                bool within = false;
                switch (operation) {
                case 1: {
                    // Addition bounds per level button: both terms within lo..hi and the sum
                    // within sumLo..sumHi; at level button 3 a term may reach 109 but the sum
                    // stays at most 98.
                    const int lo[] = {1, 20, 20, 20}, hi[] = {20, 49, 79, 109};
                    const int sumLo[] = {2, 30, 60, 2}, sumHi[] = {30, 60, 98, 98};
                    within = a >= lo[levelButton] && a <= hi[levelButton] && b >= lo[levelButton]
                          && b <= hi[levelButton] && r == a + b && r >= sumLo[levelButton]
                          && r <= sumHi[levelButton];
                    break;
                }
                case 2:
                    // Subtraction: both terms within the level's range and the first larger, so
                    // the result is at least 1.
                    within = a >= ws.rangeMin && a <= ws.rangeMax && b >= ws.rangeMin
                          && b <= ws.rangeMax && a > b && r == a - b;
                    break;
                case 4:
                    // Multiplication: both factors from 2, the product at most rangeMax, and at
                    // least rangeMin only for level buttons 1 and 2.
                    within = a >= 2 && b >= 2 && r == a * b && r <= ws.rangeMax
                          && (levelButton == 0 || levelButton == 3 || r >= ws.rangeMin);
                    break;
                }
                QVERIFY2(within, qPrintable(what));
                // The sign codes that show a compared number E different from the result.
                if (code == 8 || code == 9 || code == 11 || code == 12) {
                    const int e = ws.numE;
                    // e == 0 covers the floored difference, as in row "- 8 R<C gives 0".
                    QVERIFY2(e != r && (std::abs(e - r) <= 3 || e == 0), qPrintable(what));
                    // A number above the result stays within the level ("da 1 a 30": 30).
                    QVERIFY2(e <= ws.rangeMax, qPrintable(what));
                }
            }
            QCOMPARE(*codes.begin(), ranges[objective].first);
            QCOMPARE(*codes.rbegin(), ranges[objective].second);
            QCOMPARE(int(codes.size()), ranges[objective].second - ranges[objective].first + 1);
        }
    }

    // The exercises a sheet draws from are exactly the pairs the drill's own generator of the
    // operation draws at that level: every pair drawn is among them, and every one of them is
    // drawn (each is drawn 30 times on average, so one never drawn means it is not the drill's).
    void exercisesAreTheDrillsPairs_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("level");
        const std::pair<int, const char *> operations[] = {{1, "addizioni"}, {2, "sottrazioni"},
                                                           {4, "moltiplicazioni"}};
        for (const auto &[operation, name] : operations) {
            for (int level = 1; level <= 4; ++level)
                QTest::addRow("%s livello %d", name, level) << operation << level;
        }
    }
    void exercisesAreTheDrillsPairs()
    {
        QFETCH(int, operation);
        QFETCH(int, level);
        std::set<std::pair<int, int>> pairs;
        // The sheet's exercises for this operation and level with layout code 1: each has c = 0
        // and no pair is listed twice.
        for (const SheetExercise &e : sheetExercises(operation, level, 1)) {
            QCOMPARE(e.c, 0);
            QVERIFY(pairs.insert({e.a, e.b}).second);
        }
        QVERIFY(!pairs.empty());
        FixedClock clock;
        Random random(clock, 4000 + operation * 10 + level);
        // A drill state with the level and the range the sheet level table holds, so the drill's
        // drawers work at the sheet's level.
        ProgramState drill;
        drill.levelNumber = Integer(level);
        drill.rangeMin = kSheetLevels[level - 1].rangeMin;
        drill.rangeMax = kSheetLevels[level - 1].rangeMax;
        std::set<std::pair<int, int>> drawn;
        const int draws = 30 * int(pairs.size());
        for (int i = 0; i < draws; ++i) {
            switch (operation) {
            case 1: drawAdditionPair(drill, random); break;
            case 2: drawSubtractionPair(drill, random); break;
            default: drawProductPair(drill, random); break;
            }
            const std::pair<int, int> pair{drill.numA, drill.numB};
            // Every pair the drill draws must be in the sheet's list.
            QVERIFY2(pairs.count(pair),
                     qPrintable(QStringLiteral("%1, %2").arg(pair.first).arg(pair.second)));
            drawn.insert(pair);
        }
        // drawn lies inside pairs, so equal sizes mean every listed pair was drawn at least once.
        QCOMPARE(drawn.size(), pairs.size());
        // Nothing for what a sheet of these operations never is.
        QVERIFY(sheetExercises(operation, 0, 1).empty());
        QVERIFY(sheetExercises(operation, level, 13).empty());
        // Mode 5 gets an empty list here.
        QVERIFY(sheetExercises(5, level, 1).empty());
    }

    // A sheet of additions, subtractions or multiplications holds no exercise twice until every
    // exercise of its objective and level stands on it: multiplication, result only, "da 1 a 30"
    // has 52 (two factors from 2 to 15 with a product up to 30), so its sixty lines are those 52
    // and then 8 of them again; the others have more than sixty and no line repeats.
    void sheetsRepeatNoExerciseUntilUsedUp_data()
    {
        QTest::addColumn<int>("operationButton");
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("levelButton");
        QTest::addColumn<int>("different");
        QTest::newRow("moltiplicazioni, risultato, da 1 a 30") << 2 << 0 << 0 << 52;
        QTest::newRow("moltiplicazioni, termine, da 30 a 60") << 2 << 1 << 1 << 60;
        QTest::newRow("addizioni, risultato, da 1 a 30") << 0 << 0 << 0 << 60;
        QTest::newRow("addizioni, segno, da 1 a 30") << 0 << 4 << 0 << 60;
        QTest::newRow("sottrazioni, numero o segno, da 60 a 99") << 1 << 5 << 2 << 60;
        QTest::newRow("sottrazioni, termine, da 1 a 99") << 1 << 1 << 3 << 60;
    }
    void sheetsRepeatNoExerciseUntilUsedUp()
    {
        QFETCH(int, operationButton);
        QFETCH(int, objective);
        QFETCH(int, levelButton);
        QFETCH(int, different);
        FixedClock clock;
        Random random(clock, 60 + operationButton * 10 + objective);
        WorksheetState ws;
        QVERIFY(chooseSheetOperation(ws, operationButton));
        QVERIFY(chooseSheetObjective(ws, objective));
        QVERIFY(chooseSheetLevel(ws, levelButton));
        ws.sheetLineCount = WorksheetState::kSheetSize;
        // Twenty sheets in a row from the same state, the clock moved one step before each.
        for (int sheet = 0; sheet < 20; ++sheet) {
            clock.advance(1.0);
            generateSheet(ws, random);
            std::set<QString> seen;
            for (int n = 1; n <= 60; ++n) {
                const bool isNew = seen.insert(ws.sheetLines[n]).second;
                QVERIFY2(isNew || n > different,
                         qPrintable(QStringLiteral("sheet %1, line %2 repeats: %3")
                                        .arg(sheet).arg(n).arg(ws.sheetLines[n])));
            }
            // Exactly that many distinct lines: for 52 the eight repeats add nothing new, for 60
            // no line repeats.
            QCOMPARE(int(seen.size()), different);
        }
    }

    // The objective follows the operation; the drill's objective shown when the screen opens
    // names no operation and stays as it is.
    void operationRenamesTheObjective()
    {
        WorksheetState ws;
        QCOMPARE(int(ws.sheetOperation), 5);
        ws.objectiveText = QStringLiteral("CALCOLO DEL SEGNO");
        QVERIFY(chooseSheetOperation(ws, 1));
        QCOMPARE(ws.objectiveText, QStringLiteral("CALCOLO DEL SEGNO"));
        QVERIFY(chooseSheetObjective(ws, 4));
        // Once an objective is chosen the title is the operation's name, ".2" and the objective's
        // name; later operation changes replace only the name.
        QCOMPARE(ws.objectiveText, QStringLiteral("SOTTRAZIONI.2   -   CALCOLO DEL SEGNO"));
        QVERIFY(chooseSheetOperation(ws, 2));
        QCOMPARE(ws.objectiveText, QStringLiteral("MOLTIPLICAZIONI.2   -   CALCOLO DEL SEGNO"));
        QVERIFY(chooseSheetOperation(ws, 3));
        QCOMPARE(ws.objectiveText, QStringLiteral("DIVISIONI.2   -   CALCOLO DEL SEGNO"));
        QVERIFY(!chooseSheetOperation(ws, 4));
        QVERIFY(!chooseSheetOperation(ws, -1));
        // The refused buttons 4 and -1 leave the last operation chosen, division.
        QCOMPARE(int(ws.sheetOperation), 5);
    }

    // A set: the sheet on screen first, then new sheets, no two alike, and the screen's own
    // sheet left as it was.
    void sheetSet_data()
    {
        QTest::addColumn<int>("operationButton");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("expected");
        QTest::newRow("addizioni 3") << 0 << 3 << 3;
        QTest::newRow("divisioni 40") << 3 << 40 << 40;
        QTest::newRow("one") << 1 << 1 << 1;
        // Zero copies still gives one sheet, and 41 is cut to 40.
        QTest::newRow("none asked gives one") << 2 << 0 << 1;
        QTest::newRow("past 40") << 0 << 41 << 40;
    }
    void sheetSet()
    {
        QFETCH(int, operationButton);
        QFETCH(int, copies);
        QFETCH(int, expected);
        FixedClock clock;
        Random random(clock, 31);
        WorksheetState ws;
        chooseSheetOperation(ws, operationButton);
        chooseSheetObjective(ws, 0);   // the result only: the fewest different lines
        chooseSheetLevel(ws, 0);
        ws.sheetLineCount = WorksheetState::kSheetSize;
        generateSheet(ws, random);
        // Copies of the sheet on screen, to compare with set[0] and to show generateSheetSet
        // leaves the screen's sheet as it was.
        const auto lines = ws.sheetLines;
        const auto answers = ws.sheetAnswerLines;

        const QList<SheetCopy> set = generateSheetSet(ws, random, copies);
        QCOMPARE(set.size(), expected);
        for (int n = 1; n <= 60; ++n) {
            // A SheetCopy's lists count from 0 while the screen's slots count from 1, hence n - 1.
            QCOMPARE(set[0].pupils[n - 1], lines[n]);
            QCOMPARE(set[0].teachers[n - 1], answers[n]);
        }
        QVERIFY(ws.sheetLines == lines);
        QVERIFY(ws.sheetAnswerLines == answers);
        std::set<QStringList> distinct;
        for (const SheetCopy &sheet : set) {
            QCOMPARE(sheet.pupils.size(), 60);
            QCOMPARE(sheet.teachers.size(), 60);
            for (int n = 0; n < 60; ++n)
                QVERIFY(sheet.teachers[n].startsWith(sheet.pupils[n] + kSeven));
            distinct.insert(sheet.pupils);
        }
        // As many distinct pupils' lists as sheets: no two sheets of the set are alike.
        QCOMPARE(int(distinct.size()), expected);
    }

    // A whole sheet within one clock tick: sixty lines, all different enough to be a sheet,
    // nothing outside positions 1..60, and each generation a new sheet.
    void sixtyLines()
    {
        FixedClock clock;
        Random random(clock, 2024);
        WorksheetState ws;
        ws.sheetLineCount = WorksheetState::kSheetSize;
        chooseSheetObjective(ws, 5);
        chooseSheetLevel(ws, 3);
        // Slots 0 and 61 lie outside the sheet and must keep their text.
        ws.sheetLines[0] = ws.sheetLines[61] = QStringLiteral("outside");
        // Start values that generateSheet must reset: operationMode back to 5 and dotLeader back
        // to seven blanks.
        ws.operationMode = 1;
        ws.dotLeader = QStringLiteral("...");
        generateSheet(ws, random);
        QCOMPARE(int(ws.operationMode), 5);
        QCOMPARE(ws.dotLeader, kSeven);
        QCOMPARE(ws.sheetLines[0], QStringLiteral("outside"));
        QCOMPARE(ws.sheetLines[61], QStringLiteral("outside"));
        QVERIFY(ws.sheetAnswerLines[61].isEmpty());
        std::set<QString> distinct;
        for (int n = 1; n <= 60; ++n) {
            QCOMPARE(ws.sheetLines[n].size(), 12);
            QVERIFY(ws.sheetAnswerLines[n].startsWith(ws.sheetLines[n]));
            distinct.insert(ws.sheetLines[n]);
        }
        // At least 41 of the 60 lines must differ, so a few repeats are accepted here.
        QVERIFY2(distinct.size() > 40, qPrintable(QString::number(distinct.size())));
        for (int n = 2; n <= 60; ++n)
            QCOMPARE(ws.sheetAnswerLines[n].mid(12, 7), kSeven);

        // Taken before a second call at the same clock time, so a changed sheet must come from the
        // generator's own state moving on.
        const auto before = ws.sheetLines;
        generateSheet(ws, random);
        int changed = 0;
        for (int n = 1; n <= 60; ++n)
            changed += ws.sheetLines[n] != before[n];
        QVERIFY(changed > 40);
    }
};

// Runs the tests with a core application object only, as they show no widgets.
QTEST_GUILESS_MAIN(TestWorksheetGenerator)
#include "tst_worksheet_generator.moc"
