#include "voice/tts_speaker.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>

#include <utility>

// Owns the engine on the speech thread; everything here runs there.
class TtsWorker : public QObject {
    Q_OBJECT

public:
    explicit TtsWorker(const QString &engine) : engine_(engine) {}

    void open()
    {
        // Asking for an engine Qt has no plugin for would give another one.
        if (!QTextToSpeech::availableEngines().contains(engine_)) {
            emit ready(false, QStringLiteral("nessun motore di sintesi \"%1\"").arg(engine_));
            return;
        }
        tts_ = new QTextToSpeech(engine_, this);
        // The engine starts on the system's language: without a voice for it (LANG=C, or a
        // language with no voice installed) it starts in its error state, though it speaks
        // once given an Italian voice. The Italian voice is chosen first; only then is the
        // engine judged.
        const QString startError = tts_->state() == QTextToSpeech::Error ? tts_->errorString() : QString();
        if (!chooseItalian()) {
            emit ready(false, startError.isEmpty()
                                  ? QStringLiteral("nessuna voce italiana")
                                  : QStringLiteral("nessuna voce italiana (motore di sintesi in errore: %1)").arg(startError));
            return;
        }
        connect(tts_, &QTextToSpeech::errorOccurred, this,
                [this](QTextToSpeech::ErrorReason, const QString &why) {
                    emit failed(why.isEmpty() ? QStringLiteral("errore del motore di sintesi") : why);
                });
        // Queued: the engine may report from the speech daemon's own thread.
        connect(tts_, &QTextToSpeech::stateChanged, this, &TtsWorker::stateChanged,
                Qt::QueuedConnection);
        emit ready(true, {});
    }
    // The engine tells only "speaking" and "ready", not of which text: one text at a time is
    // handed to it, and a text that cuts short the one being said goes once the engine has told
    // that the old one began and then stopped. A text is never cut short before it has begun
    // (that would leave no word of it), so each one handed over brings exactly one "speaking"
    // and one "ready".
    void say(const QString &text, quint64 id)
    {
        if (!tts_)
            return;
        next_ = {text, id};
        if (!current_)
            sayNext();
        else if (begun_)
            tts_->stop();
        // else: stopped as soon as it has begun
    }
    void stop()
    {
        next_ = {};
        if (!tts_)
            return;
        // A text that has not begun yet is cancelled as well; nothing more is expected of it.
        if (current_ && !begun_)
            current_ = 0;
        stopping_ = current_ != 0;
        tts_->stop();
    }

signals:
    void ready(bool ok, const QString &problem);
    void failed(const QString &why);
    // The text numbered id has been said to its end, or the engine failed on it.
    void said(quint64 id);

private:
    // Gives the engine an Italian locale and voice; false when it has none.
    bool chooseItalian()
    {
        for (const QLocale &locale : tts_->availableLocales()) {
            if (locale.language() != QLocale::Italian)
                continue;
            tts_->setLocale(locale);
            for (const QVoice &voice : tts_->availableVoices()) {
                if (voice.locale().language() == QLocale::Italian) {
                    tts_->setVoice(voice);
                    if (tts_->voice().locale().language() == QLocale::Italian)
                        return true;
                }
            }
        }
        return false;
    }

    void sayNext()
    {
        const auto [text, id] = std::exchange(next_, {});
        current_ = id;
        begun_ = false;
        stopping_ = false;
        tts_->say(text);
    }

    void stateChanged(QTextToSpeech::State state)
    {
        if (!current_)
            return;
        if (state == QTextToSpeech::Speaking) {
            begun_ = true;
            if (next_.second || stopping_)
                tts_->stop();
            return;
        }
        if (state == QTextToSpeech::Ready && !begun_)
            return;   // the engine leaving its start-up error state, before this text began
        // Ready after speaking: said whole, or stopped for the next text; Error: given up.
        const quint64 done = std::exchange(current_, 0);
        if (next_.second)
            sayNext();
        else if (!std::exchange(stopping_, false))
            emit said(done);
    }

    QString engine_;
    QTextToSpeech *tts_ = nullptr;
    quint64 current_ = 0;            // the text handed to the engine, 0 for none
    bool begun_ = false;             // the engine has said it is speaking it
    bool stopping_ = false;          // stop() asked: its end is not a text said whole
    std::pair<QString, quint64> next_;   // the text to say once the current one has stopped
};

TtsSpeaker::TtsSpeaker(const QString &engine, int startLimitMs, QObject *parent)
    : Voice(parent), thread_(new QThread), worker_(new TtsWorker(engine)), limit_(new QTimer(this))
{
    thread_->setObjectName(QStringLiteral("sintesi vocale"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::started, worker_, &TtsWorker::open);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &TtsWorker::ready, this, &TtsSpeaker::onReady);
    connect(worker_, &TtsWorker::failed, this, &TtsSpeaker::giveUp);
    connect(worker_, &TtsWorker::said, this, &TtsSpeaker::onSaid);
    limit_->setSingleShot(true);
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
    if (available()) {
        const quint64 id = ++lastSaid_;
        QMetaObject::invokeMethod(worker_, [w = worker_, text, id] { w->say(text, id); },
                                  Qt::QueuedConnection);
    }
}

void TtsSpeaker::stop()
{
    ++lastSaid_;
    if (available())
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->stop(); }, Qt::QueuedConnection);
}

void TtsSpeaker::onReady(bool ok, const QString &problem)
{
    if (settled())
        return;
    limit_->stop();
    if (ok)
        ready_ = true;
    else
        problem_ = problem;
    emit settledChanged();
}

void TtsSpeaker::onSaid(quint64 id)
{
    if (id == lastSaid_)
        emit finished();
}

void TtsSpeaker::giveUp(const QString &why)
{
    const bool wasSettled = settled();
    limit_->stop();
    ready_ = false;
    if (problem_.isEmpty())
        problem_ = why;
    if (!wasSettled)
        emit settledChanged();
}

#include "tts_speaker.moc"
