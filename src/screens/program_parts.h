#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

struct AppContext;
class QWidget;
class RecordBook;
class Voice;

// What the main screen does not need comes in parts of its own, opened when first needed, so a
// pupil's session starts without loading them: the record book in SQLite (Qt Sql, SQLite), the
// record screen with its chart (Qt Charts and OpenGL) and the speech engine (Qt TextToSpeech). Each part is a Qt plugin: in the build it
// stands beside the program, once installed in lib/<arch>/operazioni. A missing or broken part
// is said in Italian where it is needed (the record screen does not open, the voice is not
// available); the rest of the program goes on.
//
// A part calls back into the program (the screens, the record book, the printer port): the
// program exports its symbols and holds all of its own code, whether the first screen uses it
// or not (src/CMakeLists.txt).

// The record book in SQLite, SqliteRecordBook (src/record_store/).
class RecordBookPart {
public:
    virtual ~RecordBookPart() = default;
    // The book in that file, not opened yet; the caller owns it.
    virtual RecordBook *makeBook(const QString &path, int busyTimeoutMs) = 0;
};
#define OPERAZIONI_RECORD_BOOK_PART_IID "org.example.operazioni.RecordBookPart/1"
Q_DECLARE_INTERFACE(RecordBookPart, OPERAZIONI_RECORD_BOOK_PART_IID)

// The record screen, FrmRegistro (src/record_screen/).
class RecordScreenPart {
public:
    virtual ~RecordScreenPart() = default;
    // Opens the record screen, or brings the open one forward and reads it again.
    virtual QWidget *open(AppContext &context) = 0;
};
#define OPERAZIONI_RECORD_SCREEN_PART_IID "org.example.operazioni.RecordScreenPart/1"
Q_DECLARE_INTERFACE(RecordScreenPart, OPERAZIONI_RECORD_SCREEN_PART_IID)

// The speech engine, TtsSpeaker (src/voice/).
class VoicePart {
public:
    virtual ~VoicePart() = default;
    // A new engine of that name; the caller owns it.
    virtual Voice *makeVoice(const QString &engine, int startLimitMs) = 0;
};
#define OPERAZIONI_VOICE_PART_IID "org.example.operazioni.VoicePart/1"
Q_DECLARE_INTERFACE(VoicePart, OPERAZIONI_VOICE_PART_IID)

// The parts' file names, without the folder.
inline constexpr char kRecordBookPartFile[] = "operazioni-libro.so";
inline constexpr char kRecordScreenPartFile[] = "operazioni-registro.so";
inline constexpr char kVoicePartFile[] = "operazioni-voce.so";

// Where the parts are looked for, in order: beside the program, then the installed folder
// relative to it (bin/../lib/<arch>/operazioni).
QStringList programPartFolders();

// Why a part is not there, in Italian: a sentence for a message ("Manca una parte del programma
// (il file X). Reinstallare il programma.") and a few words for a notice ("manca X").
struct PartProblem {
    QString sentence;
    QString brief;
};

// The part's plugin from the first folder that holds the file, loaded once (a second call gives
// the same object). nullptr when no folder holds it, it cannot be loaded or it is not the part
// `iid` names; `problem` then says so, for the user, and the technician's details go to the
// standard error.
QObject *loadProgramPart(const QString &fileName, const char *iid, PartProblem *problem,
                         const QStringList &folders = programPartFolders());

// The record screen through its part (AppContext::openRecordScreen in the program). Nothing
// opens when the run keeps no book; a missing part is said in a message panel over the window
// in use.
QWidget *openRecordScreenPart(AppContext &context);
QWidget *openRecordScreenFrom(AppContext &context, const QStringList &folders);
