// Where a class's files go: the current folder when the program may write there, otherwise (or
// when the menu entry asks) the user's data folder, made on first use; with neither, the
// current folder and one message. Then the objectives file and the settings follow the folder
// chosen, wherever the program happens to be started.
//
// Permissions prove nothing to root, so the locked folder is tried in a child process that
// first becomes the unprivileged user "nobody" when the test runs as root.

#include "core/access_settings.h"
#include "core/class_files.h"
#include "core/objectives_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestClassFiles : public QObject {
    Q_OBJECT

private slots:
    void choosesTheFolder_data();
    void choosesTheFolder();
    void lockedFolderLeadsToTheUserFolder();
    void filesFollowTheChosenFolder();
};

void TestClassFiles::choosesTheFolder_data()
{
    QTest::addColumn<QString>("current");      // "writable" or "missing" (removed since start)
    QTest::addColumn<bool>("userAsked");
    QTest::addColumn<QString>("user");         // "new" (two levels to make), "existing",
                                               // "under a file", "unknown" (no home)
    QTest::addColumn<QString>("expected");     // "current", "user", "user with a message",
                                               // "current with a message"

    QTest::newRow("writable folder") << "writable" << false << "new" << "current";
    QTest::newRow("menu entry, first start") << "writable" << true << "new" << "user";
    QTest::newRow("menu entry, later starts") << "writable" << true << "existing" << "user";
    QTest::newRow("current folder gone") << "missing" << false << "new" << "user";
    QTest::newRow("menu entry, user folder cannot be made")
        << "writable" << true << "under a file" << "user with a message";
    QTest::newRow("folder gone, user folder cannot be made")
        << "missing" << false << "under a file" << "user with a message";
    QTest::newRow("folder gone, no user folder known")
        << "missing" << false << "unknown" << "current with a message";
}

void TestClassFiles::choosesTheFolder()
{
    QFETCH(QString, current);
    QFETCH(bool, userAsked);
    QFETCH(QString, user);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString currentFolder = root.filePath(QStringLiteral("classe"));
    if (current == QLatin1String("writable"))
        QVERIFY(QDir().mkpath(currentFolder));
    QString userFolder = root.filePath(QStringLiteral("home/.local/share/operazioni"));
    if (user == QLatin1String("existing")) {
        QVERIFY(QDir().mkpath(userFolder));
    } else if (user == QLatin1String("under a file")) {
        QFile file(root.filePath(QStringLiteral("home")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        userFolder = root.filePath(QStringLiteral("home/operazioni"));
    } else if (user == QLatin1String("unknown")) {
        userFolder.clear();
    }

    const ClassFilesChoice choice = chooseClassFilesFolder(currentFolder, userAsked, userFolder);
    if (expected == QLatin1String("user")) {
        QCOMPARE(choice.folder, userFolder);
        QVERIFY(QFileInfo(userFolder).isDir());
        QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
    } else if (expected == QLatin1String("user with a message")) {
        // The folder that cannot be made, so that nothing lands in the current one (the home
        // folder, from the menu) although the message says nothing is kept.
        QCOMPARE(choice.folder, userFolder);
        QVERIFY(!QFileInfo::exists(userFolder));
        QVERIFY(choice.problem.contains(QStringLiteral("non saranno conservati")));
        QVERIFY(choice.problem.contains(userFolder));
    } else {
        QCOMPARE(choice.folder, currentFolder);
        if (expected == QLatin1String("current")) {
            QVERIFY2(choice.problem.isEmpty(), qPrintable(choice.problem));
            // Nothing is made in the user's home when the folder of the copy is used.
            QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("home"))));
        } else {
            QVERIFY(choice.problem.contains(QStringLiteral("non saranno conservati")));
        }
    }
}

void TestClassFiles::lockedFolderLeadsToTheUserFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString locked = root.filePath(QStringLiteral("bloccata"));
    const QString home = root.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(QDir().mkpath(home));
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        QCOMPARE(chown(qPrintable(home), kNobody, kNobody), 0);
        QCOMPARE(chmod(qPrintable(root.path()), 0755), 0);
    }
    QCOMPARE(chmod(qPrintable(locked), 0555), 0);
    const QString userFolder = home + QStringLiteral("/.local/share/operazioni");

    const pid_t pid = fork();
    if (pid == 0) {
        if (asRoot
            && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0
                || setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(64);
        const ClassFilesChoice choice = chooseClassFilesFolder(locked, false, userFolder);
        _exit(choice.folder == userFolder && choice.problem.isEmpty() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(QFileInfo(userFolder).isDir());
    QVERIFY(QDir(locked).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    chmod(qPrintable(locked), 0755);
}

void TestClassFiles::filesFollowTheChosenFolder()
{
    QTemporaryDir current;
    QTemporaryDir chosen;
    QVERIFY(current.isValid() && chosen.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));

    ProgramState state;
    state.exeBaseName = QStringLiteral("3A");
    setClassFilesFolder(chosen.path());
    QFile old(chosen.filePath(QStringLiteral("3A.dat")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(" 1  2 \r\n");
    old.close();

    leggiLivelli(state);
    QCOMPARE(state.operationMode, Integer(1));
    QCOMPARE(state.objectivesSet, Integer(2));
    state.operationMode = 4;
    QVERIFY(saveObjectivesFile(state));
    QCOMPARE(readAll(chosen.filePath(QStringLiteral("3A.dat"))), QByteArray(" 4  2 \r\n"));
    QCOMPARE(accessSettingsPath(state), chosen.filePath(QStringLiteral("3A.ini")));
    QVERIFY(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // No folder chosen: the current one, as the program always did.
    setClassFilesFolder(QString());
    QVERIFY(saveObjectivesFile(state));
    QCOMPARE(readAll(current.filePath(QStringLiteral("3A.dat"))), QByteArray(" 4  2 \r\n"));
    QCOMPARE(QFileInfo(accessSettingsPath(state)).absoluteFilePath(),
             current.filePath(QStringLiteral("3A.ini")));
    QVERIFY(QDir::setCurrent(previous));
}

QTEST_GUILESS_MAIN(TestClassFiles)
#include "tst_class_files.moc"
