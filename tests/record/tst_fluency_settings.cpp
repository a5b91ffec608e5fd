// The teacher's fluency times in the program's settings file, beside the access settings.

#include "core/access_settings.h"
#include "record/fluency_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the bytes as PROVA.ini in dir and returns its path, or an empty string if the file cannot
// be opened or not every byte is written.
QString writeIni(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("PROVA.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class TestFluencySettings : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("addition");
        QTest::addColumn<int>("multiplication");
        // Without the [fluidita] group both times take their defaults, 3 and 4.
        QTest::newRow("no group") << QByteArray("[voce]\nattiva=true\n") << 3 << 4;
        QTest::newRow("both") << QByteArray("[fluidita]\nsecondi_addizioni_sottrazioni=2\n"
                                            "secondi_moltiplicazioni_divisioni=7\n")
                              << 2 << 7;
        // A missing key keeps its default while the other key is still read.
        QTest::newRow("one left out") << QByteArray("[fluidita]\nsecondi_moltiplicazioni_divisioni=10\n")
                                      << 3 << 10;
        // Each key is checked on its own: 0 and a word are both rejected, and each falls back to
        // its own default.
        QTest::newRow("out of range and words")
            << QByteArray("[fluidita]\nsecondi_addizioni_sottrazioni=0\n"
                          "secondi_moltiplicazioni_divisioni=tre\n")
            << 3 << 4;
        // 10 is accepted (row above) and 11 is not, so 11 falls back to 3.
        QTest::newRow("too long") << QByteArray("[fluidita]\nsecondi_addizioni_sottrazioni=11\n")
                                  << 3 << 4;
    }
    void read()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, addition);
        QFETCH(int, multiplication);
        QTemporaryDir dir;
        const FluencyTimes times = loadFluencyTimes(writeIni(dir, ini));
        QCOMPARE(times.additionSubtraction, addition);
        QCOMPARE(times.multiplicationDivision, multiplication);
    }

    // The times and the access settings share one file: writing either keeps the other.
    void sharesTheFileWithTheAccessSettings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PROVA.ini"));
        // A file that does not exist yet reads as the defaults.
        QCOMPARE(loadFluencyTimes(path), FluencyTimes{});
        AccessSettings access;
        access.inputMethod = AccessSettings::InputMethod::OneSwitch;
        access.speech = true;
        QVERIFY(saveAccessSettings(path, access));
        const FluencyTimes times{5, 8};
        // Fluency times are written after the access settings, and the access settings are written
        // again after the times, to check both directions.
        QVERIFY(saveFluencyTimes(path, times));
        QCOMPARE(loadAccessSettings(path), access);
        access.inputMethod = AccessSettings::InputMethod::TwoSwitches;
        QVERIFY(saveAccessSettings(path, access));
        QCOMPARE(loadFluencyTimes(path), times);
        QCOMPARE(loadAccessSettings(path), access);
    }

    void writeFailureIsReported()
    {
        QTemporaryDir dir;
        // A folder stands where the settings file should be, so nothing can be written there.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
        QVERIFY(!saveFluencyTimes(dir.filePath(QStringLiteral("folder.ini")), FluencyTimes{5, 6}));
        // Reading that path gives the defaults rather than failing.
        QCOMPARE(loadFluencyTimes(dir.filePath(QStringLiteral("folder.ini"))), FluencyTimes{});
    }
};

QTEST_GUILESS_MAIN(TestFluencySettings)
#include "tst_fluency_settings.moc"
