/*
 * Runs a Qt speech engine on a thread of its own and reports to the interface thread whether it
 * could start. The constructor moves a TtsWorker to that thread, and the thread's start opens the
 * engine and picks an Italian voice. The worker's ready and failed signals cross back to onReady
 * and giveUp, while a single-shot timer gives up if no answer comes in time. say and stop are
 * posted to the worker only while the speaker is available.
 */
#include "speech/tts_speaker.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>

// Owns the engine on the speech thread; everything here runs there.
class TtsWorker : public QObject {
    Q_OBJECT

public:
    explicit TtsWorker(const QString &engine) : engine_(engine) {}

    // Runs once, when the thread starts. On each path it emits ready once: false when the engine
    // is not offered, starts in error or has no Italian voice; true with the first Italian voice
    // found.
    void open()
    {
        // Asking for an engine Qt has no plugin for would give another one.
        if (!QTextToSpeech::availableEngines().contains(engine_)) {
            emit ready(false, QStringLiteral("nessun motore di sintesi \"%1\"").arg(engine_));
            return;
        }
        tts_ = new QTextToSpeech(engine_, this);
        if (tts_->state() == QTextToSpeech::Error) {
            emit ready(false, QStringLiteral("motore di sintesi in errore: %1").arg(tts_->errorString()));
            return;
        }
        // The voices listed depend on the locale just set, so the locale is set before the voices
        // are asked for.
        for (const QLocale &locale : tts_->availableLocales()) {
            if (locale.language() != QLocale::Italian)
                continue;
            tts_->setLocale(locale);
            for (const QVoice &voice : tts_->availableVoices()) {
                if (voice.locale().language() == QLocale::Italian) {
                    tts_->setVoice(voice);
                    // Connected only on success, so only errors after a good start reach giveUp
                    // through failed.
                    connect(tts_, &QTextToSpeech::errorOccurred, this,
                            [this](QTextToSpeech::ErrorReason, const QString &why) {
                                emit failed(why.isEmpty() ? QStringLiteral("errore del motore di sintesi") : why);
                            });
                    emit ready(true, {});
                    return;
                }
            }
        }
        emit ready(false, QStringLiteral("nessuna voce italiana"));
    }
    void say(const QString &text)
    {
        // tts_ stays null when open failed. Stopping first makes each new text cut short the one
        // before.
        if (tts_) {
            tts_->stop();
            tts_->say(text);
        }
    }
    void stop()
    {
        if (tts_)
            tts_->stop();
    }

signals:
    void ready(bool ok, const QString &problem);
    void failed(const QString &why);

private:
    QString engine_;
    QTextToSpeech *tts_ = nullptr;
};

// The thread has no parent and the destructor frees it. The timer starts before the thread, so the
// limit covers the engine's whole start.
TtsSpeaker::TtsSpeaker(const QString &engine, int startLimitMs, QObject *parent)
    : QObject(parent), thread_(new QThread), worker_(new TtsWorker(engine)), limit_(new QTimer(this))
{
    thread_->setObjectName(QStringLiteral("sintesi vocale"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::started, worker_, &TtsWorker::open);
    // The worker lives on the thread and is deleted there once the thread's event loop has
    // finished.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &TtsWorker::ready, this, &TtsSpeaker::onReady);
    connect(worker_, &TtsWorker::failed, this, &TtsSpeaker::giveUp);
    limit_->setSingleShot(true);
    // Going through giveUp settles the speaker, so a ready that arrives after the timeout is
    // dropped by onReady.
    connect(limit_, &QTimer::timeout, this,
            [this] { giveUp(QStringLiteral("il motore di sintesi non risponde")); });
    limit_->start(startLimitMs);
    thread_->start();
}

TtsSpeaker::~TtsSpeaker()
{
    thread_->quit();
    // A thread still waiting for a daemon that never answers cannot be stopped safely; it is
    // left to end on its own (or with the program) rather than hang it, and frees itself then.
    if (thread_->wait(1000))
        delete thread_;
    else
        connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
}

void TtsSpeaker::say(const QString &text)
{
    // The lambda runs on the worker's thread from its event queue; this call returns at once.
    if (available())
        QMetaObject::invokeMethod(worker_, [w = worker_, text] { w->say(text); }, Qt::QueuedConnection);
}

void TtsSpeaker::stop()
{
    if (available())
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->stop(); }, Qt::QueuedConnection);
}

void TtsSpeaker::onReady(bool ok, const QString &problem)
{
    // Only the first answer counts: a ready that comes after the timeout or after a failure is
    // ignored.
    if (settled())
        return;
    limit_->stop();
    if (ok)
        ready_ = true;
    else
        problem_ = problem;
    emit settledChanged();
}

void TtsSpeaker::giveUp(const QString &why)
{
    // Unlike onReady, this also acts after settling: an engine error after a good start clears
    // ready_, making the speaker unavailable. settledChanged is sent only if nothing had settled
    // yet, and the first problem recorded is kept.
    const bool wasSettled = settled();
    limit_->stop();
    ready_ = false;
    if (problem_.isEmpty())
        problem_ = why;
    if (!wasSettled)
        emit settledChanged();
}

#include "tts_speaker.moc"
