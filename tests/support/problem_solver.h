#pragma once

#include <QString>
#include <QStringList>

// Working out the answer to the problem the exercise screen shows, from what it shows alone, as
// a pupil would. One solver for every test that has to answer: the widget tests (read off the
// screen's labels), the engine's tests and fuzz target (read off the screen model) and the
// end-to-end scenarios (read off the geometry table, through tests/e2e/solve_problem.cpp).

struct ProblemAnswers {
    // Every answer that makes the problem true, as typed: "12", "<". "any" when every number
    // does (a product with a factor 0 shown, the other factor asked).
    QStringList answers;
    // Why the problem cannot be answered as shown (a cell that is no number, no operation
    // sign, a division by zero, the answer cell out of its place); empty when it can.
    QString fault;
};

// The problem from its five cells left to right and the place of the answer cell among them
// (what that cell shows is not read). A number problem is "a op b = c" or "c = a op b" with the
// answer cell on a number (0, 2 or 4); a sign problem is "a op b ? c" or "a ? b op c" with the
// answer cell on a sign (1 or 3). Numbers are whole, 0 to 999, as the keypad types them; a
// division counts only when it comes out whole.
ProblemAnswers solveProblem(bool signProblem, const QStringList &cells, int answerAt);

// The same from a reading, the five cells joined by spaces with "?" in the answer cell:
// "12 : 4 = ?", "? = 3 x 5", "15 - 9 ? 7". The one answer, or "" when the reading is no
// problem or has no single answer.
QString solveReading(const QString &reading);

// An answer that is surely wrong: the next number, or another sign.
QString wrongAnswerFor(const QString &right);
