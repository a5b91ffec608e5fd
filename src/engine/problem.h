#pragma once

#include "core/program_state.h"

#include <QString>

#include <optional>

enum class Operation { Addition, Subtraction, Multiplication, Division };

// One problem as it is posed: which numbers go in which cells, what is hidden, the right
// answer and the problem part of its history line.
//
// Layout codes 1..6 are number problems (one number of the equality hidden), 7..12 sign
// problems (choose "=", "<" or ">").
struct Problem {
    Integer layoutCode = 0;
    QString operationSign;            // "+", "-", "x" or ":"

    // Number problems: the two shown numbers (LblNumero1 always left of LblNumero2), the slot
    // of the hidden one (0 left, 1 middle, 2 right) and the two signs between the slots.
    QString number1Text, number2Text;
    Integer hiddenSlot = 0;
    QString sign1, sign2;

    // Sign problems: the three numbers, and whether the operation sign stands between the
    // left and the middle number (codes 7..9) or between the middle and the right (10..12).
    QString leftText, middleText, rightText;
    bool operatorLeft = false;

    QString expectedAnswer;           // the hidden number in decimal, or "=", "<", ">"
    QString historyText;              // "." in place of the answer, numbers right-aligned

    bool isSignProblem() const { return layoutCode >= 7; }
};

// Composes the problem of an operation and layout code from the drawn pair (a, b): the third
// number is a + b, a - b or a x b; a division shows a x b divided by b, with quotient a.
// Nothing for a layout code outside 1..12.
std::optional<Problem> composeProblem(Operation operation, int layoutCode, int a, int b);

// The sum an addition problem shows: sign problems 8 and 12 show one less, 9 and 11 one more,
// so that the two sides differ.
int shownSum(int layoutCode, int sum);

// Blanks that right-align a text to three characters: "" for three, " " for two, "  " for one
// (blanks around the text not counted). Empty for any other length.
QString threeCharPad(const QString &text);

QString operationSign(Operation operation);
