#pragma once

#include <QString>

// Where the program's words go. What speaks (the drill's narrator, the reader of the
// highlighted key) talks to this, never to a speech engine, so tests can listen with a fake and
// a machine without speech changes nothing else.
class Speaker {
public:
    virtual ~Speaker() = default;
    // False when there is nothing to speak with; say() then does nothing.
    virtual bool available() const = 0;
    // Speaks a phrase of the drill (the problem, the verdict...), cutting short whatever is
    // being said.
    virtual void say(const QString &text) = 0;
    // Speaks the caption of the stop the scan has reached. A caption never cuts a phrase short:
    // while a phrase is being said it waits for the phrase's end (only the latest caption waits),
    // and a caption cut short by a phrase is said again after it. It cuts short another caption.
    virtual void sayCaption(const QString &text) = 0;
    virtual void stop() = 0;
    // When the part of the program that speaks is missing or damaged, that in a few words
    // ("manca operazioni-voce.so"), for a notice; empty otherwise.
    virtual QString missingPart() const { return {}; }
};
