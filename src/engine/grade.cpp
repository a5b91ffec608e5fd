/*
 * Turns a drill's right answers and posed operations into a grade number, its word and whether it
 * prints; computeGrade chains gradeNumber and gradeTextFor and writes the word into the state.
 */
#include "engine/grade.h"

#include <cmath>
#include <limits>

std::optional<Integer> gradeNumber(Integer rightTotal, Integer exerciseIndex)
{
    // The product is formed in int and then checked against Integer's range, so an overflowing
    // total gives no grade instead of a wrapped one.
    const int product = int(rightTotal) * 10;
    if (product > std::numeric_limits<Integer>::max()
        || product < std::numeric_limits<Integer>::min())
        return std::nullopt;
    if (exerciseIndex == 0)
        return std::nullopt;
    // floor rounds down: 17 right of 20 gives 170 / 20 = 8.5, grade 8, "DISTINTO".
    const double grade = std::floor(double(product) / double(exerciseIndex));
    if (grade > std::numeric_limits<Integer>::max() || grade < std::numeric_limits<Integer>::min())
        return std::nullopt;
    return Integer(grade);
}

QString gradeTextFor(std::optional<Integer> grade)
{
    if (grade) {
        switch (*grade) {
        case 10:
        case 9:
            return QStringLiteral("OTTIMO");
        case 8:
            return QStringLiteral("DISTINTO");
        case 7:
            return QStringLiteral("BUONO");
        case 6:
            return QStringLiteral("SUFFICIENTE");
        case 5:
            return QStringLiteral("SUFFICIENTE (!)");
        default:
            break;
        }
    }
    return QString::fromUtf8(kNotClassified);
}

Grade computeGrade(ProgramState &state)
{
    Grade grade;
    grade.number = gradeNumber(state.rightTotal, state.exerciseIndex);
    grade.text = gradeTextFor(grade.number);
    // Only grades 5..10 get a word other than the not-classified text, so only they print.
    grade.printable = grade.text != QLatin1String(kNotClassified);
    state.gradeText = grade.text;
    return grade;
}
