#include "support/problem_solver.h"

#include <utility>

namespace {

struct Fault {
    QString why;
};

long cellNumber(const QString &text)
{
    bool ok = false;
    const long n = text.toLong(&ok);
    if (!ok || n < 0 || text != QString::number(n))
        throw Fault{QStringLiteral("a problem cell shows \"%1\"").arg(text)};
    return n;
}

// The operation a sign stands for: '+', '-', 'x' or ':'.
char operationOf(const QString &sign)
{
    if (sign == QLatin1String("+") || sign == QLatin1String("-") || sign == QLatin1String("x")
        || sign == QLatin1String(":"))
        return sign[0].toLatin1();
    throw Fault{QStringLiteral("\"%1\" is not an operation sign").arg(sign)};
}

// a op b as a fraction num/den; den is 0 for a division by 0.
std::pair<long, long> apply(long a, char op, long b)
{
    switch (op) {
    case '+': return {a + b, 1};
    case '-': return {a - b, 1};
    case 'x': return {a * b, 1};
    default: return {a, b};
    }
}

bool isWhole(std::pair<long, long> v)
{
    return v.second != 0 && v.first % v.second == 0;
}

// -1, 0, 1 as left is below, equal to, above right; 2 when either has no value.
int compare(std::pair<long, long> left, std::pair<long, long> right)
{
    if (left.second == 0 || right.second == 0)
        return 2;
    const long l = left.first * right.second, r = right.first * left.second;
    return l < r ? -1 : l > r ? 1 : 0;
}

QStringList numberAnswers(const QStringList &t, int answerAt, const QString &shown)
{
    if (answerAt != 0 && answerAt != 2 && answerAt != 4)
        throw Fault{QStringLiteral("the answer cell stands between the numbers: %1").arg(shown)};
    // "a op b = c" or "c = a op b".
    const bool equalsRight = t[3] == QLatin1String("=");
    if (!equalsRight && t[1] != QLatin1String("="))
        throw Fault{QStringLiteral("a number problem without \"=\": %1").arg(shown)};
    const char op = operationOf(equalsRight ? t[1] : t[3]);
    const int divisor = equalsRight ? 2 : 4;
    long n[5] = {};
    for (int i : {0, 2, 4})
        if (i != answerAt)
            n[i] = cellNumber(t[i]);
    if (op == ':' && answerAt != divisor && n[divisor] == 0)
        throw Fault{QStringLiteral("a division by zero is shown: %1").arg(shown)};
    // The unknown worked back from the other two numbers, then put in and checked. In the
    // shape "a op b = c" the unknown is a (0), b (2) or c (4); "c = a op b" shows them as c, a, b.
    const int unknownAt = equalsRight ? answerAt : (answerAt + 4) % 6;
    const long a = equalsRight ? n[0] : n[2], b = equalsRight ? n[2] : n[4];
    const long c = equalsRight ? n[4] : n[0];
    long x = -1;
    switch (unknownAt) {
    case 0:   // x op b = c
        x = op == '+' ? c - b : op == '-' ? c + b : op == 'x' ? (b ? c / b : -1) : c * b;
        break;
    case 2:   // a op x = c
        x = op == '+' ? c - a : op == '-' ? a - c : op == 'x' ? (a ? c / a : -1) : (c ? a / c : -1);
        break;
    case 4:   // a op b = x
        x = op == '+' ? a + b : op == '-' ? a - b : op == 'x' ? a * b : (b ? a / b : -1);
        break;
    }
    QStringList answers;
    if (x >= 0 && x <= 999) {
        n[answerAt] = x;
        const auto left = equalsRight ? apply(n[0], op, n[2]) : std::pair<long, long>{n[0], 1};
        const auto right = equalsRight ? std::pair<long, long>{n[4], 1} : apply(n[2], op, n[4]);
        if (isWhole(left) && isWhole(right) && compare(left, right) == 0)
            answers << QString::number(x);
    }
    if (op == 'x' && (unknownAt == 0 ? b == 0 : unknownAt == 2 ? a == 0 : false) && c == 0)
        answers << QStringLiteral("any");
    return answers;
}

QStringList signAnswers(const QStringList &t, int answerAt, const QString &shown)
{
    // "a op b ? c" or "a ? b op c".
    if (answerAt != 1 && answerAt != 3)
        throw Fault{QStringLiteral("the sign cell stands on a number's place: %1").arg(shown)};
    const long n0 = cellNumber(t[0]), n2 = cellNumber(t[2]), n4 = cellNumber(t[4]);
    const char op = operationOf(answerAt == 3 ? t[1] : t[3]);
    const auto left = answerAt == 3 ? apply(n0, op, n2) : std::pair<long, long>{n0, 1};
    const auto right = answerAt == 3 ? std::pair<long, long>{n4, 1} : apply(n2, op, n4);
    const int c = compare(left, right);
    if (c == 2)
        throw Fault{QStringLiteral("a division by zero is shown: %1").arg(shown)};
    return {c < 0 ? QStringLiteral("<") : c > 0 ? QStringLiteral(">") : QStringLiteral("=")};
}

} // namespace

ProblemAnswers solveProblem(bool signProblem, const QStringList &cells, int answerAt)
{
    QStringList t;
    for (const QString &cell : cells)
        t << cell.trimmed();
    const QString shown = t.join(QLatin1Char(' '));
    if (t.size() != 5)
        return {{}, QStringLiteral("not five cells: %1").arg(shown)};
    try {
        return {signProblem ? signAnswers(t, answerAt, shown) : numberAnswers(t, answerAt, shown),
                {}};
    } catch (const Fault &fault) {
        return {{}, fault.why};
    }
}

QString solveReading(const QString &reading)
{
    const QStringList cells = reading.split(QLatin1Char(' '));
    const int answerAt = cells.indexOf(QStringLiteral("?"));
    if (cells.size() != 5 || answerAt < 0 || cells.lastIndexOf(QStringLiteral("?")) != answerAt)
        return {};
    const ProblemAnswers solved = solveProblem(answerAt % 2 == 1, cells, answerAt);
    if (!solved.fault.isEmpty() || solved.answers.size() != 1
        || solved.answers[0] == QLatin1String("any"))
        return {};
    return solved.answers[0];
}

QString wrongAnswerFor(const QString &right)
{
    if (right == QLatin1String("="))
        return QStringLiteral("<");
    if (right == QLatin1String("<"))
        return QStringLiteral(">");
    if (right == QLatin1String(">"))
        return QStringLiteral("=");
    return QString::number(right.toInt() + 1);
}
