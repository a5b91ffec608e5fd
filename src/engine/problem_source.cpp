/*
 * Supplies the problems of the review drill. reviewCandidates pairs every fact of the mode's
 * operations with its status, worked out from the pupil's meetings. ReviewProblems builds a
 * ReviewPlan from fresh candidates at each drill start, and builds it on the first next() if no
 * drill was started. It then poses each fact the plan picks with a layout code from the state's
 * range that can pose it. firstTry reports back only for the fact last posed.
 */
#include "engine/problem_source.h"

#include "core/program_state.h"
#include "core/random.h"

#include <map>
#include <tuple>

namespace {

// Facts the plan gives that no layout code of the range can pose are passed over; so many in
// a row means the range poses none of them.
constexpr int kFactsTriedPerProblem = 12;

} // namespace

QList<Operation> operationsOfMode(int operationMode)
{
    switch (operationMode) {
    case 1: return {Operation::Addition};
    case 2: return {Operation::Subtraction};
    case 3: return {Operation::Addition, Operation::Subtraction};
    case 4: return {Operation::Multiplication};
    case 5: return {Operation::Division};
    case 6: return {Operation::Multiplication, Operation::Division};
    case 7:
        return {Operation::Addition, Operation::Subtraction, Operation::Multiplication,
                Operation::Division};
    default: return {};
    }
}

QList<ReviewPlan::Candidate> reviewCandidates(const QList<FactMeetings> &meetings,
                                              int operationMode, const FluencyTimes &fluency)
{
    // Keyed by operation and both operands. A later FactMeetings for the same fact replaces the
    // earlier pointer, and the pointers refer into `meetings`.
    std::map<std::tuple<int, int, int>, const QList<FactMeeting> *> met;
    for (const FactMeetings &m : meetings)
        met[{int(m.fact.operation), m.fact.a, m.fact.b}] = &m.meetings;
    QList<ReviewPlan::Candidate> candidates;
    for (Operation operation : operationsOfMode(operationMode)) {
        for (const Fact &fact : allFacts(operation)) {
            const auto it = met.find({int(operation), fact.a, fact.b});
            ReviewPlan::Candidate c;
            c.fact = fact;
            // A fact never met keeps the Candidate's default status.
            if (it != met.end())
                c.status = factStatus(*it->second, operation, fluency);
            candidates.append(c);
        }
    }
    return candidates;
}

ReviewProblems::ReviewProblems(Candidates candidates, Random &random)
    : candidates_(std::move(candidates)), random_(random)
{
}

void ReviewProblems::drillStarted()
{
    plan_.reset();
    last_.reset();
    plan_.emplace(candidates_ ? candidates_() : QList<ReviewPlan::Candidate>{}, random_);
}

std::optional<SourcedProblem> ReviewProblems::next(const ProgramState &state)
{
    if (!plan_)
        drillStarted();
    const int lo = state.layoutCodeMin, hi = state.layoutCodeMax;
    // An empty range, or one below 1, poses nothing.
    if (lo < 1 || hi < lo)
        return std::nullopt;
    for (int tried = 0; tried < kFactsTriedPerProblem; ++tried) {
        const std::optional<Fact> fact = plan_->next();
        if (!fact)
            return std::nullopt;
        const int drawn = random_.drawBetween(lo, hi);
        const int span = hi - lo + 1;
        for (int k = 0; k < span; ++k) {
            // Starts at the drawn code and wraps round the range, so each code is tried once. With
            // lo 3, hi 6 and drawn 5, the codes tried are 5, 6, 3 and 4.
            const int code = lo + (drawn - lo + k) % span;
            if (const auto pair = pairForFact(*fact, code)) {
                // Kept so that firstTry tells the plan which fact the answer was for.
                last_ = fact;
                return SourcedProblem{fact->operation, pair->a, pair->b, code};
            }
        }
    }
    return std::nullopt;
}

void ReviewProblems::firstTry(bool right)
{
    if (plan_ && last_)
        plan_->answered(*last_, right);
}
