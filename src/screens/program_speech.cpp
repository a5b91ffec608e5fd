/*
 * Wraps a speech engine that is made on first need: either from the voice part or, when that part
 * cannot be loaded, a MissingVoice that reports the problem. say and sayCaption decide from the
 * engine's state whether to speak now, hold the latest text, or drop it. onSettled and onFinished,
 * connected in start(), release what was held. Four fields carry that state between calls: the
 * waiting phrase, whether a phrase is sounding, the caption sounding and the caption waiting.
 */
#include "screens/program_speech.h"

#include "screens/app_context.h"
#include "screens/highlight_reader.h"

#include <QTimer>

#include <utility>

namespace {

// In place of the engine when the voice part is missing: settled at once, never available.
class MissingVoice : public Voice {
public:
    explicit MissingVoice(QString problem) : problem_(std::move(problem))
    {
        // Deferred to the event loop because start() connects to settledChanged only after the
        // maker returns; emitted here, the signal would reach no one and onSettled would never
        // clear the held text.
        QTimer::singleShot(0, this, [this] { emit settledChanged(); });
    }
    bool available() const override { return false; }
    bool settled() const override { return true; }
    QString problem() const override { return problem_; }
    void say(const QString &) override {}
    void stop() override {}

private:
    QString problem_;
};

} // namespace

ProgramSpeech::ProgramSpeech(AppContext &context, const QString &engine, int startLimitMs,
                             const QStringList &partFolders)
    : ProgramSpeech(context, [this, engine, startLimitMs, partFolders]() -> std::unique_ptr<Voice> {
          PartProblem problem;
          auto *part = qobject_cast<VoicePart *>(
              loadProgramPart(QString::fromLatin1(kVoicePartFile), OPERAZIONI_VOICE_PART_IID,
                              &problem, partFolders));
          if (part)
              return std::unique_ptr<Voice>(part->makeVoice(engine, startLimitMs));
          missingPart_ = problem.brief;
          return std::make_unique<MissingVoice>(problem.sentence);
      })
{
}

ProgramSpeech::ProgramSpeech(AppContext &context, VoiceMaker makeVoice)
    : ctx_(context), makeVoice_(std::move(makeVoice)), reader_(new HighlightReader(context, this))
{
    // The destructor clears this only while it still points at this object.
    ctx_.speaker = this;
    connect(&ctx_.accessChanges, &AccessChanges::changed, this, &ProgramSpeech::followSettings);
    if (ctx_.access.speech)
        start();
}

ProgramSpeech::~ProgramSpeech()
{
    if (ctx_.speaker == this)
        ctx_.speaker = nullptr;
}

bool ProgramSpeech::available() const
{
    start();
    return engine_->available();
}

void ProgramSpeech::say(const QString &text)
{
    start();
    if (engine_->available()) {
        // The caption it cuts short is heard again after it.
        if (!captionSounding_.isEmpty() && captionWaiting_.isEmpty())
            captionWaiting_ = captionSounding_;
        captionSounding_.clear();
        phraseSounding_ = true;
        engine_->say(text);
    } else if (!engine_->settled()) {
        waiting_ = text;
        phraseSounding_ = true;
    }
}

void ProgramSpeech::sayCaption(const QString &text)
{
    start();
    // Only the latest caption is held; a settled engine that is not available drops it.
    if (phraseSounding_ || !engine_->settled())
        captionWaiting_ = text;
    else if (engine_->available())
        speakCaption(text);
}

void ProgramSpeech::speakCaption(const QString &text)
{
    captionSounding_ = text;   // text may be captionWaiting_ itself
    captionWaiting_.clear();
    engine_->say(captionSounding_);
}

void ProgramSpeech::stop()
{
    // engine_ can still be null when speech is switched off before it was ever wanted.
    waiting_.clear();
    captionWaiting_.clear();
    captionSounding_.clear();
    phraseSounding_ = false;
    if (engine_)
        engine_->stop();
}

void ProgramSpeech::start() const
{
    if (engine_)
        return;
    engine_ = makeVoice_();
    // connect needs a non-const receiver, and start() is called from const available().
    auto *self = const_cast<ProgramSpeech *>(this);
    connect(engine_.get(), &Voice::settledChanged, self, &ProgramSpeech::onSettled);
    connect(engine_.get(), &Voice::finished, self, &ProgramSpeech::onFinished);
}

void ProgramSpeech::followSettings()
{
    if (ctx_.access.speech)
        start();
    else
        stop();
}

void ProgramSpeech::onSettled()
{
    // Taken out first so a held phrase is said at most once, whichever branch runs.
    const QString text = std::exchange(waiting_, QString());
    if (!engine_->available() || !ctx_.access.speech) {
        stop();
    } else if (!text.isEmpty()) {
        // phraseSounding_ stays true here, so captions keep waiting until this phrase's finished
        // signal.
        engine_->say(text);
    } else {
        phraseSounding_ = false;
        if (!captionWaiting_.isEmpty())
            speakCaption(captionWaiting_);
    }
    // Emitted in every branch, also when the engine turned out unusable.
    emit engineSettled();
}

void ProgramSpeech::onFinished()
{
    phraseSounding_ = false;
    captionSounding_.clear();
    // If speech was turned off or the engine is unavailable, the waiting caption stays held rather
    // than being said.
    if (!captionWaiting_.isEmpty() && ctx_.access.speech && engine_->available())
        speakCaption(captionWaiting_);
}
