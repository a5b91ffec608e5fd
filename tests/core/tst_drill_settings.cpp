/*
 * Checks the drill choices kept in ProgramState: chooseObjective and chooseLevel return the label
 * shown and set the ranges and texts, numbers out of range change nothing, baseNameOfProgram drops
 * folder and extension, and stepObjectivesSet flips the set and rewrites the objectives file. init
 * gives each test a new temporary folder and makes it current, so files named after exeBaseName
 * are read and written there and never meet another test's files.
 */
#include "core/drill_settings.h"
#include "core/objectives_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDrillSettings : public QObject {
    Q_OBJECT

private slots:
    // Resetting dir_ destroys the previous test's QTemporaryDir, which removes that folder.
    void init()
    {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        QDir::setCurrent(dir_->path());
    }

    void objectiveLabels_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("label");
        // minCode and maxCode are the range of layout codes the objective allows, such as 7 to 12
        // for objective 5.
        QTest::addColumn<int>("minCode");
        QTest::addColumn<int>("maxCode");
        QTest::newRow("1") << 1 << "Obiettivo n.1:     CALCOLO DEL RISULTATO" << 1 << 1;
        QTest::newRow("2") << 2 << "Obiettivo n.2:     CALCOLO DEL TERMINE" << 2 << 3;
        QTest::newRow("3") << 3 << "Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"
                           << 1 << 3;
        QTest::newRow("4") << 4 << "Obiettivo n.4:     CALCOLO DEL NUMERO" << 1 << 6;
        QTest::newRow("5") << 5 << "Obiettivo n.5:     CALCOLO DEL SEGNO" << 7 << 12;
        QTest::newRow("6") << 6 << "Obiettivo n.6:     CALCOLO CASUALE DEL NUMERO O DEL SEGNO"
                           << 1 << 12;
    }
    void objectiveLabels()
    {
        QFETCH(int, k);
        QFETCH(QString, label);
        QFETCH(int, minCode);
        QFETCH(int, maxCode);
        ProgramState state;
        QCOMPARE(chooseObjective(state, k), label);
        // objectiveText is the part of the label that follows the "Obiettivo n.k:" prefix and its
        // padding.
        QVERIFY(label.endsWith(state.objectiveText));
        QCOMPARE(int(state.layoutCodeMin), minCode);
        QCOMPARE(int(state.layoutCodeMax), maxCode);
    }

    void levelLabels_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("rangeMin");
        QTest::addColumn<int>("rangeMax");
        QTest::newRow("1") << 1 << "Livello n.1:         NUMERO MASSIMO da  1 a 30" << 1 << 30;
        QTest::newRow("2") << 2 << "Livello n.2:         NUMERO MASSIMO da  30 a 60" << 30 << 60;
        QTest::newRow("3") << 3 << "Livello n.3:         NUMERO MASSIMO da  60 a 99" << 60 << 99;
        QTest::newRow("4") << 4 << "Livello n.4:         NUMERO MASSIMO da  1 a 99" << 1 << 99;
    }
    void levelLabels()
    {
        QFETCH(int, n);
        QFETCH(QString, label);
        QFETCH(int, rangeMin);
        QFETCH(int, rangeMax);
        ProgramState state;
        QCOMPARE(chooseLevel(state, n), label);
        QCOMPARE(int(state.levelNumber), n);
        QCOMPARE(int(state.rangeMin), rangeMin);
        QCOMPARE(int(state.rangeMax), rangeMax);
        // The prefix "Livello n.1:" is 12 characters and nine spaces follow it, so mid(21) leaves
        // levelText starting at "NUMERO MASSIMO".
        QCOMPARE(state.levelText, label.mid(21));
    }

    void outOfRangeChoicesChangeNothing()
    {
        ProgramState state;
        chooseObjective(state, 5);
        chooseLevel(state, 2);
        // After valid choices 5 and 2, the out-of-range 7 and 0 return empty labels and leave the
        // earlier texts and numbers in place.
        QVERIFY(chooseObjective(state, 7).isEmpty());
        QVERIFY(chooseLevel(state, 0).isEmpty());
        QCOMPARE(state.objectiveText, QString("CALCOLO DEL SEGNO"));
        QCOMPARE(int(state.levelNumber), 2);
    }

    void baseName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::newRow("built") << "/usr/bin/OPERAZIONI" << "OPERAZIONI";
        QTest::newRow("relative") << "./ADDIZIONI" << "ADDIZIONI";
        QTest::newRow("bare") << "ADDIZIONI" << "ADDIZIONI";
        // A Windows-style path also loses its folder and its ".exe" extension.
        QTest::newRow("extension") << "C:/scuola/DIVISIONI.exe" << "DIVISIONI";
    }
    void baseName()
    {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QCOMPARE(baseNameOfProgram(path), base);
    }

    // Set 2 in the file; stepping shows set 1 and rewrites the file with set 1.
    void stepFromSetTwo()
    {
        // The line holds mode 5 and set 2; a step should change only the set field and keep this
        // exact layout, blanks and CRLF included.
        writeFile("OPERAZIONI.dat", " 5  2 \r\n");
        ProgramState state;
        state.exeBaseName = QStringLiteral("OPERAZIONI");
        leggiLivelli(state);
        QCOMPARE(int(state.objectivesSet), 2);
        stepObjectivesSet(state);
        QCOMPARE(int(state.objectivesSet), 1);
        QCOMPARE(readFile("OPERAZIONI.dat"), QByteArray(" 5  1 \r\n"));
        stepObjectivesSet(state);
        QCOMPARE(readFile("OPERAZIONI.dat"), QByteArray(" 5  2 \r\n"));
    }

    void stepTurnsAnythingAboveTwoIntoOne_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("7") << 7 << 1;
        QTest::newRow("largest") << 32767 << 1;
        QTest::newRow("0") << 0 << 1;
        // The rows show the rule: a set below 2 rises by one (0 to 1, -4 to -3, 1 to 2), and 2 or
        // more becomes 1, including the row named largest.
        QTest::newRow("negative") << -4 << -3;
    }
    void stepTurnsAnythingAboveTwoIntoOne()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        ProgramState state;
        // exeBaseName names the file the step rewrites, here OPERAZIONI.dat in the test's folder.
        state.exeBaseName = "OPERAZIONI";
        state.operationMode = 5;
        state.objectivesSet = Integer(before);
        stepObjectivesSet(state);
        QCOMPARE(int(state.objectivesSet), after);
    }

    // The choices stay as they were when the set changes: only the next choice replaces them.
    void stepKeepsEarlierChoices()
    {
        ProgramState state;
        state.exeBaseName = "OPERAZIONI";
        chooseObjective(state, 2);
        chooseLevel(state, 3);
        stepObjectivesSet(state);
        QCOMPARE(state.objectiveText, QString("CALCOLO DEL TERMINE"));
        QCOMPARE(int(state.levelNumber), 3);
    }

private:
    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &name)
    {
        QFile f(name);
        // A missing file reads as "<missing>", so comparisons can tell it apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // dir_ holds the current test's temporary folder, which is also the working folder while the
    // test runs.
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TestDrillSettings)
#include "tst_drill_settings.moc"
