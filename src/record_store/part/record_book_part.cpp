// The record book in SQLite as a part of the program, loaded at the book's first use.
#include "record_store/sqlite_record_book.h"
#include "screens/program_parts.h"

class RecordBookPlugin : public QObject, public RecordBookPart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OPERAZIONI_RECORD_BOOK_PART_IID)
    Q_INTERFACES(RecordBookPart)

public:
    RecordBook *makeBook(const QString &path, int busyTimeoutMs) override
    {
        return new SqliteRecordBook(path, busyTimeoutMs);
    }
};

#include "record_book_part.moc"
