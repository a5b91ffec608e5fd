#pragma once

#include <QObject>
#include <QString>

// A speech engine as the program's speaker drives it: it says one text at a time, a new text
// cutting short the one before, and tells when the last text it was given has been said to its
// end. Starting may take time (a daemon to wake): until it has settled it is not available.
class Voice : public QObject {
    Q_OBJECT

public:
    // The program's engine: speech-dispatcher, with an espeak-ng voice.
    static constexpr const char *kEngine = "speechd";
    // Starting the daemon and its voice module takes several seconds on a busy machine.
    static constexpr int kStartLimitMs = 15000;

    using QObject::QObject;

    // Ready to speak: settled, with no problem.
    virtual bool available() const = 0;
    // Whether the engine has answered (or been given up); problem() then tells why speech is
    // not available, empty when it is.
    virtual bool settled() const = 0;
    virtual QString problem() const = 0;
    // Says text, cutting short whatever is being said.
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;

signals:
    // Once, when the engine turns out ready or not.
    void settledChanged();
    // The text given last to say() has been said to its end (or the engine failed on it). Not
    // sent for a text cut short by another, nor after stop().
    void finished();
};
