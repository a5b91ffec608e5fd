#pragma once

#include "speech/voice.h"

#include <QObject>

class QThread;
class QTimer;
class TtsWorker;

// Speaks Italian through Qt's speech engines (speech-dispatcher with an espeak-ng voice).
// Without that engine, without an Italian voice, after an engine error, or when the engine does
// not answer in time it is not available and stays silent.
//
// The Italian voice is chosen before the engine is judged: an engine that starts in its error
// state because the system's language has no voice (LANG=C) speaks once given the Italian one.
//
// Opening speech-dispatcher waits for its daemon, which may never answer: the engine lives on a
// thread of its own, so the interface never waits for it. Until the engine is ready, nothing is
// spoken. finished() follows the engine's own state (speaking, then ready again) for the last
// text given; a text cut short by a newer one does not count.
class TtsSpeaker : public Voice {
    Q_OBJECT

public:
    explicit TtsSpeaker(QObject *parent = nullptr)
        : TtsSpeaker(QString::fromLatin1(kEngine), kStartLimitMs, parent) {}
    TtsSpeaker(const QString &engine, int startLimitMs, QObject *parent);
    ~TtsSpeaker() override;

    bool available() const override { return ready_ && problem_.isEmpty(); }
    bool settled() const override { return ready_ || !problem_.isEmpty(); }
    QString problem() const override { return problem_; }
    void say(const QString &text) override;
    void stop() override;

    // The thread the engine lives on (it may outlive the speaker while a daemon keeps it waiting).
    QThread *engineThread() const { return thread_; }

private:
    void onReady(bool ok, const QString &problem);
    void onSaid(quint64 id);
    void giveUp(const QString &why);

    QThread *thread_ = nullptr;
    TtsWorker *worker_ = nullptr;
    QTimer *limit_ = nullptr;
    bool ready_ = false;
    QString problem_;
    // Each text handed to the engine is numbered: only the end of the last one is told.
    quint64 lastSaid_ = 0;
};
