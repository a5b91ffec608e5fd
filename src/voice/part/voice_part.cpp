// The speech engine as a part of the program, loaded when speech is first wanted.
#include "screens/program_parts.h"
#include "voice/tts_speaker.h"

class VoicePlugin : public QObject, public VoicePart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OPERAZIONI_VOICE_PART_IID)
    Q_INTERFACES(VoicePart)

public:
    Voice *makeVoice(const QString &engine, int startLimitMs) override
    {
        return new TtsSpeaker(engine, startLimitMs, nullptr);
    }
};

#include "voice_part.moc"
