#pragma once

#include <QString>

// Where the program's words go. Screens talk to this, never to a speech engine, so tests can
// listen with a fake and a machine without speech changes nothing else.
class Speaker {
public:
    virtual ~Speaker() = default;
    // False when there is nothing to speak with; say() then does nothing.
    virtual bool available() const = 0;
    // Speaks text, cutting short whatever is being said.
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;
};
