#pragma once

#include "engine/drill_observer.h"
#include "support_drill.h"

#include <QList>
#include <QTest>

// Keeps what the engine hands on, as the record book would, and the events as a narrator hears
// them, one word each.
struct CollectingRecorder : DrillObserver {
    void drillStarted() override { ++started; events << QStringLiteral("started"); }
    void problemPosed(const Problem &) override { events << QStringLiteral("posed"); }
    void answerJudged(bool right) override { events << (right ? QStringLiteral("right") : QStringLiteral("wrong")); }
    void helpOffered() override { events << QStringLiteral("help"); }
    void interventionShown() override { events << QStringLiteral("intervention"); }
    void drillEnded() override { events << QStringLiteral("ended"); }
    void drillClosed(const DrillRecord &record) override
    {
        closed.append(record);
        events << QStringLiteral("closed");
    }
    int started = 0;
    QList<DrillRecord> closed;
    QStringList events;
};

inline QString wrongAnswerTo(const QString &expected)
{
    if (expected == QLatin1String("="))
        return QStringLiteral("<");
    if (expected == QLatin1String("<") || expected == QLatin1String(">"))
        return QStringLiteral("=");
    return QString::number(expected.toInt() + 1);
}

// Plays problems 1..count of a drill already started, problem k taking k seconds: by k % 4,
// right at once (0), wrong then "No" then right (1), wrong then "Sì" (2), three refusals and
// the intervention (3). Returns false at the first press that cannot be made.
inline bool playProblems(Drill &d, int count)
{
    for (int k = 1; k <= count; ++k) {
        if (k > 1 && !d.pupil.press(QStringLiteral("Avanti")))
            return false;
        const QString expected = d.state.expectedAnswer;
        const QString wrong = wrongAnswerTo(expected);
        d.clock.advance(k);
        bool ok = true;
        switch (k % 4) {
        case 0: ok = d.pupil.answer(expected); break;
        case 1:
            ok = d.pupil.answer(wrong) && d.pupil.press(QStringLiteral("No"))
                 && d.pupil.answer(expected);
            break;
        case 2: ok = d.pupil.answer(wrong) && d.pupil.press(QStringLiteral("Sì")); break;
        case 3:
            for (int i = 0; i < 3 && ok; ++i)
                ok = d.pupil.answer(wrong) && d.pupil.press(QStringLiteral("No"));
            ok = ok && d.pupil.press(QStringLiteral("OK"));
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}
