#pragma once

#include "speech/voice.h"

#include <QStringList>

// A speech engine that says what it is given and finishes only when the test says so: the end
// of a phrase comes when the test calls finish(), as a real engine tells it once the last word
// has been heard. Starting can be held too (settled later with settle()).
class FakeVoice : public Voice {
public:
    bool isSettled = true;
    bool hasVoice = true;
    QStringList said;
    int stops = 0;

    bool available() const override { return isSettled && hasVoice; }
    bool settled() const override { return isSettled; }
    QString problem() const override
    {
        return isSettled && !hasVoice ? QStringLiteral("nessuna voce italiana") : QString();
    }
    void say(const QString &text) override
    {
        if (available())
            said << text;
    }
    void stop() override { ++stops; }

    // The last text given has been said to its end.
    void finish() { emit finished(); }
    void settle()
    {
        isSettled = true;
        emit settledChanged();
    }
};
