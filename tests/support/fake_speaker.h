#pragma once

#include "speech/speaker.h"

#include <QStringList>

// Listens instead of speaking: what the program said, phrases and captions alike, in order.
// Unavailable on request, like a machine without a speech engine.
class FakeSpeaker : public Speaker {
public:
    bool isAvailable = true;
    QStringList said;
    int stops = 0;

    bool available() const override { return isAvailable; }
    void say(const QString &text) override
    {
        if (isAvailable)
            said << text;
    }
    void sayCaption(const QString &text) override { say(text); }
    void stop() override { ++stops; }
};
