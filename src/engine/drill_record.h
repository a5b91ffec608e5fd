#pragma once

#include "engine/problem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A drill as the engine saw it, for whoever keeps drills after the screen is gone (the
// teacher's record book). The engine fills it from the same events that write the history
// lines; the report and the certificate keep reading the program-wide state.

struct TypedAnswer {
    QString text;          // as typed, blanks trimmed: digits or "=", "<", ">"
    bool right = false;
};

struct ProblemRecord {
    int position = 0;      // 1 for the first problem of the drill
    QString shown;         // the problem as on screen, "?" for the answer: "? + 12 = 19"
    QString expected;
    QList<TypedAnswer> answers;
    bool helped = false;          // "Sì" to the help offer
    bool intervention = false;    // the program stepped in after the third "No"
    std::optional<int> seconds;   // whole seconds to the right answer or the shown one
};

struct DrillRecord {
    QDateTime started;
    QDateTime ended;
    int operationMode = 0;
    QString objectiveText;
    int levelNumber = 0;
    QString levelText;
    int posed = 0;
    int right = 0;
    int wrong = 0;
    int helps = 0;
    int interventions = 0;
    int totalSeconds = 0;
    std::optional<int> gradeNumber;   // a finished drill's grade; none for one left before
    QString gradeText;
    QString pupilName;                // as the certificate writes it
    bool finished = false;            // reached the end panel
    QList<ProblemRecord> problems;
};

// The problem as the exercise screen shows it, in one line.
QString problemAsShown(const Problem &problem);

// The name of an operation mode 1..7, as the teacher reads it.
QString operationModeName(int mode);
