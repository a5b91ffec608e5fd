/*
 * Turns drill events into phrases and gathers those told in one event-loop turn into a single
 * utterance, spoken once control returns to the loop.
 */
#include "speech/drill_narrator.h"

#include "speech/phrases.h"
#include "speech/speaker.h"

#include <QTimer>

DrillNarrator::DrillNarrator(Speaker *speaker, std::function<bool()> speechOn, QObject *parent)
    : QObject(parent), speaker_(speaker), speechOn_(std::move(speechOn))
{
}

void DrillNarrator::problemPosed(const Problem &problem)
{
    tell(problemPhrase(problem));
}

void DrillNarrator::answerJudged(bool right)
{
    tell(verdictPhrase(right));
}

void DrillNarrator::helpOffered()
{
    tell(helpOfferPhrase());
}

void DrillNarrator::interventionShown()
{
    tell(interventionPhrase());
}

void DrillNarrator::drillEnded()
{
    tell(drillEndPhrase());
}

void DrillNarrator::tell(const QString &phrase)
{
    if (!speaker_ || !speechOn_ || !speechOn_())
        return;
    // Only the first phrase of a batch schedules the flush, so phrases told together are spoken in
    // order, joined by spaces.
    if (gathered_.isEmpty())
        QTimer::singleShot(0, this, &DrillNarrator::sayGathered);
    gathered_ << phrase;
}

void DrillNarrator::sayGathered()
{
    const QString phrase = gathered_.join(QLatin1Char(' '));
    gathered_.clear();
    // Checked again so speech switched off before the flush drops the whole batch.
    if (speechOn_())
        speaker_->say(phrase);
}
