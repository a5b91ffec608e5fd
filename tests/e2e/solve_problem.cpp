// solve_problem CELL CELL CELL CELL CELL: the answer to the problem the exercise screen shows,
// for the end-to-end scenarios (tests/e2e/lib.sh, e2e_problem_answer). The cells are the
// problem frame's five labels read left to right, the answer cell given as "?": "12 : 4 = ?",
// "15 - 9 ? 7". Prints the answer as typed ("3", "<") and ends with 0; with no single answer it
// says why on stderr and ends with 1. The working out is the tests' own (support/problem_solver).
#include "support/problem_solver.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList cells;
    for (int i = 1; i < argc; ++i)
        cells << QString::fromUtf8(argv[i]);
    const int answerAt = cells.indexOf(QStringLiteral("?"));
    if (cells.size() != 5 || answerAt < 0) {
        std::fputs("usage: solve_problem CELL CELL CELL CELL CELL, the answer cell as \"?\"\n",
                   stderr);
        return 2;
    }
    const ProblemAnswers solved = solveProblem(answerAt % 2 == 1, cells, answerAt);
    if (!solved.fault.isEmpty() || solved.answers.size() != 1
        || solved.answers[0] == QLatin1String("any")) {
        std::fprintf(stderr, "no single answer to \"%s\": %s\n",
                     qPrintable(cells.join(QLatin1Char(' '))),
                     qPrintable(solved.fault.isEmpty() ? QStringLiteral("answers [%1]")
                                                             .arg(solved.answers.join(QLatin1Char(',')))
                                                       : solved.fault));
        return 1;
    }
    std::printf("%s\n", qPrintable(solved.answers[0]));
    return 0;
}
