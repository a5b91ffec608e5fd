#pragma once

#include "engine/facts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// The fluency map: every fact of the four tables with its state, for one pupil or for the
// class, as the record screen shows it and the map page prints it.

// How many of a fact's latest meetings a cell lists when it is chosen.
inline constexpr int kCellAnswers = 5;

// The four operations in the order their maps are shown and printed.
inline constexpr std::array<Operation, 4> kMapOperations = {
    Operation::Addition, Operation::Subtraction, Operation::Multiplication, Operation::Division};

// The number of facts in each state, by FactState.
using StateCounts = std::array<int, 4>;

// One cell of a pupil's map.
struct FactCell {
    Fact fact;
    FactStatus status;                 // status.since: when the cell last changed state
    QList<FactMeeting> lastAnswers;    // the latest kCellAnswers meetings, newest first
};

// One operation's map of a pupil: every fact of the table, row by row (allFacts order).
struct PupilFactMap {
    Operation operation = Operation::Addition;
    QList<FactCell> cells;
    StateCounts counts{};

    // The cell of (a, b); nullptr outside the table.
    const FactCell *cell(int a, int b) const;
};

// The four maps (+, -, x, :) of a pupil from their meetings with each fact (in any order;
// facts outside the tables are left out).
QList<PupilFactMap> pupilFactMaps(const QList<FactMeetings> &facts, const FluencyTimes &fluency);

// One cell of the class's map: how many pupils have the fact in each state.
struct ClassFactCell {
    Fact fact;
    StateCounts pupils{};              // by FactState; pupils who never met it are NeverSeen
    FactState state = FactState::NeverSeen;   // the class's state, see classCellState()
    QDateTime since;                   // the latest change of any pupil's state on this fact

    int sure() const { return pupils[int(FactState::Sure)]; }
};

// The state a class cell is coloured with: of the pupils who met the fact, the state most of
// them are in ("da ripassare" before "lento" before "sicuro" on a tie); "mai visto" when nobody
// met it.
FactState classCellState(const StateCounts &pupils);

struct ClassFactMap {
    Operation operation = Operation::Addition;
    int pupils = 0;
    QList<ClassFactCell> cells;
    StateCounts counts{};              // facts by the class's state

    const ClassFactCell *cell(int a, int b) const;
};

// The class's four maps from each pupil's meetings.
QList<ClassFactMap> classFactMaps(const QList<QList<FactMeetings>> &pupils,
                                  const FluencyTimes &fluency);

// "7 x 8", "56 : 8", "12 - 5": the fact as its operation poses it (the cell's a and b for + and
// x; for - and : the problem it undoes, a + b - b and a x b : b).
QString factText(const Fact &fact);

// One answer as a cell lists it: "12/03/2026, esatta al primo tentativo, 2 s", "..., sbagliata
// al primo tentativo, con aiuto".
QString meetingText(const FactMeeting &meeting);
