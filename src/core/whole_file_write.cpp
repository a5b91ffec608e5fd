#include "core/whole_file_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace {

void report(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool writeInPlace(const QString &path, const QByteArray &bytes, QString *error)
{
    // Unbuffered, so a failure shows in the write call itself and not later in a flush.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        report(error, file.errorString());
        return false;
    }
    const QByteArray old = file.readAll();
    if (file.seek(0) && file.write(bytes) == bytes.size()
        && (bytes.size() >= old.size() || file.resize(bytes.size()))) {
        return true;
    }
    report(error, file.errorString());
    // Whatever part of the new bytes went in is covered again by the old ones.
    file.seek(0);
    file.write(old);
    file.resize(old.size());
    return false;
}

} // namespace

bool writeWholeFile(const QString &path, const QByteArray &bytes, WhenFolderLocked whenLocked,
                    QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const QFileInfo info(path);
        if (whenLocked == WhenFolderLocked::WriteInPlace && info.isFile() && info.isWritable())
            return writeInPlace(path, bytes, error);
        report(error, file.errorString());
        return false;
    }
    // A short write, a failed flush or sync (the disk is full) must stop the commit: QSaveFile
    // would otherwise rename the incomplete temporary file over the old one. Some file systems
    // find they have no room only when the data goes to the disk, hence the sync.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        report(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        report(error, file.errorString());
        return false;
    }
    return true;
}
