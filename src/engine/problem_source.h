#pragma once

#include "engine/facts.h"
#include "engine/problem.h"

#include <QList>

#include <functional>
#include <optional>

struct ProgramState;
class Random;

// Where the problems of a drill come from. The normal drill has none: the engine draws each
// pair with the pair generators of the level and the layout code from the objective's range.
// A drill given a source asks it instead, problem by problem, for the operation, the drawn pair
// (as composeProblem takes it) and the layout code, and tells it how the first try went.
struct SourcedProblem {
    Operation operation = Operation::Addition;
    int a = 0;
    int b = 0;
    int layoutCode = 1;
};

class ProblemSource {
public:
    virtual ~ProblemSource() = default;
    // A drill begins (the screen opens, or "Ricomincia").
    virtual void drillStarted() {}
    // The next problem, from the state's operation mode and layout-code range; nothing poses
    // nothing.
    virtual std::optional<SourcedProblem> next(const ProgramState &state) = 0;
    // The first answer given to the problem last posed: right or not.
    virtual void firstTry(bool right) { (void)right; }
};

// The operations of an operation mode (1 +, 2 -, 3 + and -, 4 x, 5 :, 6 x and :, 7 all four).
QList<Operation> operationsOfMode(int operationMode);

// The facts of the mode's operations with their state for a pupil, from the pupil's meetings
// (facts never met are "mai visto").
QList<ReviewPlan::Candidate> reviewCandidates(const QList<FactMeetings> &meetings,
                                              int operationMode, const FluencyTimes &fluency);

// The review drill's problems: the facts a ReviewPlan chooses, each posed with a layout code of
// the objective's range that can pose it (drawn, then the next ones in turn); a fact that no
// code of the range poses gives way to the plan's next one. The candidates are read again at
// every drill begun, so "Ricomincia" takes in the drill just kept.
class ReviewProblems : public ProblemSource {
public:
    using Candidates = std::function<QList<ReviewPlan::Candidate>()>;

    ReviewProblems(Candidates candidates, Random &random);

    void drillStarted() override;
    std::optional<SourcedProblem> next(const ProgramState &state) override;
    void firstTry(bool right) override;

    // Whether the last drill begun has anything to review.
    bool hasWeakFacts() const { return plan_ && !plan_->isEmpty(); }
    // The fact of the problem last posed.
    std::optional<Fact> lastFact() const { return last_; }

private:
    Candidates candidates_;
    Random &random_;
    std::optional<ReviewPlan> plan_;
    std::optional<Fact> last_;
};
