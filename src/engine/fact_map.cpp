/*
 * Builds the report's fact maps for each operation in kMapOperations, one cell per fact laid out
 * row by row, either for one pupil or for a whole class, from the meetings recorded for each fact.
 * Pupil maps keep each cell's status and its most recent answers, while class maps count pupils
 * per state and give each cell the state most pupils share. Both use cellIndex and mapIndex to
 * find a fact's cell and skip facts that are off the map or have no meetings. Both then tally
 * their cells per state, and factText and meetingText turn facts and meetings into display text.
 */
#include "engine/fact_map.h"

#include <QHash>

namespace {

// A fact's place in its operation's map, row by row as allFacts() lists them; -1 outside it.
int cellIndex(Operation operation, int a, int b)
{
    const int lo = factTermMin(operation), hi = factTermMax(operation);
    if (a < lo || a > hi || b < lo || b > hi)
        return -1;
    // Row-major: with terms 1..10, fact (3,4) lands at 2*10+3 = 23.
    return (a - lo) * (hi - lo + 1) + (b - lo);
}

int mapIndex(Operation operation)
{
    for (int i = 0; i < int(kMapOperations.size()); ++i)
        if (kMapOperations[i] == operation)
            return i;
    return -1;
}

} // namespace

const FactCell *PupilFactMap::cell(int a, int b) const
{
    const int i = cellIndex(operation, a, b);
    // Also checks against cells.size(), so a map built with fewer cells returns null instead of
    // reading past its end.
    return i >= 0 && i < cells.size() ? &cells[i] : nullptr;
}

const ClassFactCell *ClassFactMap::cell(int a, int b) const
{
    const int i = cellIndex(operation, a, b);
    return i >= 0 && i < cells.size() ? &cells[i] : nullptr;
}

QList<PupilFactMap> pupilFactMaps(const QList<FactMeetings> &facts, const FluencyTimes &fluency)
{
    QList<PupilFactMap> maps;
    for (Operation op : kMapOperations) {
        PupilFactMap map;
        map.operation = op;
        for (const Fact &f : allFacts(op))
            map.cells.append(FactCell{f, {}, {}});
        maps.append(map);
    }
    for (const FactMeetings &f : facts) {
        const int m = mapIndex(f.fact.operation);
        const int i = cellIndex(f.fact.operation, f.fact.a, f.fact.b);
        if (m < 0 || i < 0 || f.meetings.isEmpty())
            continue;
        FactCell &cell = maps[m].cells[i];
        cell.status = factStatus(f.meetings, f.fact.operation, fluency);
        // Walks back from the last meeting and stops at kCellAnswers, so only the final meetings
        // are kept, the last one first.
        for (qsizetype k = f.meetings.size() - 1; k >= 0 && cell.lastAnswers.size() < kCellAnswers; --k)
            cell.lastAnswers.append(f.meetings[k]);
    }
    for (PupilFactMap &map : maps)
        for (const FactCell &cell : std::as_const(map.cells))
            ++map.counts[int(cell.status.state)];
    return maps;
}

FactState classCellState(const StateCounts &pupils)
{
    // Weakest first, so a tie goes to the weaker state.
    FactState best = FactState::NeverSeen;
    int most = 0;
    // NeverSeen takes no part in the vote, and strict > keeps the earlier, weaker state on a tie:
    // Review 3, Slow 3, Sure 2 gives Review. With no pupil in these three states, the cell stays
    // NeverSeen.
    for (FactState s : {FactState::Review, FactState::Slow, FactState::Sure}) {
        if (pupils[int(s)] > most) {
            most = pupils[int(s)];
            best = s;
        }
    }
    return best;
}

QList<ClassFactMap> classFactMaps(const QList<QList<FactMeetings>> &pupils,
                                  const FluencyTimes &fluency)
{
    QList<ClassFactMap> maps;
    for (Operation op : kMapOperations) {
        ClassFactMap map;
        map.operation = op;
        map.pupils = int(pupils.size());
        for (const Fact &f : allFacts(op)) {
            ClassFactCell cell;
            cell.fact = f;
            // Every pupil counts as NeverSeen until one of their met facts moves them to that
            // fact's state.
            cell.pupils[int(FactState::NeverSeen)] = map.pupils;
            map.cells.append(cell);
        }
        maps.append(map);
    }
    for (const QList<FactMeetings> &facts : pupils) {
        for (const FactMeetings &f : facts) {
            const int m = mapIndex(f.fact.operation);
            const int i = cellIndex(f.fact.operation, f.fact.a, f.fact.b);
            if (m < 0 || i < 0 || f.meetings.isEmpty())
                continue;
            ClassFactCell &cell = maps[m].cells[i];
            const FactStatus status = factStatus(f.meetings, f.fact.operation, fluency);
            --cell.pupils[int(FactState::NeverSeen)];
            ++cell.pupils[int(status.state)];
            // A cell's since is the latest since among its pupils.
            if (!cell.since.isValid() || status.since > cell.since)
                cell.since = status.since;
        }
    }
    for (ClassFactMap &map : maps) {
        for (ClassFactCell &cell : map.cells) {
            cell.state = classCellState(cell.pupils);
            ++map.counts[int(cell.state)];
        }
    }
    return maps;
}

QString factText(const Fact &fact)
{
    const QString sign = operationSign(fact.operation);
    switch (fact.operation) {
    case Operation::Addition:
    case Operation::Multiplication:
        return QStringLiteral("%1 %2 %3").arg(fact.a).arg(sign).arg(fact.b);
    case Operation::Subtraction:
        // A subtraction fact keeps its pair as the addends: a=3, b=4 reads 7, the sign, 4.
        return QStringLiteral("%1 %2 %3").arg(fact.a + fact.b).arg(sign).arg(fact.b);
    case Operation::Division:
        // A division fact reads its product first: a=3, b=4 reads 12, the sign, 4.
        return QStringLiteral("%1 %2 %3").arg(fact.a * fact.b).arg(sign).arg(fact.b);
    }
    return {};
}

QString meetingText(const FactMeeting &meeting)
{
    QStringList parts{meeting.when.toString(QStringLiteral("dd/MM/yyyy")),
                      meeting.rightFirstTry ? QStringLiteral("esatta al primo tentativo")
                                            : QStringLiteral("sbagliata al primo tentativo")};
    // Seconds and help are added only when the meeting has them.
    if (meeting.seconds)
        parts << QStringLiteral("%1 s").arg(*meeting.seconds);
    if (meeting.helped)
        parts << QStringLiteral("con aiuto");
    return parts.join(QStringLiteral(", "));
}
