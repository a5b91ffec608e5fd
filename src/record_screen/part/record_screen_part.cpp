// The record screen as a part of the program, loaded when the teacher first opens it.
#include "record_screen/record_screen.h"
#include "screens/program_parts.h"

class RecordScreenPlugin : public QObject, public RecordScreenPart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OPERAZIONI_RECORD_SCREEN_PART_IID)
    Q_INTERFACES(RecordScreenPart)

public:
    QWidget *open(AppContext &context) override { return openRecordScreen(context); }
};

#include "record_screen_part.moc"
