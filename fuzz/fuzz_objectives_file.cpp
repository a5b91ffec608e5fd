// Fuzzes the objectives-file reader: parseObjectivesFile on the raw bytes, and leggiLivelli and
// saveObjectivesFile on a real file holding them. Besides the sanitizers' reports, a broken
// property aborts the run with a message naming it.

#include "core/objectives_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &bytes)
{
    std::fprintf(stderr, "objectives file: %s\n  input (%lld bytes): %s\n", what,
                 static_cast<long long>(bytes.size()), bytes.left(200).toPercentEncoding().constData());
    std::abort();
}

void require(bool ok, const char *what, const QByteArray &bytes)
{
    if (!ok)
        fail(what, bytes);
}

bool isSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t';
}

bool operator==(const ObjectivesFileContents &a, const ObjectivesFileContents &b)
{
    return a.mode == b.mode && a.set == b.set;
}

// The folder the real-file checks work in, made once and removed at exit: under /dev/shm when
// there is one, so the thousands of small writes stay in memory.
QString memoryFolder()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

void enterWorkFolder()
{
    static QTemporaryDir dir(memoryFolder() + QStringLiteral("/operazioni-fuzz-XXXXXX"));
    static const bool entered = dir.isValid() && QDir::setCurrent(dir.path());
    if (!entered) {
        std::fprintf(stderr, "cannot make a work folder under %s\n", qPrintable(memoryFolder()));
        std::abort();
    }
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s in the work folder\n", qPrintable(name));
        std::abort();
    }
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ObjectivesFileContents parsed = parseObjectivesFile(bytes);

    // A set is only ever read after a mode.
    require(parsed.mode || !parsed.set, "a set without a mode", bytes);

    // Any run of blanks, commas, tabs and line ends separates the numbers alike: writing every
    // separator as a blank reads the same.
    QByteArray blanked = bytes;
    for (char &c : blanked)
        if (isSeparator(c))
            c = ' ';
    require(parseObjectivesFile(blanked) == parsed, "separators are not alike", bytes);

    // So does doubling every separator.
    QByteArray doubled;
    for (char c : bytes) {
        doubled += c;
        if (isSeparator(c))
            doubled += c;
    }
    require(parseObjectivesFile(doubled) == parsed, "a run of separators is not one", bytes);

    // Every pair the program can write reads back as written, whatever follows the line.
    FuzzedDataProvider provider(data, size);
    const auto mode = provider.ConsumeIntegral<Integer>();
    const auto set = provider.ConsumeIntegral<Integer>();
    const QByteArray line = formatObjectivesFile(mode, set);
    const ObjectivesFileContents back = parseObjectivesFile(line + bytes);
    require(back.mode == mode && back.set == set, "a written line does not read back", line + bytes);
    require(line.endsWith("\r\n") && line.count('\r') == 1, "the line does not end in CR LF", line);

    // The same bytes in a real file: leggiLivelli takes a mode of 1..7 and the set read, and
    // falls back to set 1 otherwise; the file stays as it was.
    enterWorkFolder();
    writeFile(QStringLiteral("OPERAZIONI.dat"), bytes);
    ProgramState state;
    state.exeBaseName = QStringLiteral("OPERAZIONI");
    state.operationMode = 5;
    state.objectivesSet = 9;
    leggiLivelli(state);
    const bool modeTaken = parsed.mode && *parsed.mode >= 1 && *parsed.mode <= 7;
    require(state.operationMode == (modeTaken ? *parsed.mode : 5), "leggiLivelli: wrong mode", bytes);
    require(state.objectivesSet == (parsed.set ? *parsed.set : 1), "leggiLivelli: wrong set", bytes);
    require(readFile(QStringLiteral("OPERAZIONI.dat")) == bytes, "reading changed the file", bytes);

    // Saving what was read and reading it again gives the same settings, and the file holds
    // exactly the one line.
    if (!saveObjectivesFile(state))
        fail("saving in a writable folder failed", bytes);
    const QByteArray saved = readFile(QStringLiteral("OPERAZIONI.dat"));
    require(saved == formatObjectivesFile(state.operationMode, state.objectivesSet),
            "the saved file is not the line", saved);
    ProgramState again;
    again.exeBaseName = state.exeBaseName;
    again.operationMode = 5;
    leggiLivelli(again);
    require(again.operationMode == state.operationMode && again.objectivesSet == state.objectivesSet,
            "saved settings do not read back", saved);
    return 0;
}
