#pragma once

#include "engine/drill_observer.h"

#include <QObject>
#include <QStringList>

#include <functional>

class Speaker;

// Says a drill aloud: each posed problem, the verdict, the help offer, the intervention and the
// end. What one press brings about is said as one phrase once the press is over ("Errato. Ti
// aiuto?"), since each new phrase cuts short the one before. The speaker does the speaking on
// its own time, so a pupil's keys never wait for it.
class DrillNarrator : public QObject, public DrillObserver {
    Q_OBJECT

public:
    // speechOn is asked before anything is said: speech may be turned on or off at any time.
    DrillNarrator(Speaker *speaker, std::function<bool()> speechOn, QObject *parent = nullptr);

    void problemPosed(const Problem &problem) override;
    void answerJudged(bool right) override;
    void helpOffered() override;
    void interventionShown() override;
    void drillEnded() override;

private:
    void tell(const QString &phrase);
    void sayGathered();

    Speaker *speaker_;
    std::function<bool()> speechOn_;
    QStringList gathered_;
};
