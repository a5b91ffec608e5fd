#include "core/clock.h"
#include "core/random.h"
#include "worksheets/worksheet_choices.h"
#include "worksheets/worksheet_generator.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>
#include <set>

namespace {
constexpr int kDraws = 4000;
const QString kSeven(7, QLatin1Char(' '));

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A sheet line read back as a person would: five items separated by blanks, one of which is
// the dot that stands for the hidden number or sign.
struct ReadLine {
    QStringList items;
    bool asksSign = false;
};

std::optional<ReadLine> readPupilsLine(const QString &line)
{
    ReadLine r;
    r.items = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (r.items.size() != 5 || r.items.count(QStringLiteral(".")) != 1)
        return std::nullopt;
    r.asksSign = !r.items.contains(QStringLiteral("="));
    return r;
}

// p : d as a whole number, or nothing when the division is not exact.
std::optional<int> divide(int p, int d)
{
    if (d == 0 || p % d != 0)
        return std::nullopt;
    return p / d;
}

// Value of the side "x : y" (items i, i+1, i+2) or of a single number item.
std::optional<int> sideValue(const QStringList &items, int first, int last)
{
    if (first == last)
        return items[first].toInt();
    if (items[first + 1] != QLatin1String(":"))
        return std::nullopt;
    return divide(items[first].toInt(), items[last].toInt());
}

// Whether the sign holds between the two sides of "x : y . z" or "x . y : z" (the dot is the
// place of the sign and is not read).
bool holds(const QStringList &items, const QString &sign)
{
    const bool divisionFirst = items[1] == QLatin1String(":");
    const auto left = divisionFirst ? sideValue(items, 0, 2) : sideValue(items, 0, 0);
    const auto right = divisionFirst ? sideValue(items, 4, 4) : sideValue(items, 2, 4);
    if (!left || !right)
        return false;
    if (sign == QLatin1String("="))
        return *left == *right;
    if (sign == QLatin1String("<"))
        return *left < *right;
    if (sign == QLatin1String(">"))
        return *left > *right;
    return false;
}

// The answers among 0..200 (numbers) or "=", "<", ">" (signs) that make the line true.
QStringList answersThatHold(const ReadLine &r)
{
    QStringList found;
    const int dot = int(r.items.indexOf(QStringLiteral(".")));
    if (r.asksSign) {
        for (const char *sign : {"=", "<", ">"}) {
            if (holds(r.items, QString::fromLatin1(sign)))
                found << QString::fromLatin1(sign);
        }
        return found;
    }
    for (int x = 0; x <= 200; ++x) {
        QStringList items = r.items;
        items[dot] = QString::number(x);
        const int eq = int(items.indexOf(QStringLiteral("=")));
        // Put the equation into the order "left = right".
        std::optional<int> left, right;
        if (eq == 3) {
            left = sideValue(items, 0, 2);
            right = sideValue(items, 4, 4);
        } else if (eq == 1) {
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

class TestWorksheetGenerator : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("8 E=B-C") << 8 << 3 << 4 << 1 << "12 :  3 .  3" << "12 :  3 .  3" + sp(11) + "(>)";
        QTest::newRow("8 B<C gives 0") << 8 << 3 << 2 << 3 << " 6 :  3 .  0" << " 6 :  3 .  0" + sp(11) + "(>)";
        QTest::newRow("8 B=C gives 0") << 8 << 5 << 2 << 2 << "10 :  5 .  0" << "10 :  5 .  0" + sp(11) + "(>)";
        QTest::newRow("8 E 10") << 8 << 3 << 13 << 3 << "39 :  3 . 10" << "39 :  3 . 10" + sp(11) + "(>)";
        QTest::newRow("9 E=B+C") << 9 << 3 << 4 << 2 << "12 :  3 .  6" << "12 :  3 .  6" + sp(11) + "(<)";
        QTest::newRow("9 E 10") << 9 << 2 << 8 << 2 << "16 :  2 . 10" << "16 :  2 . 10" + sp(11) + "(<)";
        QTest::newRow("10 A=P:B") << 10 << 3 << 4 << 1 << " 3 . 12 :  4" << " 3 . 12 :  4" + sp(11) + "(=)";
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
        ws.sheetPos = 17;
        ws.lineLayoutCode = Integer(code);
        ws.numA = Integer(a);
        ws.numB = Integer(b);
        ws.numC = Integer(c);
        // Left over from an earlier line: must not leak into this one.
        ws.numE = 55;
        ws.expectedSign = QStringLiteral("?");
        QVERIFY(composeSheetLine(ws));
        QCOMPARE(ws.sheetLines[17], pupils);
        QCOMPARE(ws.sheetAnswerLines[17], teachers);
        QCOMPARE(int(ws.numResult), a * b);
        // No other position is touched.
        for (int i = 0; i < WorksheetState::kLineSlots; ++i) {
            if (i != 17) {
                QVERIFY(ws.sheetLines[i].isEmpty());
                QVERIFY(ws.sheetAnswerLines[i].isEmpty());
            }
        }
    }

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
        QTest::newRow("position 91") << 1 << 91;
        QTest::newRow("position -1") << 1 << -1;
    }
    void nothingWrittenOutsideTheLayouts()
    {
        QFETCH(int, code);
        QFETCH(int, pos);
        WorksheetState ws;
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
        chooseSheetLevel(ws, 0);
        ws.numA = 6;
        ws.numB = 7;
        ws.sheetLineCount = 60;
        ws.sheetLines[3] = QStringLiteral("old");
        generateSheet(ws, random);
        QCOMPARE(ws.sheetLines[3], QStringLiteral("old"));
        QVERIFY(ws.sheetLines[1].isEmpty());
        QVERIFY(ws.sheetAnswerLines[60].isEmpty());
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
        QVERIFY(chooseSheetLevel(ws, button));
        QCOMPARE(int(ws.worksheetLevel), level);
        QCOMPARE(ws.levelText, levelText);

        int ownDraws = 0, levelOneDraws = 0, largestDividend = 0;
        std::set<int> offsets;
        for (int i = 0; i < kDraws; ++i) {
            clock.advance(0.21);
            drawSheetProductPair(ws, random);
            const int a = ws.numA, b = ws.numB, c = ws.numC, p = a * b;
            const QString what = QStringLiteral("%1 x %2 + %3").arg(a).arg(b).arg(c);
            QVERIFY2(c >= 1 && c <= 3, qPrintable(what));
            const bool own = a >= lo && a <= hi && b >= lo && b <= hi && p >= minProduct
                             && p + c <= top;
            const bool levelOne = a >= 1 && a <= 10 && b >= 1 && b <= 10 && p + c <= 30;
            QVERIFY2(own || levelOne, qPrintable(what));
            ownDraws += own;
            levelOneDraws += levelOne && !own;
            largestDividend = std::max(largestDividend, p);
            offsets.insert(c);
        }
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
            ws.sheetPos = Integer(1 + i % 60);
            generateSheetLine(ws, random);
            const QString pupils = ws.sheetLines[ws.sheetPos];
            const QString teachers = ws.sheetAnswerLines[ws.sheetPos];
            codes.insert(ws.lineLayoutCode);
            QCOMPARE(pupils.size(), 12);
            QCOMPARE(teachers.size(), 26);
            QVERIFY2(teachers.startsWith(pupils + kSeven), qPrintable(teachers));
            const auto match = kAnswerGroup.match(teachers.mid(19));
            QVERIFY2(match.hasMatch(), qPrintable(teachers));
            const auto read = readPupilsLine(pupils);
            QVERIFY2(read, qPrintable(pupils));
            QCOMPARE(read->asksSign, ws.lineLayoutCode >= 7);
            QCOMPARE(answersThatHold(*read), QStringList{match.captured(1)});
        }
        QCOMPARE(codes.size(), std::size_t(12));
    }

    // Each objective button yields exactly the codes of its range.
    void objectiveRanges_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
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
        QVERIFY(ws.objectiveText.startsWith(button < 3 ? "DIVISIONI.1   -   " : "DIVISIONI.2   -   "));
        chooseSheetLevel(ws, 0);
        std::set<int> codes;
        for (int i = 0; i < 1200; ++i) {
            ws.sheetPos = 1;
            generateSheetLine(ws, random);
            codes.insert(ws.lineLayoutCode);
            const bool signAnswer = QRegularExpression(QStringLiteral("\\([=<>]\\)$"))
                                        .match(ws.sheetAnswerLines[1]).hasMatch();
            QCOMPARE(signAnswer, ws.lineLayoutCode >= 7);
            if (first == 1 && last == 1)
                QVERIFY(ws.sheetLines[1].endsWith(" =  ."));
        }
        QCOMPARE(int(codes.size()), last - first + 1);
        QCOMPARE(*codes.begin(), first);
        QCOMPARE(*codes.rbegin(), last);
    }

    void levelAndObjectiveButtonsOutOfRange()
    {
        WorksheetState ws;
        chooseSheetObjective(ws, 3);
        chooseSheetLevel(ws, 2);
        QVERIFY(!chooseSheetObjective(ws, 6));
        QVERIFY(!chooseSheetObjective(ws, -1));
        QVERIFY(!chooseSheetLevel(ws, 4));
        QCOMPARE(int(ws.layoutCodeMax), 6);
        QCOMPARE(int(ws.worksheetLevel), 3);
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
        ws.sheetLines[0] = ws.sheetLines[61] = QStringLiteral("outside");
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
        QVERIFY2(distinct.size() > 40, qPrintable(QString::number(distinct.size())));
        for (int n = 2; n <= 60; ++n)
            QCOMPARE(ws.sheetAnswerLines[n].mid(12, 7), kSeven);

        const auto before = ws.sheetLines;
        generateSheet(ws, random);
        int changed = 0;
        for (int n = 1; n <= 60; ++n)
            changed += ws.sheetLines[n] != before[n];
        QVERIFY(changed > 40);
    }
};

QTEST_GUILESS_MAIN(TestWorksheetGenerator)
#include "tst_worksheet_generator.moc"
