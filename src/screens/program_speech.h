#pragma once

#include "speech/speaker.h"
#include "speech/tts_speaker.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
class HighlightReader;

// The program's voice: gives the context its speaker and reads the highlighted key.
//
// The speech engine (TtsSpeaker, speech-dispatcher) starts only when speech is first wanted:
// at start when the settings have it on, when the settings turn it on, or when someone asks
// whether it is available. A program without speech never wakes the speech daemon, and the
// first window never waits for it. What is said while the engine is starting is said once it
// is ready (the latest phrase only); without an engine, without an Italian voice or after an
// engine error it stays silent and available() is false.
class ProgramSpeech : public QObject, public Speaker {
    Q_OBJECT

public:
    explicit ProgramSpeech(AppContext &context)
        : ProgramSpeech(context, QString::fromLatin1(TtsSpeaker::kEngine), TtsSpeaker::kStartLimitMs)
    {}
    ProgramSpeech(AppContext &context, const QString &engine, int startLimitMs);
    ~ProgramSpeech() override;

    bool available() const override;
    void say(const QString &text) override;
    void stop() override;

    // The engine, once started; none before.
    TtsSpeaker *engine() const { return engine_.get(); }

signals:
    // Once, when the started engine turns out ready or not.
    void engineSettled();

private:
    void start() const;
    void followSettings();
    void onSettled();

    AppContext &ctx_;
    QString engineName_;
    int startLimitMs_;
    std::function<void()> previousAccessChanged_;
    HighlightReader *reader_;
    // Started from available(), which does not change what the program says.
    mutable std::unique_ptr<TtsSpeaker> engine_;
    QString waiting_;
};
