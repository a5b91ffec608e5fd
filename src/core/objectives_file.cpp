#include "core/objectives_file.h"

#include "core/class_files.h"
#include "core/whole_file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {
// The line is a few bytes long; a huge file is read no further than this.
constexpr qint64 kReadLimit = 64 * 1024;

bool isSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t';
}

// Reads the next number from pos on: separators before it are skipped, the number ends at a
// separator or at the end of the data. Anything else makes the read fail.
std::optional<Integer> readNumber(const QByteArray &bytes, qsizetype &pos)
{
    while (pos < bytes.size() && isSeparator(bytes[pos]))
        ++pos;
    const qsizetype start = pos;
    while (pos < bytes.size() && !isSeparator(bytes[pos]))
        ++pos;
    if (start == pos)
        return std::nullopt;
    bool ok = false;
    const int value = bytes.mid(start, pos - start).toInt(&ok, 10);
    if (!ok || value < std::numeric_limits<Integer>::min()
        || value > std::numeric_limits<Integer>::max())
        return std::nullopt;
    // A comma right after a number is its separator, as the blanks are.
    if (pos < bytes.size() && bytes[pos] == ',')
        ++pos;
    return Integer(value);
}

QByteArray formatNumber(Integer n)
{
    // One blank before (a minus sign takes its place) and one after.
    const QByteArray digits = QByteArray::number(n < 0 ? -int(n) : int(n));
    return (n < 0 ? QByteArray("-") : QByteArray(" ")) + digits + ' ';
}
} // namespace

QString objectivesFileName(const ProgramState &state)
{
    return state.exeBaseName + QStringLiteral(".dat");
}

ObjectivesFileContents parseObjectivesFile(const QByteArray &bytes)
{
    ObjectivesFileContents result;
    qsizetype pos = 0;
    result.mode = readNumber(bytes, pos);
    if (!result.mode)
        return result;
    result.set = readNumber(bytes, pos);
    return result;
}

QByteArray formatObjectivesFile(Integer mode, Integer set)
{
    return formatNumber(mode) + formatNumber(set) + "\r\n";
}

void leggiLivelli(ProgramState &state)
{
    state.objectivesSet = 1;
    const QString path = classFilesFolder().filePath(objectivesFileName(state));
    // Only a plain file: a folder, a pipe or a device of that name is no objectives file
    // (and opening a pipe would wait for a writer for ever).
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(kReadLimit);
    file.close();
    const ObjectivesFileContents contents = parseObjectivesFile(bytes);
    // A mode the program cannot drill would leave the pupil before an empty screen.
    if (contents.mode && *contents.mode >= 1 && *contents.mode <= 7)
        state.operationMode = *contents.mode;
    if (contents.mode && contents.set)
        state.objectivesSet = *contents.set;
}

bool saveObjectivesFile(const ProgramState &state)
{
    // A locked folder holding a file the user may write is a teacher's way of keeping the
    // folder tidy, not of keeping the settings: the file is written where it stands.
    return writeWholeFile(classFilesFolder().filePath(objectivesFileName(state)),
                          formatObjectivesFile(state.operationMode, state.objectivesSet),
                          WhenFolderLocked::WriteInPlace);
}
