#include "screens/program_speech.h"

#include "screens/app_context.h"
#include "screens/highlight_reader.h"

ProgramSpeech::ProgramSpeech(AppContext &context, const QString &engine, int startLimitMs)
    : ctx_(context), engineName_(engine), startLimitMs_(startLimitMs),
      previousAccessChanged_(context.accessChanged), reader_(new HighlightReader(context, this))
{
    ctx_.speaker = this;
    // Others follow the settings too (the scanning): they keep being told.
    ctx_.accessChanged = [this] {
        if (previousAccessChanged_)
            previousAccessChanged_();
        followSettings();
    };
    if (ctx_.access.speech)
        start();
}

ProgramSpeech::~ProgramSpeech()
{
    if (ctx_.speaker == this)
        ctx_.speaker = nullptr;
    ctx_.accessChanged = previousAccessChanged_;
}

bool ProgramSpeech::available() const
{
    start();
    return engine_->available();
}

void ProgramSpeech::say(const QString &text)
{
    start();
    if (engine_->available())
        engine_->say(text);
    else if (!engine_->settled())
        waiting_ = text;
}

void ProgramSpeech::stop()
{
    waiting_.clear();
    if (engine_)
        engine_->stop();
}

void ProgramSpeech::start() const
{
    if (engine_)
        return;
    engine_ = std::make_unique<TtsSpeaker>(engineName_, startLimitMs_, nullptr);
    auto *self = const_cast<ProgramSpeech *>(this);
    connect(engine_.get(), &TtsSpeaker::settledChanged, self, &ProgramSpeech::onSettled);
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
    const QString text = std::exchange(waiting_, QString());
    if (engine_->available() && !text.isEmpty() && ctx_.access.speech)
        engine_->say(text);
    emit engineSettled();
}
