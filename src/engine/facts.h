#pragma once

#include "engine/problem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Random;

// The basic number facts a pupil learns by heart, and how well each one is known.
//
// A fact is one cell of the addition table (a + b, a and b in 0..10) or of the times table
// (a x b, a and b in 1..10), for one operation. A subtraction or a division sits in the cell of
// the addition or multiplication it undoes: 12 - 5 = 7 is the subtraction fact (7, 5) and
// 56 : 8 = 7 the division fact (7, 8), so a is the result and b the number taken away or
// divided by. Problems with larger numbers belong to no fact.

struct Fact {
    Operation operation = Operation::Addition;
    int a = 0;
    int b = 0;

    friend bool operator==(const Fact &, const Fact &) = default;
};

// The smallest and largest term of an operation's table: 0..10 for + and -, 1..10 for x and :.
int factTermMin(Operation operation);
int factTermMax(Operation operation);

// The fact under a problem as the exercise screen shows it ("? + 12 = 19", "7 x 8 ? 54",
// "56 ? 8 x 7") with its expected answer (the hidden number, or the sign): the operation and
// the two numbers it is done on. Nothing when the numbers are outside the tables or the text
// holds no operation.
std::optional<Fact> factOf(const QString &shown, const QString &expected);
std::optional<Fact> factOf(const Problem &problem);

// The drawn pair that, composed with this layout code, poses the fact: composeProblem's sign
// layouts move one number by one, so for them the pair is moved back. Nothing when no pair
// poses the fact with that code (a shown number would fall below zero, or a layout code
// outside 1..12).
struct DrawnPair {
    int a = 0;
    int b = 0;
};
std::optional<DrawnPair> pairForFact(const Fact &fact, int layoutCode);

// One meeting of a pupil with a fact: one problem of a drill in which it was answered.
struct FactMeeting {
    QDateTime when;
    bool rightFirstTry = false;
    std::optional<int> seconds;   // whole seconds to the right answer, as the drill times it
    bool helped = false;          // the answer was shown ("Sì" to the help, or the intervention)
};

// A pupil's meetings with one fact, as the record book keeps them.
struct FactMeetings {
    Fact fact;
    QList<FactMeeting> meetings;   // oldest first
};

enum class FactState { NeverSeen, Sure, Slow, Review };

// "mai visto", "sicuro", "lento", "da ripassare".
QString factStateName(FactState state);
// The letter in a map's cell, so that it reads without colour: "-", "S", "L", "R".
QString factStateLetter(FactState state);

// A fact is answered fluently when the right answer came at the first try in less than this
// many seconds. The teacher sets one time for + and -, one for x and :.
struct FluencyTimes {
    int additionSubtraction = 3;
    int multiplicationDivision = 4;

    int secondsFor(Operation operation) const;
    friend bool operator==(const FluencyTimes &, const FluencyTimes &) = default;
};

// How many of the latest meetings decide a fact's state.
inline constexpr int kFactWindow = 3;

// The state from the meetings, oldest first; only the last kFactWindow count:
// any wrong first try -> Review; otherwise any slow, untimed or helped answer -> Slow;
// otherwise Sure. No meetings -> NeverSeen.
FactState factState(const QList<FactMeeting> &meetings, Operation operation,
                    const FluencyTimes &fluency);

// A fact's state with the facts a map shows beside it.
struct FactStatus {
    FactState state = FactState::NeverSeen;
    int meetings = 0;
    QDateTime lastMeeting;
    QDateTime since;              // the meeting from which the fact has been in this state
};

FactStatus factStatus(const QList<FactMeeting> &meetings, Operation operation,
                      const FluencyTimes &fluency);

// Every fact of an operation's table, row by row (a, then b).
QList<Fact> allFacts(Operation operation);

// The choice of problems for a review drill, one at a time, so that a fact answered wrongly
// comes back a few problems later.
//
// The facts to review are those "da ripassare" and "lento", the ones longest in that state
// first ("da ripassare" before "lento" on the same date). Every fifth problem that follows one
// to review is a fact the pupil is sure of, drawn at random, so the drill is not all struggle.
// A fact is never posed twice in a row. When the facts to review run out before the drill ends
// they are taken again from the start, and when nothing else can follow the last problem any
// other fact of the table is drawn.
class ReviewPlan {
public:
    struct Candidate {
        Fact fact;
        FactStatus status;
    };

    // Problems after a wrong answer until the same fact is asked again.
    static constexpr int kRetryAfter = 3;
    // Every this many problems one is a fact the pupil is sure of.
    static constexpr int kSureEvery = 5;

    ReviewPlan(const QList<Candidate> &facts, Random &random);

    // Nothing to review: no fact "da ripassare" or "lento".
    bool isEmpty() const { return weak_.isEmpty(); }
    int weakCount() const { return int(weak_.size()); }

    // The next fact to pose, or nothing when the plan is empty.
    std::optional<Fact> next();
    // The first try at the fact last given by next().
    void answered(const Fact &fact, bool rightFirstTry);

private:
    std::optional<Fact> drawDifferent(const QList<Fact> &from);

    Random &random_;
    QList<Fact> weak_;
    QList<Fact> sure_;
    QList<Fact> others_;
    int nextWeak_ = 0;
    int posed_ = 0;
    std::optional<Fact> last_;
    bool lastWasWeak_ = false;
    struct Retry {
        Fact fact;
        int due;                  // the problem number at which it comes back
    };
    QList<Retry> retries_;
};
