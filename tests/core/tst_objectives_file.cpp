/*
 * Checks how the objectives file is written, read and saved. Before each test, init makes a fresh
 * temporary folder current, so the file (the base name plus .dat) is made there and removed
 * afterwards. The format cases pass each line through formatObjectivesFile and back through
 * parseObjectivesFile. The other cases go through leggiLivelli via readBack, covering bad text,
 * huge files, folders, pipes, permissions and a deleted folder, and check the mode and set each
 * one leaves. The save cases check the exact bytes written, and that a failed save returns false
 * and leaves the old file and the settings in memory as they were.
 */
#include "core/objectives_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestObjectivesFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function and every data row, so no file made by one case is seen
        // by the next.
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        // Relative names such as OPERAZIONI.dat resolve against the current folder, so the code
        // under test reads and writes only inside the temporary one.
        QVERIFY(QDir::setCurrent(dir_->path()));
    }
    void cleanup()
    {
        // Moves out of the folder first, because the next init's reset deletes it, and
        // vanishedFolder leaves the current folder already removed.
        QDir::setCurrent(QDir::tempPath());
        // Gives back the write permission that unwritableFolderKeepsOldFileAndSettings takes away;
        // without it the temporary folder could not be emptied and removed.
        QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void format_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("set");
        QTest::addColumn<QByteArray>("bytes");
        // Each number takes a sign place (a blank when positive) and one blank after it, and the
        // line ends in CR LF, so 5 and 1 give " 5  1 \r\n".
        QTest::newRow("5 1") << 5 << 1 << QByteArray(" 5  1 \r\n");
        QTest::newRow("5 2") << 5 << 2 << QByteArray(" 5  2 \r\n");
        QTest::newRow("1 2") << 1 << 2 << QByteArray(" 1  2 \r\n");
        QTest::newRow("two digits") << 12 << 1 << QByteArray(" 12  1 \r\n");
        // The minus sign fills the sign place, so -3 starts the line with no blank.
        QTest::newRow("negative takes the blank") << -3 << 1 << QByteArray("-3  1 \r\n");
        // The largest and smallest 16-bit values must also survive the trip out and back.
        QTest::newRow("largest") << 32767 << -32768 << QByteArray(" 32767 -32768 \r\n");
    }
    void format()
    {
        QFETCH(int, mode);
        QFETCH(int, set);
        QFETCH(QByteArray, bytes);
        QCOMPARE(formatObjectivesFile(Integer(mode), Integer(set)), bytes);
        // -999 marks a number the parser left empty; no row expects it.
        const ObjectivesFileContents back = parseObjectivesFile(bytes);
        QCOMPARE(back.mode.value_or(-999), mode);
        QCOMPARE(back.set.value_or(-999), set);
    }

    void saveWritesTheLineByteForByte()
    {
        ProgramState state;
        state.exeBaseName = "ADDIZIONI";
        state.operationMode = 5;
        state.objectivesSet = 1;
        QVERIFY(saveObjectivesFile(state));
        QFile f("ADDIZIONI.dat");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(" 5  1 \r\n"));
        // The folder holds only the one file afterwards: saving leaves no temporary or backup file
        // beside it.
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{"ADDIZIONI.dat"});
    }

    // Whatever a person or a broken disk leaves under the file's name, reading ends quickly in
    // the documented result: set 1 unless a set was read; the mode only from a good first number.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("set");
        QTest::newRow("good") << QByteArray(" 1  2 \r\n") << 1 << 2;
        // readBack starts from mode 5 and set 9, so a 5 here means the mode was kept and a 1 means
        // the set fell back because none was read.
        QTest::newRow("empty") << QByteArray() << 5 << 1;
        QTest::newRow("only blanks and line ends") << QByteArray("   \r\n \r\n") << 5 << 1;
        QTest::newRow("one number") << QByteArray(" 3 \r\n") << 3 << 1;
        QTest::newRow("words") << QByteArray("addizioni due\r\n") << 5 << 1;
        QTest::newRow("number then word") << QByteArray(" 2  due\r\n") << 2 << 1;
        // A comma separates the two numbers just as blanks and line ends do.
        QTest::newRow("commas") << QByteArray("4,2\r\n") << 4 << 2;
        QTest::newRow("comma and blanks") << QByteArray(" 6 , 2") << 6 << 2;
        QTest::newRow("two lines") << QByteArray("7\r\n2\r\n") << 7 << 2;
        QTest::newRow("no line end") << QByteArray("3 1") << 3 << 1;
        // 99999 does not fit in 16 bits, so reading stops there: the mode stays 5, and the 2 after
        // it is never taken as the set.
        QTest::newRow("mode beyond 16 bits") << QByteArray("99999 2\r\n") << 5 << 1;
        QTest::newRow("set beyond 16 bits") << QByteArray(" 2  99999 \r\n") << 2 << 1;
        // A negative mode is refused while the set after it is still read; a negative set is kept.
        QTest::newRow("negative mode") << QByteArray("-3  2 \r\n") << 5 << 2;
        QTest::newRow("negative set") << QByteArray(" 4 -1 \r\n") << 4 << -1;
        // Modes 0 and 8 are refused while 1 to 7 are kept in these rows; the set has no such
        // range, as 7 and -1 show.
        QTest::newRow("mode 0") << QByteArray(" 0  1 \r\n") << 5 << 1;
        QTest::newRow("mode 8") << QByteArray(" 8  2 \r\n") << 5 << 2;
        QTest::newRow("set 7") << QByteArray(" 5  7 \r\n") << 5 << 7;
        QTest::newRow("decimal point") << QByteArray(" 5.5  1 \r\n") << 5 << 1;
        // The explicit length of 6 keeps the leading zero byte, which would otherwise end the
        // array at once.
        QTest::newRow("binary") << QByteArray("\x00\xff\x01\x02 1", 6) << 5 << 1;
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF 1 2") << 5 << 1;
        QTest::newRow("tab separated") << QByteArray("2\t1") << 2 << 1;
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, mode);
        QFETCH(int, set);
        // The name matches the base name readBack uses.
        writeFile("OPERAZIONI.dat", bytes);
        const ProgramState state = readBack();
        QCOMPARE(int(state.operationMode), mode);
        QCOMPARE(int(state.objectivesSet), set);
    }

    void hugeFilesAreNotReadWhole_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<char>("filler");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("set");
        QTest::newRow("line then junk") << QByteArray(" 2  2 \r\n") << 'x' << 2 << 2;
        QTest::newRow("all blanks") << QByteArray() << ' ' << 5 << 1;
        QTest::newRow("endless digits") << QByteArray() << '7' << 5 << 1;
    }
    void hugeFilesAreNotReadWhole()
    {
        QFETCH(QByteArray, head);
        QFETCH(char, filler);
        QFETCH(int, mode);
        QFETCH(int, set);
        // 64 * 1024 * 1024 filler bytes follow the head; in the endless digits row they make one
        // number far beyond 16 bits, so the defaults 5 and 1 come back.
        writeFile("OPERAZIONI.dat", head + QByteArray(64 * 1024 * 1024, filler));
        const ProgramState state = readBack();
        QCOMPARE(int(state.operationMode), mode);
        QCOMPARE(int(state.objectivesSet), set);
    }

    void notAPlainFile()
    {
        // A folder stands where the file should be: reading falls back to mode 5 and set 1.
        QVERIFY(QDir().mkdir("OPERAZIONI.dat"));
        ProgramState state = readBack();
        QCOMPARE(int(state.operationMode), 5);
        QCOMPARE(int(state.objectivesSet), 1);
        // Saving cannot replace a folder; it fails quietly and leaves the folder alone.
        state.objectivesSet = 2;
        QVERIFY(!saveObjectivesFile(state));
        QVERIFY(QFileInfo("OPERAZIONI.dat").isDir());
        QCOMPARE(int(state.objectivesSet), 2);
    }

    void pipeDoesNotHang()
    {
        // A named pipe with no writer in the file's place: readBack has to return rather than
        // wait, with the set back at 1.
        QCOMPARE(mkfifo("OPERAZIONI.dat", 0600), 0);
        const ProgramState state = readBack();
        QCOMPARE(int(state.objectivesSet), 1);
    }

    void unreadableFile()
    {
        // The root user ignores permission bits, so an unreadable file cannot be made.
        if (geteuid() == 0)
            QSKIP("root reads any file");
        writeFile("OPERAZIONI.dat", " 2  2 \r\n");
        // Write-only: the file exists but cannot be opened for reading, so both settings stay at
        // their defaults.
        QVERIFY(QFile::setPermissions("OPERAZIONI.dat", QFile::WriteOwner));
        const ProgramState state = readBack();
        QCOMPARE(int(state.operationMode), 5);
        QCOMPARE(int(state.objectivesSet), 1);
    }

    void unwritableFolderKeepsOldFileAndSettings()
    {
        if (geteuid() == 0)
            QSKIP("root writes into any folder");
        writeFile("OPERAZIONI.dat", " 1  2 \r\n");
        // The folder becomes read-only, so no new file can be made in it.
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner));
        ProgramState state = readBack();
        // Changes the set from the file's 2 to 1 before saving, so an unchanged file shows that
        // the save wrote nothing.
        state.objectivesSet = 1;
        QVERIFY(!saveObjectivesFile(state));
        QCOMPARE(int(state.objectivesSet), 1);
        QCOMPARE(readFile("OPERAZIONI.dat"), QByteArray(" 1  2 \r\n"));
    }

    void vanishedFolder()
    {
        const QString gone = dir_->path() + "/gone";
        QVERIFY(QDir().mkdir(gone));
        QVERIFY(QDir::setCurrent(gone));
        // The current folder now no longer exists: reading finds nothing, and saving cannot make
        // the file.
        QVERIFY(QDir().rmdir(gone));
        ProgramState state = readBack();
        QCOMPARE(int(state.objectivesSet), 1);
        QVERIFY(!saveObjectivesFile(state));
    }

private:
    // Starts from mode 5 and set 9 so each test can see which values leggiLivelli changed; no case
    // expects the 9 back.
    static ProgramState readBack()
    {
        ProgramState state;
        state.exeBaseName = "OPERAZIONI";
        state.operationMode = 5;
        state.objectivesSet = 9;
        leggiLivelli(state);
        return state;
    }
    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The write must take every byte, or the case would be testing a shorter file.
        QCOMPARE(f.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString &name)
    {
        QFile f(name);
        // A missing file reads as a marker that no expected content equals.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TestObjectivesFile)
#include "tst_objectives_file.moc"
