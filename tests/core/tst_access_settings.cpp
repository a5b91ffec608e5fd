/*
 * Tests the settings file for scanning, switches, dwell, tremor, highlight and speech. It checks
 * where the file lives, that saved values load back unchanged, the group and key each table row is
 * written under, that the table agrees with the struct defaults, the exact bytes of a saved file,
 * how damaged values are repaired, and what happens when the file is missing or cannot be written.
 * The data-driven tests build their expected settings with `with`, which applies a few changes to
 * a default AccessSettings. Each test works inside its own QTemporaryDir. The last test checks
 * that saving leaves the objectives file byte for byte as it was.
 */
#include "core/access_settings.h"
#include "core/objectives_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using S = AccessSettings;
// Registers AccessSettings as a metatype, which lets it be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(AccessSettings)

namespace {
// Writes the given bytes as OPERAZIONI.ini in the temporary folder. It returns an empty path if
// the file cannot be opened or fewer bytes than given are written, so callers check isEmpty()
// before loading.
QString writeIni(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("OPERAZIONI.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Starts from a default AccessSettings so each row lists only the fields that differ from the
// defaults. The `auto` parameter makes this a template that accepts any lambda taking S&.
AccessSettings with(auto change)
{
    AccessSettings s;
    change(s);
    return s;
}
} // namespace

class TestAccessSettings : public QObject {
    Q_OBJECT

private slots:
    // The name is exeBaseName plus ".ini". Its folder must be the folder where the objectives file
    // resolves against the current directory.
    void fileSitsBesideObjectivesFile()
    {
        ProgramState state;
        state.exeBaseName = QStringLiteral("OPERAZIONI");
        QCOMPARE(accessSettingsFileName(state), QStringLiteral("OPERAZIONI.ini"));
        QCOMPARE(QFileInfo(accessSettingsPath(state)).dir(),
                 QFileInfo(QDir::current().filePath(objectivesFileName(state))).dir());
    }

    // Every value a teacher can choose comes back as it was written.
    void roundTrip_data()
    {
        QTest::addColumn<AccessSettings>("settings");
        QTest::newRow("defaults") << AccessSettings{};
        QTest::newRow("one switch, every value changed") << with([](S &s) {
            s.inputMethod = S::InputMethod::OneSwitch;
            s.scanIntervalMs = 500;
            s.firstStopExtraMs = 0;
            s.roundsBeforePause = 5;
            s.switchInput = S::SwitchInput::MouseClick;
            s.acceptanceMs = 500;
            s.pauseAfterChoiceMs = 0;
            s.highlightSize = S::HighlightSize::Large;
            s.speech = true;
            s.readHighlighted = true;
        });
        QTest::newRow("two switches, longest times") << with([](S &s) {
            s.inputMethod = S::InputMethod::TwoSwitches;
            s.scanIntervalMs = 5000;
            s.firstStopExtraMs = 3700;
            s.roundsBeforePause = 1;
            s.switchInput = S::SwitchInput::AnyKey;
            s.acceptanceMs = 120;
            s.pauseAfterChoiceMs = 2000;
        });
        QTest::newRow("dwell, shortest rest, no tolerance") << with([](S &s) {
            s.inputMethod = S::InputMethod::Dwell;
            s.dwellMs = 500;
            s.tolerancePx = 0;
        });
        QTest::newRow("dwell, longest rest, widest tolerance") << with([](S &s) {
            s.inputMethod = S::InputMethod::Dwell;
            s.dwellMs = 3000;
            s.tolerancePx = 30;
        });
        QTest::newRow("enter as switch") << with([](S &s) { s.switchInput = S::SwitchInput::Enter; });
    }
    void roundTrip()
    {
        QFETCH(AccessSettings, settings);
        QTemporaryDir dir;
        // The folder is new, so no file exists yet and saveAccessSettings must create it rather
        // than edit one.
        const QString path = dir.filePath(QStringLiteral("OPERAZIONI.ini"));
        QVERIFY(saveAccessSettings(path, settings));
        QCOMPARE(loadAccessSettings(path), settings);
    }

    // Each row of the settings table, at each end of its range (every word of a choice), is
    // written under its own group and key as the file has always held it, and read back.
    void everyRowRoundTrips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");   // as written in the file
        QTest::addColumn<AccessSettings>("settings");
        // Generates one row per value a table row can hold: every word of a choice, the min and
        // max of a number, and both values of a flag. Each data row is named "key=text".
        for (const AccessSettingRow &row : accessSettingRows()) {
            const QString key = QString::fromLatin1(row.key);
            auto add = [&](const QString &text, const AccessSettings &s) {
                QTest::addRow("%s=%s", row.key, qPrintable(text)) << key << text << s;
            };
            switch (row.kind) {
            case AccessSettingRow::Kind::Choice:
                // The index i selects both the word expected in the file and the choice that
                // setChoice stores.
                for (size_t i = 0; i < row.words.size(); ++i)
                    add(QString::fromLatin1(row.words[i]),
                        with([&](S &s) { row.setChoice(s, int(i)); }));
                break;
            case AccessSettingRow::Kind::Number:
                for (int value : {row.min, row.max})
                    add(QString::number(value), with([&](S &s) { s.*row.number = value; }));
                break;
            case AccessSettingRow::Kind::Flag:
                for (bool value : {true, false})
                    add(value ? QStringLiteral("true") : QStringLiteral("false"),
                        with([&](S &s) { s.*row.flag = value; }));
                break;
            }
        }
    }
    void everyRowRoundTrips()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(AccessSettings, settings);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("OPERAZIONI.ini"));
        QVERIFY(saveAccessSettings(path, settings));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Table keys have the form "group/key", so the split must give exactly two parts.
        const QStringList groupAndKey = key.split(QLatin1Char('/'));
        QCOMPARE(groupAndKey.size(), 2);
        const QByteArray section = "[" + groupAndKey[0].toLatin1() + "]\n";
        const qsizetype at = bytes.indexOf(section);
        QVERIFY2(at >= 0, bytes.constData());
        // The group runs from its header up to the newline before the next "[" header, or to the
        // end of the file. Because the length is end - at + 1, that newline is kept. For example,
        // with "[a]\nx=1\n\n[b]" the group is "[a]\nx=1\n\n", so the last key's line still ends in
        // "\n".
        const qsizetype end = bytes.indexOf("\n[", at);
        const QByteArray group = bytes.mid(at, end < 0 ? -1 : end - at + 1);
        // The leading "\n" makes the key match only at the start of a line. For the first key in a
        // group, that newline is the one ending the section header.
        const QByteArray line = "\n" + groupAndKey[1].toLatin1() + "=" + text.toLatin1() + "\n";
        QVERIFY2(group.contains(line), bytes.constData());
        QCOMPARE(loadAccessSettings(path), settings);
    }

    // The table's defaults are those a new AccessSettings holds, and a file with nothing in it
    // gives them.
    void tableDefaultsAreTheSettingsDefaults()
    {
        const AccessSettings d;
        for (const AccessSettingRow &row : accessSettingRows()) {
            if (row.kind != AccessSettingRow::Kind::Number)
                continue;
            // A number row with `follows` takes its default from another field of the default
            // settings; other rows use their own fallback.
            const int expected = row.follows ? d.*row.follows : row.fallback;
            QVERIFY2(d.*row.number == expected, row.key);
            QVERIFY2(row.min <= expected && expected <= row.max, row.key);
            // Both the default and the step must be multiples of grain. This matches badValues,
            // where an interval of 1234 reads back as 1200.
            QVERIFY2(expected % row.grain == 0 && row.step % row.grain == 0, row.key);
            // Looking up the row by its member pointer must return this same table entry, compared
            // by address.
            QCOMPARE(accessNumberRow(row.number), &row);
        }
    }

    // The whole file, byte for byte, as teachers' copies of it hold it; groups the program does
    // not own stay.
    void fileBytes()
    {
        QTemporaryDir dir;
        // The groups fluidita and puntamento/altro are not the program's own; the expected bytes
        // show that both survive the save.
        const QString path = writeIni(dir, "[fluidita]\nsomma=3\n[puntamento]\naltro=1\n");
        QVERIFY(!path.isEmpty());
        AccessSettings s;
        s.inputMethod = S::InputMethod::Dwell;
        s.switchInput = S::SwitchInput::MouseClick;
        s.firstStopExtraMs = 10000;
        s.acceptanceMs = 350;
        s.highlightSize = S::HighlightSize::Large;
        s.speech = true;
        s.tolerancePx = 0;
        QVERIFY(saveAccessSettings(path, s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Groups come out in alphabetical order with a blank line between them, and keys are
        // sorted within each group. altro is kept among the puntamento keys. Fields the test did
        // not set, such as sosta_ms=1200 and intervallo_ms=1500, are written with their default
        // values.
        QCOMPARE(file.readAll(), QByteArray("[evidenziazione]\n"
                                            "dimensione=grande\n\n"
                                            "[fluidita]\n"
                                            "somma=3\n\n"
                                            "[ingresso]\n"
                                            "metodo=puntamento\n"
                                            "sensore=clic\n\n"
                                            "[puntamento]\n"
                                            "altro=1\n"
                                            "sosta_ms=1200\n"
                                            "tolleranza_px=0\n\n"
                                            "[scansione]\n"
                                            "giri_prima_della_pausa=3\n"
                                            "intervallo_ms=1500\n"
                                            "prima_fermata_extra_ms=10000\n\n"
                                            "[tremore]\n"
                                            "accettazione_ms=350\n"
                                            "pausa_dopo_scelta_ms=500\n\n"
                                            "[voce]\n"
                                            "attiva=true\n"
                                            "leggi_tasto_evidenziato=false\n"));
    }

    // Whatever a hand-edited or damaged file holds, the value in question falls back to its
    // default or is brought into its range, and the others are still read.
    void badValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<AccessSettings>("expected");
        const AccessSettings d;
        QTest::newRow("empty file") << QByteArray() << d;
        // The length 9 is passed explicitly because the embedded \x00 would otherwise end the
        // literal at its first byte.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[[[=\x01\n", 9) << d;
        // The unknown method word is dropped to its default, while sensore in the same group is
        // still read.
        QTest::newRow("unknown method")
            << QByteArray("[ingresso]\nmetodo=telepatia\nsensore=invio\n")
            << with([](S &s) { s.switchInput = S::SwitchInput::Enter; });
        // The upper-case word is still recognised as the one-switch method.
        QTest::newRow("method in capitals") << QByteArray("[ingresso]\nmetodo=UN-SENSORE\n")
                                            << with([](S &s) { s.inputMethod = S::InputMethod::OneSwitch; });
        QTest::newRow("interval too short")
            << QByteArray("[scansione]\nintervallo_ms=10\nprima_fermata_extra_ms=800\n")
            << with([](S &s) { s.scanIntervalMs = 500; s.firstStopExtraMs = 800; });
        // An interval that is too long is clamped to 5000. Because prima_fermata_extra_ms is
        // absent, it follows the interval and is 5000 too. Compare "interval too short", where an
        // explicit 800 is kept while the interval becomes 500.
        QTest::newRow("interval too long, first stop follows it")
            << QByteArray("[scansione]\nintervallo_ms=99999\n")
            << with([](S &s) { s.scanIntervalMs = 5000; s.firstStopExtraMs = 5000; });
        // The interval is brought onto a multiple of 100 ms: 1234 becomes 1200, and the first stop
        // follows it.
        QTest::newRow("interval off the tenth of a second")
            << QByteArray("[scansione]\nintervallo_ms=1234\n")
            << with([](S &s) { s.scanIntervalMs = 1200; s.firstStopExtraMs = 1200; });
        QTest::newRow("interval negative") << QByteArray("[scansione]\nintervallo_ms=-3\n")
                                           << with([](S &s) { s.scanIntervalMs = 500; s.firstStopExtraMs = 500; });
        // Text, inf and nan are not numbers to clamp, so both the interval and the first stop keep
        // their defaults.
        QTest::newRow("interval not a number") << QByteArray("[scansione]\nintervallo_ms=presto\n") << d;
        QTest::newRow("interval infinite") << QByteArray("[scansione]\nintervallo_ms=inf\n") << d;
        QTest::newRow("interval nan") << QByteArray("[scansione]\nintervallo_ms=nan\n") << d;
        QTest::newRow("first stop negative")
            << QByteArray("[scansione]\nprima_fermata_extra_ms=-100\n")
            << with([](S &s) { s.firstStopExtraMs = 0; });
        QTest::newRow("rounds zero") << QByteArray("[scansione]\ngiri_prima_della_pausa=0\n")
                                     << with([](S &s) { s.roundsBeforePause = 1; });
        // 1e30 is read as a number and clamped to the maximum of 5 rounds.
        QTest::newRow("rounds huge") << QByteArray("[scansione]\ngiri_prima_della_pausa=1e30\n")
                                     << with([](S &s) { s.roundsBeforePause = 5; });
        QTest::newRow("acceptance too long") << QByteArray("[tremore]\naccettazione_ms=9000\n")
                                             << with([](S &s) { s.acceptanceMs = 500; });
        // An empty value falls back to its default, while the negative pause is raised to 0.
        QTest::newRow("pause negative, acceptance empty")
            << QByteArray("[tremore]\npausa_dopo_scelta_ms=-1\naccettazione_ms=\n")
            << with([](S &s) { s.pauseAfterChoiceMs = 0; });
        QTest::newRow("pause too long") << QByteArray("[tremore]\npausa_dopo_scelta_ms=2001\n")
                                        << with([](S &s) { s.pauseAfterChoiceMs = 2000; });
        // Neither the unknown size nor "forse" is a recognised word, so both keep their defaults.
        QTest::newRow("highlight unknown, speech yes-word")
            << QByteArray("[evidenziazione]\ndimensione=enorme\n[voce]\nattiva=forse\n") << d;
        // The number 1 reads as true and 0 as false.
        QTest::newRow("flags as numbers")
            << QByteArray("[voce]\nattiva=1\nleggi_tasto_evidenziato=0\n")
            << with([](S &s) { s.speech = true; });
        QTest::newRow("dwell method") << QByteArray("[ingresso]\nmetodo=puntamento\n")
                                      << with([](S &s) { s.inputMethod = S::InputMethod::Dwell; });
        QTest::newRow("dwell too short, tolerance negative")
            << QByteArray("[puntamento]\nsosta_ms=100\ntolleranza_px=-4\n")
            << with([](S &s) { s.dwellMs = 500; s.tolerancePx = 0; });
        QTest::newRow("dwell too long, tolerance too wide")
            << QByteArray("[puntamento]\nsosta_ms=60000\ntolleranza_px=31\n")
            << with([](S &s) { s.dwellMs = 3000; s.tolerancePx = 30; });
        // 1349 becomes 1300. The word "molta" leaves the tolerance at its default rather than
        // clamping it.
        QTest::newRow("dwell off the tenth of a second, tolerance a word")
            << QByteArray("[puntamento]\nsosta_ms=1349\ntolleranza_px=molta\n")
            << with([](S &s) { s.dwellMs = 1300; });
        // Keys that appear before any section header are not matched to any group, so nothing
        // changes.
        QTest::newRow("keys without section") << QByteArray("metodo=un-sensore\nintervallo_ms=600\n") << d;
    }
    void badValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(AccessSettings, expected);
        QTemporaryDir dir;
        const QString path = writeIni(dir, ini);
        QVERIFY(!path.isEmpty());
        QCOMPARE(loadAccessSettings(path), expected);
    }

    // A missing file and a folder with the file's name both give the default settings.
    void missingOrNotAFileGivesDefaults()
    {
        QTemporaryDir dir;
        QCOMPARE(loadAccessSettings(dir.filePath(QStringLiteral("none.ini"))), AccessSettings{});
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
        QCOMPARE(loadAccessSettings(dir.filePath(QStringLiteral("folder.ini"))), AccessSettings{});
    }

    // Being root does not help here: a folder cannot be written as a file, nor can a file be made
    // under a plain file.
    void writeFailureIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
        AccessSettings s;
        s.speech = true;
        QVERIFY(!saveAccessSettings(dir.filePath(QStringLiteral("folder.ini")), s));
        const QString plain = writeIni(dir, "x");
        // Writing a path beneath a plain file must fail, because a file cannot contain other
        // files.
        QVERIFY(!saveAccessSettings(plain + QStringLiteral("/under.ini"), s));
    }

    // objectivesFileName is resolved against the current directory, so the test switches into the
    // temporary folder and switches back at the end.
    void objectivesFileStaysAsItIs()
    {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        ProgramState state;
        state.exeBaseName = QStringLiteral("OPERAZIONI");
        // Odd but valid bytes that a rewrite would normalise.
        const QByteArray bytes(" 3,2\r\n\r\ntrailing words\n");
        {
            QFile f(objectivesFileName(state));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        AccessSettings s;
        s.inputMethod = S::InputMethod::OneSwitch;
        QVERIFY(saveAccessSettings(accessSettingsPath(state), s));
        QCOMPARE(loadAccessSettings(accessSettingsPath(state)), s);
        QFile f(objectivesFileName(state));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        QVERIFY(QDir::setCurrent(old));
    }
};

// Runs the tests with a QCoreApplication, since none of them needs a GUI.
QTEST_GUILESS_MAIN(TestAccessSettings)
#include "tst_access_settings.moc"
