#include "core/class_files.h"

#include <QFileInfo>

namespace {
QString &chosenFolder()
{
    static QString folder;
    return folder;
}

// A folder the program may create files in: a read-only mount or missing rights say no (the
// system's own check, which knows about both).
bool canWriteIn(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}
} // namespace

void setClassFilesFolder(const QString &folder)
{
    chosenFolder() = folder;
}

QDir classFilesFolder()
{
    return chosenFolder().isEmpty() ? QDir::current() : QDir(chosenFolder());
}

ClassFilesChoice chooseClassFilesFolder(const QString &currentFolder, bool userFolderAsked,
                                        const QString &userDataFolder)
{
    const QString current = QDir(currentFolder).absolutePath();
    if (!userFolderAsked && canWriteIn(current))
        return {current, {}};
    QString folder = current;
    if (!userDataFolder.isEmpty()) {
        folder = QDir(userDataFolder).absolutePath();
        if (QDir().mkpath(folder) && canWriteIn(folder))
            return {folder, {}};
    }
    // The folder that could not be made stays the place: nothing is written anywhere else (not
    // in the home folder a menu starts the program in), as the message says.
    return {folder,
            QStringLiteral("Non è possibile creare la cartella dei dati %1.\n"
                           "Gli esercizi si possono fare, ma le scelte e il registro della classe "
                           "non saranno conservati.")
                .arg(userDataFolder.isEmpty() ? QStringLiteral("dell'utente") : userDataFolder)};
}

QString classNameProblem(const QString &name)
{
    bool safe = !name.isEmpty() && name.size() <= kMaxClassNameLength;
    for (const QChar c : name) {
        if (!safe)
            break;
        // Letters and digits of any alphabet ("3ª", "Città" stay as typed), no marks of a path,
        // a hidden file or a shell.
        safe = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
    }
    // Nor an option's dash in front.
    safe = safe && name.front().isLetterOrNumber();
    if (safe)
        return {};
    return QStringLiteral("Il nome della classe «%1» non si può usare: sono ammesse solo lettere, "
                          "cifre, «-» e «_» (non all'inizio), al massimo %2 caratteri (per esempio 3A).")
        .arg(name)
        .arg(kMaxClassNameLength);
}
