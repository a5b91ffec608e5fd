#pragma once

#include <QByteArray>
#include <QString>

// Writing a file so that it is either the new content, whole, or the old one untouched: never
// empty, never half of each. Every byte written and the flush are checked before the new file
// takes the old one's place (a save that renamed whatever the temporary file held would put an
// empty file there when the disk is full).

enum class WhenFolderLocked {
    Fail,          // no temporary file beside the old one: nothing is written
    WriteInPlace,  // a writable file in a locked folder is overwritten where it stands
};

// Returns whether the file now holds bytes; on failure, why, in error (when given).
// WriteInPlace applies only when the temporary file cannot be made and the file exists and may
// be written: the new bytes go over the old ones without emptying the file first, the excess
// is cut afterwards, and a failed write puts the old bytes back.
bool writeWholeFile(const QString &path, const QByteArray &bytes,
                    WhenFolderLocked whenLocked = WhenFolderLocked::Fail,
                    QString *error = nullptr);
