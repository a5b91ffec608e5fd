/*
 * Finds a program part's plugin file in a list of folders and checks that its metadata names the
 * expected interface before loading it. It returns the loaded object, or on any failure fills a
 * PartProblem with Italian text for the user and prints the technical reason to standard error.
 * openRecordScreenFrom builds on it to open the record screen, showing any problem in a message
 * panel.
 */
#include "screens/program_parts.h"

#include "screens/app_context.h"
#include "screens/message_panel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QWidget>

#include <cstdio>

QStringList programPartFolders()
{
    // The second folder is the macro's relative path appended to the program's folder; cleanPath
    // folds its ".." steps into a plain path.
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder,
            QDir::cleanPath(programFolder + QLatin1Char('/')
                            + QStringLiteral(OPERAZIONI_PARTS_FROM_BIN))};
}

QObject *loadProgramPart(const QString &fileName, const char *iid, PartProblem *problem,
                         const QStringList &folders)
{
    QString path;
    // Only the first folder holding the file is tried, so a broken copy there is reported even if
    // a later folder holds a good one.
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    PartProblem said;
    QString technical;
    if (path.isEmpty()) {
        said.sentence = QStringLiteral("Manca una parte del programma (il file %1). "
                                       "Reinstallare il programma.")
                            .arg(fileName);
        said.brief = QStringLiteral("manca %1").arg(fileName);
        technical = QStringLiteral("cercato in: %1").arg(folders.join(QStringLiteral(", ")));
    } else {
        QPluginLoader loader(path);
        // The IID is compared before instance() is called, so a file of another plugin is refused
        // without being instantiated.
        const QString found = loader.metaData().value(QStringLiteral("IID")).toString();
        if (found == QLatin1String(iid)) {
            if (QObject *part = loader.instance())
                return part;
            technical = loader.errorString();
        } else if (found.isEmpty()) {
            // With no IID found, the loader's error string is the only detail there is.
            technical = loader.errorString();
        } else {
            technical = QStringLiteral("il file è il plugin %1, non %2").arg(found, QLatin1String(iid));
        }
        said.sentence = QStringLiteral("Una parte del programma (il file %1) non si può "
                                       "caricare. Reinstallare il programma.")
                            .arg(fileName);
        said.brief = QStringLiteral("%1 danneggiato").arg(fileName);
    }
    if (problem)
        *problem = said;
    std::fprintf(stderr, "%s\n  %s\n", qUtf8Printable(said.sentence), qUtf8Printable(technical));
    return nullptr;
}

QWidget *openRecordScreenPart(AppContext &context)
{
    return openRecordScreenFrom(context, programPartFolders());
}

QWidget *openRecordScreenFrom(AppContext &context, const QStringList &folders)
{
    // With no book kept in this run, nothing opens and no message is shown.
    if (!context.recordKeeper)
        return nullptr;
    PartProblem problem;
    auto *part = qobject_cast<RecordScreenPart *>(
        loadProgramPart(QString::fromLatin1(kRecordScreenPartFile),
                        OPERAZIONI_RECORD_SCREEN_PART_IID, &problem, folders));
    if (!part) {
        showMessage(QApplication::activeWindow(), context.state.exeBaseName,
                    QStringLiteral("Il registro della classe non si può aprire.\n") + problem.sentence);
        return nullptr;
    }
    return part->open(context);
}
