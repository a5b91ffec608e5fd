#pragma once

#include "speech/speaker.h"

#include <QObject>
#include <QPointer>

class QThread;
class QTimer;
class TtsWorker;

// Speaks Italian through Qt's speech engines (speech-dispatcher with an espeak-ng voice).
// Without that engine, without an Italian voice, after an engine error, or when the engine does
// not answer in time it is not available and stays silent.
//
// Opening speech-dispatcher waits for its daemon, which may never answer: the engine lives on a
// thread of its own, so the interface never waits for it. Until the engine is ready, nothing is
// spoken.
class TtsSpeaker : public QObject, public Speaker {
    Q_OBJECT

public:
    static constexpr const char *kEngine = "speechd";
    // Starting the daemon and its voice module takes several seconds on a busy machine.
    static constexpr int kStartLimitMs = 15000;

    explicit TtsSpeaker(QObject *parent = nullptr)
        : TtsSpeaker(QString::fromLatin1(kEngine), kStartLimitMs, parent) {}
    TtsSpeaker(const QString &engine, int startLimitMs, QObject *parent);
    ~TtsSpeaker() override;

    bool available() const override { return ready_ && problem_.isEmpty(); }
    void say(const QString &text) override;
    void stop() override;

    // Whether the engine has answered (or been given up); problem() then tells why speech is
    // not available, empty when it is.
    bool settled() const { return ready_ || !problem_.isEmpty(); }
    QString problem() const { return problem_; }
    // The thread the engine lives on (it may outlive the speaker while a daemon keeps it waiting).
    QThread *engineThread() const { return thread_; }

signals:
    // Once, when the engine turns out ready or not.
    void settledChanged();

private:
    void onReady(bool ok, const QString &problem);
    void giveUp(const QString &why);

    QThread *thread_ = nullptr;
    TtsWorker *worker_ = nullptr;
    QTimer *limit_ = nullptr;
    bool ready_ = false;
    QString problem_;
};
