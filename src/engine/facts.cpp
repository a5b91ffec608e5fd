#include "engine/facts.h"

#include "engine/drill_record.h"

#include "core/random.h"

#include <QStringList>

#include <algorithm>

namespace {

std::optional<Operation> operationOfSign(const QString &sign)
{
    if (sign == QLatin1String("+"))
        return Operation::Addition;
    if (sign == QLatin1String("-") || sign == QString(QChar(0x2212)))
        return Operation::Subtraction;
    if (sign == QLatin1String("x") || sign == QString(QChar(0x00D7)))
        return Operation::Multiplication;
    if (sign == QLatin1String(":"))
        return Operation::Division;
    return std::nullopt;
}

bool inTable(Operation operation, int term)
{
    return term >= factTermMin(operation) && term <= factTermMax(operation);
}

// The fact of "x op y": the cell of the addition or multiplication that it is or undoes.
std::optional<Fact> factOfTerms(Operation operation, int x, int y)
{
    Fact fact{operation, x, y};
    switch (operation) {
    case Operation::Addition:
    case Operation::Multiplication:
        break;
    case Operation::Subtraction:
        fact.a = x - y;
        break;
    case Operation::Division:
        if (y == 0 || x % y != 0)
            return std::nullopt;
        fact.a = x / y;
        break;
    }
    if (!inTable(operation, fact.a) || !inTable(operation, fact.b))
        return std::nullopt;
    return fact;
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Sure and slow facts leave the review order by the date they entered their state; on the
// same date the facts to review go first.
int reviewRank(FactState state)
{
    return state == FactState::Review ? 0 : 1;
}

// A sign layout moves a number down by one: below zero it is no problem for a pupil.
bool showsNegative(const Problem &problem)
{
    for (const QString *text : {&problem.number1Text, &problem.number2Text, &problem.leftText,
                                &problem.middleText, &problem.rightText, &problem.expectedAnswer}) {
        if (text->trimmed().startsWith(QLatin1Char('-')))
            return true;
    }
    return false;
}

} // namespace

int factTermMin(Operation operation)
{
    return operation == Operation::Addition || operation == Operation::Subtraction ? 0 : 1;
}

int factTermMax(Operation)
{
    return 10;
}

std::optional<Fact> factOf(const QString &shown, const QString &expected)
{
    QStringList tokens = shown.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto hidden = wholeNumber(expected.trimmed());
    for (int i = 1; i + 1 < tokens.size(); ++i) {
        const auto operation = operationOfSign(tokens[i]);
        if (!operation)
            continue;
        auto term = [&](const QString &token) -> std::optional<int> {
            if (token == QLatin1String("?"))
                return hidden;
            return wholeNumber(token);
        };
        const auto x = term(tokens[i - 1]);
        const auto y = term(tokens[i + 1]);
        if (!x || !y)
            return std::nullopt;
        return factOfTerms(*operation, *x, *y);
    }
    return std::nullopt;
}

std::optional<Fact> factOf(const Problem &problem)
{
    // Read from the text the screen shows, so a problem and its stored line give one fact.
    return factOf(problemAsShown(problem), problem.expectedAnswer);
}

std::optional<DrawnPair> pairForFact(const Fact &fact, int layoutCode)
{
    if (layoutCode < 1 || layoutCode > 12)
        return std::nullopt;
    const int a = fact.a, b = fact.b;
    // Each layout either shows the pair as drawn, swaps its terms or moves one term by one;
    // these are all the pairs that can come back to the fact, and composing tells which does.
    QList<DrawnPair> candidates;
    switch (fact.operation) {
    case Operation::Addition:
    case Operation::Multiplication:
    case Operation::Division:
        candidates = {{a, b}, {b, a}, {a + 1, b}};
        break;
    case Operation::Subtraction:
        candidates = {{a + b, b}, {a + b, a}, {a + b, a + 1}, {a + b, a - 1}};
        break;
    }
    for (const DrawnPair &pair : candidates) {
        if (pair.a < 0 || pair.b < 0)
            continue;
        const auto problem = composeProblem(fact.operation, layoutCode, pair.a, pair.b);
        if (problem && factOf(*problem) == fact && !showsNegative(*problem))
            return pair;
    }
    return std::nullopt;
}

QString factStateName(FactState state)
{
    switch (state) {
    case FactState::NeverSeen: return QStringLiteral("mai visto");
    case FactState::Sure: return QStringLiteral("sicuro");
    case FactState::Slow: return QStringLiteral("lento");
    case FactState::Review: return QStringLiteral("da ripassare");
    }
    return {};
}

QString factStateLetter(FactState state)
{
    switch (state) {
    case FactState::NeverSeen: return QStringLiteral("-");
    case FactState::Sure: return QStringLiteral("S");
    case FactState::Slow: return QStringLiteral("L");
    case FactState::Review: return QStringLiteral("R");
    }
    return {};
}

int FluencyTimes::secondsFor(Operation operation) const
{
    return operation == Operation::Addition || operation == Operation::Subtraction
               ? additionSubtraction
               : multiplicationDivision;
}

FactState factState(const QList<FactMeeting> &meetings, Operation operation,
                    const FluencyTimes &fluency)
{
    if (meetings.isEmpty())
        return FactState::NeverSeen;
    const int limit = fluency.secondsFor(operation);
    bool slow = false;
    for (qsizetype i = std::max<qsizetype>(0, meetings.size() - kFactWindow); i < meetings.size();
         ++i) {
        const FactMeeting &m = meetings[i];
        if (!m.rightFirstTry)
            return FactState::Review;
        // Whole seconds are cut down, so "less than the limit" is seconds < limit. Help only
        // follows a wrong try, so a helped meeting is already one to review; kept here for a
        // book that says otherwise.
        if (m.helped || !m.seconds || *m.seconds >= limit)
            slow = true;
    }
    return slow ? FactState::Slow : FactState::Sure;
}

FactStatus factStatus(const QList<FactMeeting> &meetings, Operation operation,
                      const FluencyTimes &fluency)
{
    FactStatus status;
    status.meetings = int(meetings.size());
    QList<FactMeeting> seen;
    for (const FactMeeting &m : meetings) {
        seen.append(m);
        const FactState state = factState(seen, operation, fluency);
        if (state != status.state || !status.since.isValid())
            status.since = m.when;
        status.state = state;
        status.lastMeeting = m.when;
    }
    return status;
}

QList<Fact> allFacts(Operation operation)
{
    QList<Fact> facts;
    for (int a = factTermMin(operation); a <= factTermMax(operation); ++a)
        for (int b = factTermMin(operation); b <= factTermMax(operation); ++b)
            facts.append(Fact{operation, a, b});
    return facts;
}

ReviewPlan::ReviewPlan(const QList<Candidate> &facts, Random &random) : random_(random)
{
    QList<Candidate> weak;
    for (const Candidate &c : facts) {
        switch (c.status.state) {
        case FactState::Review:
        case FactState::Slow: weak.append(c); break;
        case FactState::Sure: sure_.append(c.fact); break;
        case FactState::NeverSeen: others_.append(c.fact); break;
        }
    }
    std::stable_sort(weak.begin(), weak.end(), [](const Candidate &l, const Candidate &r) {
        if (l.status.since.date() != r.status.since.date())
            return l.status.since < r.status.since;
        if (reviewRank(l.status.state) != reviewRank(r.status.state))
            return reviewRank(l.status.state) < reviewRank(r.status.state);
        return l.status.since < r.status.since;
    });
    for (const Candidate &c : weak)
        weak_.append(c.fact);
}

std::optional<Fact> ReviewPlan::drawDifferent(const QList<Fact> &from)
{
    QList<Fact> choices;
    for (const Fact &f : from)
        if (f != last_)
            choices.append(f);
    if (choices.isEmpty())
        return std::nullopt;
    return choices[random_.drawBetween(0, int(choices.size()) - 1)];
}

std::optional<Fact> ReviewPlan::next()
{
    if (weak_.isEmpty())
        return std::nullopt;
    ++posed_;
    std::optional<Fact> chosen;

    for (qsizetype i = 0; i < retries_.size() && !chosen; ++i) {
        if (retries_[i].due <= posed_ && retries_[i].fact != last_) {
            chosen = retries_[i].fact;
            retries_.removeAt(i);
        }
    }
    // The sure fact stands between two facts to review, never between two fillers.
    if (!chosen && posed_ % kSureEvery == 0 && lastWasWeak_)
        chosen = drawDifferent(sure_);
    for (qsizetype tried = 0; !chosen && tried < weak_.size(); ++tried) {
        const Fact &candidate = weak_[nextWeak_];
        nextWeak_ = (nextWeak_ + 1) % int(weak_.size());
        if (candidate != last_)
            chosen = candidate;
    }
    if (!chosen)
        chosen = drawDifferent(sure_ + others_);
    if (!chosen) {
        // A table of one fact: nothing else exists to put between two of its problems.
        chosen = weak_.first();
    }
    last_ = chosen;
    lastWasWeak_ = weak_.contains(*chosen);
    return chosen;
}

void ReviewPlan::answered(const Fact &fact, bool rightFirstTry)
{
    if (!rightFirstTry)
        retries_.append(Retry{fact, posed_ + kRetryAfter + 1});
}
