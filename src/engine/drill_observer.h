#pragma once

#include "engine/drill_record.h"
#include "engine/problem.h"

// Told by the exercise engine what happened in a drill, after the exercise screen shows it:
// the record keeper keeps the drill, the narrator says it aloud. Every call does nothing by
// default, so an observer takes only what it needs.
class DrillObserver {
public:
    virtual ~DrillObserver() = default;

    // A drill begins (the screen opened, or "Ricomincia").
    virtual void drillStarted() {}
    virtual void problemPosed(const Problem &problem) { Q_UNUSED(problem) }
    // A wrong answer is followed by the help offer, the last answer by drillClosed and drillEnded.
    virtual void answerJudged(bool right) { Q_UNUSED(right) }
    virtual void helpOffered() {}
    virtual void interventionShown() {}
    // The end panel is on show.
    virtual void drillEnded() {}
    // The drill is handed on, once: at the end panel (finished, with its grade) or when it is
    // left before (unfinished, no grade). A drill in which nothing was posed is not handed on.
    virtual void drillClosed(const DrillRecord &record) { Q_UNUSED(record) }
};
