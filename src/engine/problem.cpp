/*
 * Builds the problem that an operation and layout code pose from a drawn pair: composeProblem
 * checks the code, hands the pair to its operation's builder, then stamps the code, the sign and
 * where the sign sits. Each builder derives the third number and fills either the two shown
 * numbers and the hidden slot (codes 1..6, through numberProblem) or the three compared numbers
 * (7..12, through signProblem). It also writes the history line with "." where the answer goes.
 */
#include "engine/problem.h"

#include "core/pair_generators.h"

namespace {

QString num(int n)
{
    return QString::number(n);
}

// Number right-aligned in two characters (subtraction, multiplication, division).
QString r2(int n)
{
    return twoCharPad(n) + num(n);
}

// Number right-aligned in three characters (addition).
QString r3(int n)
{
    // Pads to three characters by digit count: 7 gives "  7", 12 gives " 12", and 100 or more gets
    // no blank.
    return threeCharPad(num(n)) + num(n);
}

// n1 and n2 are the shown numbers left to right, hiddenSlot says where the answer stands among
// them, and the expected number is stored as its decimal text.
Problem numberProblem(QString n1, QString n2, int hiddenSlot, QString sign1, QString sign2,
                      int expected, QString history)
{
    Problem p;
    p.number1Text = std::move(n1);
    p.number2Text = std::move(n2);
    p.hiddenSlot = Integer(hiddenSlot);
    p.sign1 = std::move(sign1);
    p.sign2 = std::move(sign2);
    p.expectedAnswer = num(expected);
    p.historyText = std::move(history);
    return p;
}

// left, middle and right are the three numbers as shown; expected is the sign relating the left
// side to the right side as read.
Problem signProblem(int left, int middle, int right, const char *expected, QString history)
{
    Problem p;
    p.leftText = num(left);
    p.middleText = num(middle);
    p.rightText = num(right);
    p.expectedAnswer = QString::fromLatin1(expected);
    p.historyText = std::move(history);
    return p;
}

// The addition suffix "   r." closes every addition line.
const QString kAdditionTail = QStringLiteral("   r.");

Problem addition(int code, int A, int B)
{
    // For sign codes the sum is shifted so the two sides differ: with A = 3 and B = 4, code 8
    // shows 3 + 4 . 6 and expects ">"; code 12 shows 6 . 4 + 3 and expects "<", with the terms
    // swapped.
    const int S = shownSum(code, A + B);
    const QString p = QStringLiteral("+"), e = QStringLiteral("=");
    const QString &t = kAdditionTail;
    switch (code) {
    case 1: return numberProblem(num(A), num(B), 2, p, e, S, r3(A) + " + " + r3(B) + " = .     r.");
    case 2: return numberProblem(num(B), num(S), 0, p, e, A, "  . + " + r3(B) + " = " + r3(S) + t);
    case 3: return numberProblem(num(A), num(S), 1, p, e, B, r3(A) + " +  .  = " + r3(S) + t);
    // Codes 4..6 read with the equals first: sign1 is "=" and sign2 the operation, the lone number
    // standing left.
    case 4: return numberProblem(num(A), num(B), 0, e, p, S, "  . = " + r3(A) + " + " + r3(B) + t);
    case 5: return numberProblem(num(S), num(B), 1, e, p, A, r3(S) + " =  .  + " + r3(B) + t);
    case 6: return numberProblem(num(S), num(B), 2, e, p, A, r3(S) + " = " + r3(B) + " +  . " + t);
    // S already holds the changed sum for codes 8, 9, 11 and 12.
    case 7: return signProblem(A, B, S, "=", r3(A) + " + " + r3(B) + " . " + r3(S) + t);
    case 8: return signProblem(A, B, S, ">", r3(A) + " + " + r3(B) + " . " + r3(S) + t);
    case 9: return signProblem(A, B, S, "<", r3(A) + " + " + r3(B) + " . " + r3(S) + t);
    case 10: return signProblem(S, A, B, "=", r3(S) + " . " + r3(A) + " + " + r3(B) + t);
    case 11: return signProblem(S, A, B, ">", r3(S) + " . " + r3(A) + " + " + r3(B) + t);
    case 12: return signProblem(S, B, A, "<", r3(S) + " . " + r3(B) + " + " + r3(A) + t);
    }
    return {};
}

Problem subtraction(int code, int A, int B)
{
    // A is the minuend, so 12 and 5 give D = 7; codes 8, 9, 11 and 12 move D by one, as in 12 - 8
    // < 5 and 12 - 6 > 5, and when D is 0 codes 9 and 12 show -1.
    const int D = A - B;
    const QString m = QStringLiteral("-"), e = QStringLiteral("=");
    switch (code) {
    case 1: return numberProblem(num(A), num(B), 2, m, e, D, r2(A) + " - " + r2(B) + " = . ");
    case 2: return numberProblem(num(D), num(B), 0, m, e, A, " . - " + r2(D) + " = " + r2(B));
    case 3: return numberProblem(num(A), num(D), 1, m, e, B, r2(A) + " -  . = " + r2(D));
    case 4: return numberProblem(num(A), num(B), 0, e, m, D, " . = " + r2(A) + " - " + r2(B));
    case 5: return numberProblem(num(D), num(B), 1, e, m, A, r2(D) + " =  . - " + r2(B));
    case 6: return numberProblem(num(D), num(A), 2, e, m, B, r2(D) + " = " + r2(A) + " - . ");
    case 7: return signProblem(A, D, B, "=", r2(A) + " - " + r2(D) + " . " + r2(B));
    case 8: return signProblem(A, D + 1, B, "<", r2(A) + " - " + r2(D + 1) + " . " + r2(B));
    case 9: return signProblem(A, D - 1, B, ">", r2(A) + " - " + r2(D - 1) + " . " + r2(B));
    case 10: return signProblem(D, A, B, "=", r2(D) + " . " + r2(A) + " - " + r2(B));
    case 11: return signProblem(D + 1, A, B, ">", r2(D + 1) + " . " + r2(A) + " - " + r2(B));
    case 12: return signProblem(D - 1, A, B, "<", r2(D - 1) + " . " + r2(A) + " - " + r2(B));
    }
    return {};
}

Problem multiplication(int code, int A, int B)
{
    // With A = 7, B = 8 and P = 56, code 9 lowers the first factor to show 6 x 8 . 56 and expects
    // "<"; code 11 swaps the factors beside 57.
    const int P = A * B;
    const QString x = QStringLiteral("x"), e = QStringLiteral("=");
    switch (code) {
    case 1: return numberProblem(num(A), num(B), 2, x, e, P, r2(A) + " x " + r2(B) + " = . ");
    case 2: return numberProblem(num(A), num(P), 0, x, e, B, " . x " + r2(A) + " = " + r2(P));
    case 3: return numberProblem(num(A), num(P), 1, x, e, B, r2(A) + " x  . = " + r2(P));
    case 4: return numberProblem(num(P), num(B), 1, e, x, A, r2(P) + " =  . x " + r2(B));
    case 5: return numberProblem(num(P), num(B), 2, e, x, A, r2(P) + " = " + r2(B) + " x . ");
    case 6: return numberProblem(num(A), num(B), 0, e, x, P, " . = " + r2(A) + " x " + r2(B));
    case 7: return signProblem(A, B, P, "=", r2(A) + " x " + r2(B) + " . " + r2(P));
    case 8: return signProblem(A, B, P - 1, ">", r2(A) + " x " + r2(B) + " . " + r2(P - 1));
    case 9: return signProblem(A - 1, B, P, "<", r2(A - 1) + " x " + r2(B) + " . " + r2(P));
    case 10: return signProblem(P, A, B, "=", r2(P) + " . " + r2(A) + " x " + r2(B));
    case 11: return signProblem(P + 1, B, A, ">", r2(P + 1) + " . " + r2(B) + " x " + r2(A));
    case 12: return signProblem(P - 1, A, B, "<", r2(P - 1) + " . " + r2(A) + " x " + r2(B));
    }
    return {};
}

// Dividend P = A x B, divisor B, quotient A: every division is exact.
Problem division(int code, int A, int B)
{
    // With A = 7 and B = 8, code 1 shows 56 : 8 and expects 7, while code 2 divides by A instead:
    // . : 7 = 8 expects 56.
    const int P = A * B;
    const QString d = QStringLiteral(":"), e = QStringLiteral("=");
    switch (code) {
    case 1: return numberProblem(num(P), num(B), 2, d, e, A, r2(P) + " : " + r2(B) + " = . ");
    case 2: return numberProblem(num(A), num(B), 0, d, e, P, " . : " + r2(A) + " = " + r2(B));
    case 3: return numberProblem(num(P), num(B), 1, d, e, A, r2(P) + " :  . = " + r2(B));
    case 4: return numberProblem(num(P), num(B), 0, e, d, A, " . = " + r2(P) + " : " + r2(B));
    case 5: return numberProblem(num(A), num(B), 1, e, d, P, r2(A) + " =  . : " + r2(B));
    case 6: return numberProblem(num(A), num(P), 2, e, d, B, r2(A) + " = " + r2(P) + " : . ");
    case 7: return signProblem(P, A, B, "=", r2(P) + " : " + r2(A) + " . " + r2(B));
    case 8: return signProblem(P, A, B - 1, ">", r2(P) + " : " + r2(A) + " . " + r2(B - 1));
    case 9: return signProblem(P, A, B + 1, "<", r2(P) + " : " + r2(A) + " . " + r2(B + 1));
    case 10: return signProblem(A, P, B, "=", r2(A) + " . " + r2(P) + " : " + r2(B));
    case 11: return signProblem(A + 1, P, B, ">", r2(A + 1) + " . " + r2(P) + " : " + r2(B));
    case 12: return signProblem(A - 1, P, B, "<", r2(A - 1) + " . " + r2(P) + " : " + r2(B));
    }
    return {};
}

} // namespace

QString operationSign(Operation operation)
{
    switch (operation) {
    case Operation::Addition: return QStringLiteral("+");
    case Operation::Subtraction: return QStringLiteral("-");
    case Operation::Multiplication: return QStringLiteral("x");
    case Operation::Division: return QStringLiteral(":");
    }
    return {};
}

int shownSum(int layoutCode, int sum)
{
    // Codes 8 and 12 expect the sum side to be the larger, 9 and 11 the smaller, so a sum of 7
    // shows 6 or 8.
    switch (layoutCode) {
    case 8:
    case 12:
        return sum - 1;
    case 9:
    case 11:
        return sum + 1;
    default:
        return sum;
    }
}

QString threeCharPad(const QString &text)
{
    // Counts the characters without surrounding blanks, so " 7" still pads to three with two
    // blanks.
    switch (text.trimmed().size()) {
    case 1: return QStringLiteral("  ");
    case 2: return QStringLiteral(" ");
    default: return QString();
    }
}

std::optional<Problem> composeProblem(Operation operation, int layoutCode, int a, int b)
{
    // Rejecting the code here means the builders' fall-through empty problem is never returned.
    if (layoutCode < 1 || layoutCode > 12)
        return std::nullopt;
    Problem p;
    switch (operation) {
    case Operation::Addition: p = addition(layoutCode, a, b); break;
    case Operation::Subtraction: p = subtraction(layoutCode, a, b); break;
    case Operation::Multiplication: p = multiplication(layoutCode, a, b); break;
    case Operation::Division: p = division(layoutCode, a, b); break;
    }
    p.layoutCode = Integer(layoutCode);
    p.operationSign = operationSign(operation);
    // Sign codes 7..9 place the operation between the left and middle numbers, 10..12 between the
    // middle and right; number codes get false.
    p.operatorLeft = layoutCode >= 7 && layoutCode <= 9;
    return p;
}
