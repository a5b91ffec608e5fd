/*
 * Checks composeProblem, which turns an operation, a layout code and a pair of numbers into a
 * problem, by comparing every field of the result against tables of expected values. Codes 1 to 6
 * give number problems, where one of three numbers is hidden. Codes 7 to 12 give sign problems,
 * where the pupil picks =, < or > between two sides. Each test also checks that the fields of the
 * other kind stay empty. The same pair feeds all six codes of an operation, so rows differ only in
 * layout, and codes outside 1 to 12 must yield an empty optional.
 */
#include "engine/problem.h"

#include <QTest>

// Lets the Operation enum be stored in the QVariant-backed test data table, which
// addColumn<Operation> and QFETCH need.
Q_DECLARE_METATYPE(Operation)

// Every layout of every operation, composed from a fixed pair: what goes in which cell, what
// is hidden, the right answer and the problem part of the history line, blanks included.
class TestProblemComposition : public QObject {
    Q_OBJECT

private slots:
    // One row per operation and layout code 1 to 6. number1 and number2 are the two visible
    // numbers in reading order, and hiddenSlot is the position (0, 1 or 2) of the blank among the
    // three.
    void numberProblems_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("number1");
        QTest::addColumn<QString>("number2");
        QTest::addColumn<int>("hiddenSlot");
        QTest::addColumn<QString>("sign1");
        QTest::addColumn<QString>("sign2");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("history");

        const auto add = Operation::Addition, sub = Operation::Subtraction,
                   mul = Operation::Multiplication, div = Operation::Division;
        // 5 + 12 = 17: addition numbers take three characters.
        QTest::newRow("add 1") << add << 1 << 5 << 12 << "5" << "12" << 2 << "+" << "=" << "17" << "  5 +  12 = .     r.";
        // Code 2 hides the first term, posing ? + 12 = 17, so the shown numbers are 12 and 17 and
        // the answer is 5. In the history line a hidden number becomes a dot in its padded field:
        // right-aligned in slot 0 ("  ."), centred in slot 1 (" . ") and left-aligned in slot 2
        // (".  ").
        QTest::newRow("add 2") << add << 2 << 5 << 12 << "12" << "17" << 0 << "+" << "=" << "5" << "  . +  12 =  17   r.";
        QTest::newRow("add 3") << add << 3 << 5 << 12 << "5" << "17" << 1 << "+" << "=" << "12" << "  5 +  .  =  17   r.";
        // Codes 4 to 6 put the equals sign first, so sign1 is "=" and the operation sign moves to
        // sign2. Code 4 hides the lone number on the left, here the sum 17.
        QTest::newRow("add 4") << add << 4 << 5 << 12 << "5" << "12" << 0 << "=" << "+" << "17" << "  . =   5 +  12   r.";
        QTest::newRow("add 5") << add << 5 << 5 << 12 << "17" << "12" << 1 << "=" << "+" << "5" << " 17 =  .  +  12   r.";
        QTest::newRow("add 6") << add << 6 << 5 << 12 << "17" << "12" << 2 << "=" << "+" << "5" << " 17 =  12 +  .    r.";
        // 15 - 4 = 11: the other operations take two characters.
        QTest::newRow("sub 1") << sub << 1 << 15 << 4 << "15" << "4" << 2 << "-" << "=" << "11" << "15 -  4 = . ";
        // The pair is minuend and subtrahend, yet code 2 poses ? - 11 = 4. The difference 11 takes
        // the subtrahend's place and 4 becomes the result, so the answer is still 15.
        QTest::newRow("sub 2") << sub << 2 << 15 << 4 << "11" << "4" << 0 << "-" << "=" << "15" << " . - 11 =  4";
        QTest::newRow("sub 3") << sub << 3 << 15 << 4 << "15" << "11" << 1 << "-" << "=" << "4" << "15 -  . = 11";
        QTest::newRow("sub 4") << sub << 4 << 15 << 4 << "15" << "4" << 0 << "=" << "-" << "11" << " . = 15 -  4";
        QTest::newRow("sub 5") << sub << 5 << 15 << 4 << "11" << "4" << 1 << "=" << "-" << "15" << "11 =  . -  4";
        QTest::newRow("sub 6") << sub << 6 << 15 << 4 << "11" << "15" << 2 << "=" << "-" << "4" << "11 = 15 - . ";
        // 3 x 4 = 12
        QTest::newRow("mul 1") << mul << 1 << 3 << 4 << "3" << "4" << 2 << "x" << "=" << "12" << " 3 x  4 = . ";
        // Code 2 swaps the factors, posing ? x 3 = 12, so the answer is the pair's second number,
        // 4.
        QTest::newRow("mul 2") << mul << 2 << 3 << 4 << "3" << "12" << 0 << "x" << "=" << "4" << " . x  3 = 12";
        QTest::newRow("mul 3") << mul << 3 << 3 << 4 << "3" << "12" << 1 << "x" << "=" << "4" << " 3 x  . = 12";
        // Unlike the other operations, multiplication's code 4 hides a factor rather than the lone
        // number left of the equals sign. The product is hidden by code 6 instead.
        QTest::newRow("mul 4") << mul << 4 << 3 << 4 << "12" << "4" << 1 << "=" << "x" << "3" << "12 =  . x  4";
        QTest::newRow("mul 5") << mul << 5 << 3 << 4 << "12" << "4" << 2 << "=" << "x" << "3" << "12 =  4 x . ";
        QTest::newRow("mul 6") << mul << 6 << 3 << 4 << "3" << "4" << 0 << "=" << "x" << "12" << " . =  3 x  4";
        // 12 : 4 = 3 (the pair is 3 and 4; the dividend is their product)
        QTest::newRow("div 1") << div << 1 << 3 << 4 << "12" << "4" << 2 << ":" << "=" << "3" << "12 :  4 = . ";
        // Code 2 hides the dividend and swaps divisor and quotient, posing ? : 3 = 4 with answer
        // 12.
        QTest::newRow("div 2") << div << 2 << 3 << 4 << "3" << "4" << 0 << ":" << "=" << "12" << " . :  3 =  4";
        QTest::newRow("div 3") << div << 3 << 3 << 4 << "12" << "4" << 1 << ":" << "=" << "3" << "12 :  . =  4";
        QTest::newRow("div 4") << div << 4 << 3 << 4 << "12" << "4" << 0 << "=" << ":" << "3" << " . = 12 :  4";
        QTest::newRow("div 5") << div << 5 << 3 << 4 << "3" << "4" << 1 << "=" << ":" << "12" << " 3 =  . :  4";
        QTest::newRow("div 6") << div << 6 << 3 << 4 << "3" << "12" << 2 << "=" << ":" << "4" << " 3 = 12 : . ";
    }
    // Composes the row's problem and checks it field by field. QVERIFY on has_value stops the test
    // before any dereference of an empty optional.
    void numberProblems()
    {
        QFETCH(Operation, operation);
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        const auto p = composeProblem(operation, code, a, b);
        QVERIFY(p.has_value());
        QCOMPARE(int(p->layoutCode), code);
        QVERIFY(!p->isSignProblem());
        QCOMPARE(p->operationSign, operationSign(operation));
        QTEST(p->number1Text, "number1");
        QTEST(p->number2Text, "number2");
        // hiddenSlot is cast to int to match the column type that QTEST compares it with.
        QTEST(int(p->hiddenSlot), "hiddenSlot");
        QTEST(p->sign1, "sign1");
        QTEST(p->sign2, "sign2");
        QTEST(p->expectedAnswer, "expected");
        QTEST(p->historyText, "history");
        // Number problems must leave the sign-problem texts empty. signProblems checks the reverse
        // for number1Text and number2Text.
        QVERIFY(p->leftText.isEmpty() && p->middleText.isEmpty() && p->rightText.isEmpty());
    }

    // One row per operation and code 7 to 12. left, middle and right are the three numbers in
    // reading order. expected is the sign that makes the statement true, and in the history line
    // that sign's place holds a dot.
    void signProblems_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("history");

        const auto add = Operation::Addition, sub = Operation::Subtraction,
                   mul = Operation::Multiplication, div = Operation::Division;
        // 5 + 12 = 17; codes 8 and 12 show 16, codes 9 and 11 show 18.
        QTest::newRow("add 7") << add << 7 << 5 << 12 << "5" << "12" << "17" << "=" << "  5 +  12 .  17   r.";
        // Code 8 lowers the shown result by one: 5 + 12 is 17, which is greater than 16, so the
        // answer is ">". Code 9 raises it to 18, and the answer becomes "<".
        QTest::newRow("add 8") << add << 8 << 5 << 12 << "5" << "12" << "16" << ">" << "  5 +  12 .  16   r.";
        QTest::newRow("add 9") << add << 9 << 5 << 12 << "5" << "12" << "18" << "<" << "  5 +  12 .  18   r.";
        // Codes 10 to 12 move the operation to the right side. Code 10 keeps the true value, code
        // 11 shows one more (18 > 17), and code 12 shows one less (16 < 17) and also swaps the
        // terms.
        QTest::newRow("add 10") << add << 10 << 5 << 12 << "17" << "5" << "12" << "=" << " 17 .   5 +  12   r.";
        QTest::newRow("add 11") << add << 11 << 5 << 12 << "18" << "5" << "12" << ">" << " 18 .   5 +  12   r.";
        QTest::newRow("add 12") << add << 12 << 5 << 12 << "16" << "12" << "5" << "<" << " 16 .  12 +   5   r.";
        // 13 - 4 = 9: the changed difference 10 loses its alignment blank, 8 keeps it.
        QTest::newRow("sub 7") << sub << 7 << 13 << 4 << "13" << "9" << "4" << "=" << "13 -  9 .  4";
        // Subtraction compares 13 - 9 with 4, so the changed number is the one subtracted and its
        // effect flips. At code 8, 13 - 10 = 3 is less than 4, giving "<", where addition's code 8
        // gives ">".
        QTest::newRow("sub 8") << sub << 8 << 13 << 4 << "13" << "10" << "4" << "<" << "13 - 10 .  4";
        QTest::newRow("sub 9") << sub << 9 << 13 << 4 << "13" << "8" << "4" << ">" << "13 -  8 .  4";
        QTest::newRow("sub 10") << sub << 10 << 13 << 4 << "9" << "13" << "4" << "=" << " 9 . 13 -  4";
        QTest::newRow("sub 11") << sub << 11 << 13 << 4 << "10" << "13" << "4" << ">" << "10 . 13 -  4";
        QTest::newRow("sub 12") << sub << 12 << 13 << 4 << "8" << "13" << "4" << "<" << " 8 . 13 -  4";
        // With difference 1, code 9 shows 0 in the middle: 2 - 0 = 2 > 1. The row pins that a zero
        // is still shown and padded to " 0".
        QTest::newRow("sub 9, difference 1") << sub << 9 << 2 << 1 << "2" << "0" << "1" << ">" << " 2 -  0 .  1";
        // 3 x 4 = 12
        QTest::newRow("mul 7") << mul << 7 << 3 << 4 << "3" << "4" << "12" << "=" << " 3 x  4 . 12";
        QTest::newRow("mul 8") << mul << 8 << 3 << 4 << "3" << "4" << "11" << ">" << " 3 x  4 . 11";
        // Multiplication's code 9 lowers the first factor instead of raising the product: 2 x 4 =
        // 8 < 12.
        QTest::newRow("mul 9") << mul << 9 << 3 << 4 << "2" << "4" << "12" << "<" << " 2 x  4 . 12";
        QTest::newRow("mul 10") << mul << 10 << 3 << 4 << "12" << "3" << "4" << "=" << "12 .  3 x  4";
        QTest::newRow("mul 11") << mul << 11 << 3 << 4 << "13" << "4" << "3" << ">" << "13 .  4 x  3";
        QTest::newRow("mul 12") << mul << 12 << 3 << 4 << "11" << "3" << "4" << "<" << "11 .  3 x  4";
        // A product of 10 shown as 9 drops to one digit and gains the alignment blank, becoming "
        // 9".
        QTest::newRow("mul 8, product 10") << mul << 8 << 2 << 5 << "2" << "5" << "9" << ">" << " 2 x  5 .  9";
        // A product of 99 shown as 100 needs three characters. The two-character field does not
        // cut it, so the history line carries the extra digit; the factors are also swapped.
        QTest::newRow("mul 11, product 99") << mul << 11 << 9 << 11 << "100" << "11" << "9" << ">" << "100 . 11 x  9";
        // 12 : 3 = 4 (pair 3 and 4)
        QTest::newRow("div 7") << div << 7 << 3 << 4 << "12" << "3" << "4" << "=" << "12 :  3 .  4";
        // For division the changed number is the quotient on the right: 12 : 3 is 4, which is
        // greater than the shown 3, so the answer is ">".
        QTest::newRow("div 8") << div << 8 << 3 << 4 << "12" << "3" << "3" << ">" << "12 :  3 .  3";
        QTest::newRow("div 9") << div << 9 << 3 << 4 << "12" << "3" << "5" << "<" << "12 :  3 .  5";
        // On the right side the divisor becomes 4 and the compared quotient 3. Code 10 shows 3 =
        // 12 : 4, code 11 shows 4 (> 3) and code 12 shows 2 (< 3).
        QTest::newRow("div 10") << div << 10 << 3 << 4 << "3" << "12" << "4" << "=" << " 3 . 12 :  4";
        QTest::newRow("div 11") << div << 11 << 3 << 4 << "4" << "12" << "4" << ">" << " 4 . 12 :  4";
        QTest::newRow("div 12") << div << 12 << 3 << 4 << "2" << "12" << "4" << "<" << " 2 . 12 :  4";
    }
    // Composes a sign problem and checks that it is flagged as one and that its numbers land in
    // the three sign-problem fields.
    void signProblems()
    {
        QFETCH(Operation, operation);
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        const auto p = composeProblem(operation, code, a, b);
        QVERIFY(p.has_value());
        QVERIFY(p->isSignProblem());
        QCOMPARE(p->operationSign, operationSign(operation));
        // operatorLeft is true exactly for codes 7 to 9, where the operation sits left of the
        // compared sign. Codes 10 to 12 put it on the right.
        QCOMPARE(p->operatorLeft, code <= 9);
        QTEST(p->leftText, "left");
        QTEST(p->middleText, "middle");
        QTEST(p->rightText, "right");
        QTEST(p->expectedAnswer, "expected");
        QTEST(p->historyText, "history");
        QVERIFY(p->number1Text.isEmpty() && p->number2Text.isEmpty());
    }

    // Valid layout codes are 1 to 12. These rows probe just below the range, just above it, and a
    // negative value.
    void codesOutsideTheRangeComposeNothing_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0;
        QTest::newRow("13") << 13;
        QTest::newRow("-1") << -1;
    }
    void codesOutsideTheRangeComposeNothing()
    {
        QFETCH(int, code);
        // Each out-of-range code is tried with every operation and the pair 3 and 4, and none may
        // compose a problem.
        for (auto op : {Operation::Addition, Operation::Subtraction, Operation::Multiplication,
                        Operation::Division})
            QVERIFY(!composeProblem(op, code, 3, 4).has_value());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestProblemComposition)
#include "tst_problem_composition.moc"
