// The objectives file when things go wrong around it: a folder the program may not write in, a
// file made read-only or deleted while the program runs, a program killed while it saves.
// Each ends in a clear outcome (saved or not, and saveObjectivesFile says which) and nothing is
// lost: the old file stays whole until the new one is complete.
//
// Permissions prove nothing to root, who may write anywhere. So each case runs in a child
// process; under root the child first becomes the unprivileged user "nobody" (uid and gid 65534)
// and the test hands it the folders and files it should own. The parent then inspects the folder.

#include "core/objectives_file.h"
#include "support/tiny_file_system.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// What a child reports in its exit status, one bit each.
enum ChildReport {
    ReadAtStart = 1,     // leggiLivelli read mode 1 and set 2 from the old file
    Saved = 2,           // saveObjectivesFile returned true
    SettingsKept = 4,    // the settings in memory are still the ones being saved
    SetupFailed = 64,    // the child could not drop its privileges or prepare the case
};

const QByteArray kOldLine = " 1  2 \r\n";
const QByteArray kNewLine = " 4  1 \r\n";
const QString kFile = QStringLiteral("OPERAZIONI.dat");

struct ChildEnd {
    bool exited = false;
    int code = -1;      // exit status when exited
    int signal = 0;     // the signal that ended it otherwise
};

// Runs body in a child process, unprivileged when the test runs as root, and waits for it.
ChildEnd runChild(const std::function<int()> &body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0
            && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0
                || setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(SetupFailed);
        // _exit: the child must not run the parent's exit handlers (Qt's, the sanitizers').
        _exit(body());
    }
    ChildEnd end;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// Gives a path to the user the child runs as (nobody under root; the test's own user otherwise).
bool handOver(const QString &path)
{
    return geteuid() != 0 || chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

ProgramState startState()
{
    ProgramState state;
    state.exeBaseName = QStringLiteral("OPERAZIONI");
    state.operationMode = 5;
    state.objectivesSet = 9;
    return state;
}

// The program's start (reading the file), then the settings the pupil chose, for a save.
int startAndChoose(ProgramState &state)
{
    leggiLivelli(state);
    const int report = state.operationMode == 1 && state.objectivesSet == 2 ? ReadAtStart : 0;
    state.operationMode = 4;
    state.objectivesSet = 1;
    return report;
}

int saveAndReport(const ProgramState &state, int report)
{
    if (saveObjectivesFile(state))
        report |= Saved;
    if (state.operationMode == 4 && state.objectivesSet == 1)
        report |= SettingsKept;
    return report;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// What the folder holds besides the objectives file.
QStringList strays(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(kFile);
    return names;
}

QString describe(const ChildEnd &end)
{
    return end.exited ? QStringLiteral("exit %1").arg(end.code)
                      : QStringLiteral("signal %1").arg(end.signal);
}

} // namespace

class TestObjectivesFaults : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        // The child must reach the folder whoever it runs as.
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner
                                                        | QFile::ExeOwner | QFile::ReadGroup
                                                        | QFile::ExeGroup | QFile::ReadOther
                                                        | QFile::ExeOther));
        QVERIFY(QDir::setCurrent(dir_->path()));
    }
    void cleanup()
    {
        QDir::setCurrent(QDir::tempPath());
        QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir_.reset();
    }

    // A folder the program may not write in. Without a file it may write, nothing is saved,
    // saveObjectivesFile says so, and the old file (if any) stays as it was. A file it may write
    // is written where it stands, whatever it held before, and ends holding the new line only.
    // Nothing is left beside the file either way.
    void unwritableFolder_data()
    {
        QTest::addColumn<QByteArray>("oldBytes");   // empty: no file
        QTest::addColumn<bool>("childOwnsFile");
        QTest::newRow("old file kept") << kOldLine << false;
        QTest::newRow("own file in a locked folder") << kOldLine << true;
        QTest::newRow("own longer file in a locked folder")
            << QByteArray(kOldLine + "a comment after the line\r\n") << true;
        QTest::newRow("own shorter file in a locked folder") << QByteArray(" 1 2") << true;
        QTest::newRow("no file yet") << QByteArray() << false;
    }
    void unwritableFolder()
    {
        QFETCH(QByteArray, oldBytes);
        QFETCH(bool, childOwnsFile);
        const bool oldFile = !oldBytes.isEmpty();
        const QString path = dir_->filePath(kFile);
        if (oldFile) {
            QVERIFY(writeFile(path, oldBytes));
            if (childOwnsFile)
                QVERIFY(handOver(path));
        }
        // Read and enter only, for everyone (the folder stays root's under root).
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther));

        const ChildEnd end = runChild([] {
            ProgramState state = startState();
            return saveAndReport(state, startAndChoose(state));
        });
        QVERIFY2(end.exited && !(end.code & SetupFailed), qPrintable(describe(end)));

        QCOMPARE(bool(end.code & ReadAtStart), oldFile);
        QVERIFY(end.code & SettingsKept);
        QCOMPARE(bool(end.code & Saved), childOwnsFile);
        QCOMPARE(readFile(path), childOwnsFile ? kNewLine : oldFile ? oldBytes : "<missing>");
        QCOMPARE(strays(dir_->path()), QStringList());
    }

    // A full disk: the save fails and says so, the old file stays whole (not emptied by a
    // temporary file that got no bytes), the next start still finds the settings, and once
    // there is room again the save works. A real, tiny file system filled to the last byte.
    void fullDisk()
    {
        TinyFileSystem disk;
        if (!disk.mounted())
            QSKIP(qPrintable(disk.whyNot()));
        QVERIFY(QDir::setCurrent(disk.path()));
        const QString path = disk.filePath(kFile);
        QVERIFY(writeFile(path, kOldLine));
        QVERIFY(disk.fill());

        ProgramState state = startState();
        QCOMPARE(startAndChoose(state), int(ReadAtStart));
        QVERIFY(!saveObjectivesFile(state));
        QCOMPARE(readFile(path), kOldLine);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral(".filler"), kFile}));
        ProgramState next = startState();
        leggiLivelli(next);
        QCOMPARE(int(next.operationMode), 1);
        QCOMPARE(int(next.objectivesSet), 2);

        QVERIFY(disk.makeRoom());
        QVERIFY(saveObjectivesFile(state));
        QCOMPARE(readFile(path), kNewLine);
        QVERIFY(QDir::setCurrent(dir_->path()));
    }

    // The file is changed by someone else between the program's start and its save.
    void fileChangesBetweenStartAndSave_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QByteArray>("after");
        // A read-only file is left alone: whoever locked it wants it as it is.
        QTest::newRow("made read-only") << "read-only" << false << kOldLine;
        // A deleted file is written again with the current settings.
        QTest::newRow("vanished") << "deleted" << true << kNewLine;
    }
    void fileChangesBetweenStartAndSave()
    {
        QFETCH(QString, change);
        QFETCH(bool, saved);
        QFETCH(QByteArray, after);
        const QString path = dir_->filePath(kFile);
        QVERIFY(writeFile(path, kOldLine));
        QVERIFY(handOver(path));
        QVERIFY(handOver(dir_->path()));

        const ChildEnd end = runChild([&] {
            ProgramState state = startState();
            const int report = startAndChoose(state);
            const QByteArray name = QFile::encodeName(path);
            const bool changed = change == "read-only" ? chmod(name.constData(), 0444) == 0
                                                        : unlink(name.constData()) == 0;
            return changed ? saveAndReport(state, report) : int(SetupFailed);
        });
        QVERIFY2(end.exited && !(end.code & SetupFailed), qPrintable(describe(end)));

        QVERIFY(end.code & ReadAtStart);
        QVERIFY(end.code & SettingsKept);
        QCOMPARE(bool(end.code & Saved), saved);
        QCOMPARE(readFile(path), after);
        QCOMPARE(strays(dir_->path()), QStringList());
        if (change == "read-only")
            QCOMPARE(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteOther),
                     QFile::Permissions());
    }

    // The program is killed in the middle of writing the file: the old file stays whole. The
    // child may write only `limit` bytes; the next byte raises SIGXFSZ, on which it kills itself
    // with SIGKILL, so it dies inside the write at a chosen point. The plain-write row shows the
    // same kill tearing a file written in place, which is what the save must not do.
    void killedWhileSaving_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("before the first byte") << 0 << false;
        QTest::newRow("after one byte") << 1 << false;
        QTest::newRow("half the line") << 4 << false;
        QTest::newRow("all but the line end") << 7 << false;
        QTest::newRow("plain write, for contrast") << 4 << true;
    }
    void killedWhileSaving()
    {
        QFETCH(int, limit);
        QFETCH(bool, inPlace);
        const QString path = dir_->filePath(kFile);
        QVERIFY(writeFile(path, kOldLine));
        QVERIFY(handOver(path));
        QVERIFY(handOver(dir_->path()));

        const ChildEnd end = runChild([&] {
            ProgramState state = startState();
            const int report = startAndChoose(state);
            struct sigaction action {};
            action.sa_handler = [](int) { raise(SIGKILL); };
            const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
            if (sigaction(SIGXFSZ, &action, nullptr) != 0 || setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
                return int(SetupFailed);
            if (inPlace)
                return writeFile(kFile, formatObjectivesFile(4, 1)) ? report | Saved : report;
            return saveAndReport(state, report);
        });
        // It died inside the write, not after it.
        QVERIFY2(!end.exited && end.signal == SIGKILL, qPrintable(describe(end)));

        const QByteArray now = readFile(path);
        if (inPlace) {
            QVERIFY2(now != kOldLine && now != kNewLine, now.constData());
            return;
        }
        QCOMPARE(now, kOldLine);
        ProgramState state = startState();
        leggiLivelli(state);
        QCOMPARE(int(state.operationMode), 1);
        QCOMPARE(int(state.objectivesSet), 2);
        // Whatever a killed save left behind does not stand in the way of the next one.
        state.operationMode = 4;
        state.objectivesSet = 1;
        QVERIFY(saveObjectivesFile(state));
        QCOMPARE(readFile(path), kNewLine);
    }

    // The same from outside: a child saves one setting after the other without pause and is
    // killed at random moments. Each time the file holds one of the lines, whole.
    void killedAtRandomWhileSavingAgainAndAgain()
    {
        const QString path = dir_->filePath(kFile);
        QVERIFY(writeFile(path, formatObjectivesFile(5, 1)));
        QVERIFY(handOver(path));
        QVERIFY(handOver(dir_->path()));
        const QList<QByteArray> lines = {formatObjectivesFile(5, 1), formatObjectivesFile(5, 2)};

        for (int round = 0; round < 25; ++round) {
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid == 0) {
                if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0
                                       || setresuid(kNobody, kNobody, kNobody) != 0))
                    _exit(SetupFailed);
                ProgramState state = startState();
                for (Integer set = 1;; set = Integer(3 - set)) {
                    state.objectivesSet = set;
                    saveObjectivesFile(state);
                }
            }
            QVERIFY(pid > 0);
            QThread::usleep(QRandomGenerator::global()->bounded(1000, 15000));
            QCOMPARE(kill(pid, SIGKILL), 0);
            int status = 0;
            QCOMPARE(waitpid(pid, &status, 0), pid);
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                     "the saving child ended by itself");

            const QByteArray now = readFile(path);
            QVERIFY2(lines.contains(now), qPrintable(QStringLiteral("round %1: \"%2\"")
                                                         .arg(round).arg(QString::fromLatin1(now))));
        }
        ProgramState state = startState();
        leggiLivelli(state);
        QCOMPARE(int(state.operationMode), 5);
        QVERIFY(state.objectivesSet == 1 || state.objectivesSet == 2);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TestObjectivesFaults)
#include "tst_objectives_faults.moc"
