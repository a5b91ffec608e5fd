#pragma once

#include "speech/speaker.h"
#include "screens/program_parts.h"
#include "speech/voice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct AppContext;
class HighlightReader;

// The program's voice: gives the context its speaker and reads the highlighted key.
//
// The speech engine (TtsSpeaker, speech-dispatcher, in the voice part of the program: see
// program_parts.h) is loaded and started only when speech is first wanted:
// at start when the settings have it on, when the settings turn it on, or when someone asks
// whether it is available. A program without speech never wakes the speech daemon, and the
// first window never waits for it. What is said while the engine is starting is said once it
// is ready (the latest phrase, then the latest caption); without an engine, without an Italian
// voice or after an engine error it stays silent and available() is false.
//
// The drill's phrases are heard whole: a caption of the scan that comes while a phrase is being
// said waits until the engine tells that the phrase is over (Voice::finished), and a caption
// that a phrase cut short is said again after it. Only the latest caption waits.
class ProgramSpeech : public QObject, public Speaker {
    Q_OBJECT

public:
    using VoiceMaker = std::function<std::unique_ptr<Voice>()>;

    explicit ProgramSpeech(AppContext &context)
        : ProgramSpeech(context, QString::fromLatin1(Voice::kEngine), Voice::kStartLimitMs)
    {}
    // The engine of that name, from the voice part found in the first of `partFolders` that
    // holds it.
    ProgramSpeech(AppContext &context, const QString &engine, int startLimitMs,
                  const QStringList &partFolders = programPartFolders());
    // With a voice of one's own (the tests' fake), made when speech is first wanted.
    ProgramSpeech(AppContext &context, VoiceMaker makeVoice);
    ~ProgramSpeech() override;

    bool available() const override;
    void say(const QString &text) override;
    void sayCaption(const QString &text) override;
    void stop() override;
    QString missingPart() const override { return missingPart_; }

    // What reads the highlighted key aloud.
    HighlightReader *highlightReader() const { return reader_; }

    // The engine, once started; none before.
    Voice *engine() const { return engine_.get(); }

signals:
    // Once, when the started engine turns out ready or not.
    void engineSettled();

private:
    void start() const;
    void followSettings();
    void onSettled();
    void onFinished();
    void speakCaption(const QString &text);

    AppContext &ctx_;
    VoiceMaker makeVoice_;
    HighlightReader *reader_;
    // Started from available(), which does not change what the program says.
    mutable std::unique_ptr<Voice> engine_;
    QString waiting_;            // the phrase to say once the engine is ready
    bool phraseSounding_ = false;   // a phrase handed over (or waiting for the engine), not over
    QString captionSounding_;    // the caption being said, until it is over
    QString captionWaiting_;     // the caption to say once the phrase is over
    mutable QString missingPart_;   // why the voice part could not be loaded, in a few words
};
