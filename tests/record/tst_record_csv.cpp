/*
 * Tests the CSV export helpers byte for byte, each data-driven test pairing a `_data` table with a
 * slot that fetches its columns by name. Single fields, the right-share percentage, the drills
 * file, the facts file and the facts file's path are checked separately, so a failing row points
 * at the helper that broke.
 */
#include "record/record_csv.h"

#include <QTest>

class TestRecordCsv : public QObject {
    Q_OBJECT

private slots:
    void field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Anna" << "Anna";
        QTest::newRow("accented, no quoting") << "Niccolò Àlberti" << "Niccolò Àlberti";
        // The separator is a semicolon, so a semicolon forces quoting while a comma (next rows)
        // and accented letters do not.
        QTest::newRow("semicolon") << "Rossi; Anna" << "\"Rossi; Anna\"";
        // Each inner quote is doubled and the whole field is wrapped, so `Anna "Nina"` gains four
        // extra quote marks.
        QTest::newRow("quotes doubled") << "Anna \"Nina\"" << "\"Anna \"\"Nina\"\"\"";
        QTest::newRow("line break") << "Anna\nRossi" << "\"Anna\nRossi\"";
        QTest::newRow("comma needs nothing") << "Rossi, Anna" << "Rossi, Anna";
        QTest::newRow("empty") << "" << "";
    }
    void field()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvField(text), field);
    }

    void percent_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("posed");
        QTest::addColumn<QString>("text");
        // Shown with one decimal and a comma: 17/20 is 85,0 and 2/3 rounds to 66,7.
        QTest::newRow("17 of 20") << 17 << 20 << "85,0";
        QTest::newRow("2 of 3") << 2 << 3 << "66,7";
        QTest::newRow("all") << 20 << 20 << "100,0";
        // Zero operations posed gives an empty cell rather than a division by zero.
        QTest::newRow("nothing posed") << 0 << 0 << "";
    }
    void percent()
    {
        QFETCH(int, right);
        QFETCH(int, posed);
        QFETCH(QString, text);
        QCOMPARE(rightSharePercent(right, posed), text);
    }

    // The whole file for two drills, byte for byte. The counts are named for what they count:
    // 17 operations right and 4 wrong answers typed of 20 operations posed. The drill left
    // before its end has no grade, although an older program gave it one.
    void wholeFile()
    {
        DrillSummary a;
        // The name mixes a semicolon, quotes and an accented letter, so every quoting rule shows
        // up in one row.
        a.pupilName = QStringLiteral("Dell'Òrto; \"Gigi\"");
        a.started = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 30));
        a.operationMode = 5;
        a.objectiveText = QStringLiteral("Calcolo del risultato");
        // The trailing space is dropped in the output but the inner double space is kept.
        a.levelText = QStringLiteral("NUMERO MASSIMO da  1 a 30 ");
        a.right = 17;
        a.wrong = 4;
        a.posed = 20;
        a.totalSeconds = 312;
        a.gradeNumber = 8;
        a.gradeText = QStringLiteral("DISTINTO");
        a.finished = true;
        DrillSummary b;
        b.started = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
        b.operationMode = 3;
        b.objectiveText = QStringLiteral("Calcolo del segno:  =  <  >");
        b.levelText = QStringLiteral("NUMERO MASSIMO da 60 a 99");
        b.right = 2;
        b.wrong = 1;
        b.posed = 3;
        b.totalSeconds = 40;
        b.gradeNumber = 10;
        b.gradeText = QStringLiteral("OTTIMO");
        // An unfinished drill: its grade of 10 must not appear, leaving the Voto and Giudizio
        // cells empty.
        b.finished = false;

        // Lines end in CR LF; the date is day/month/year and the seconds of the start time are
        // dropped, so 08:05:30 becomes 08:05.
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "Alunno;Data;Ora;Operazione;Obiettivo;Livello;Operazioni esatte;Risposte errate;"
            "Operazioni poste;% operazioni esatte;Tempo (s);Voto;Giudizio;Completato\r\n"
            "\"Dell'\xC3\x92rto; \"\"Gigi\"\"\";09/03/2026;08:05;divisioni;Calcolo del risultato;"
            "NUMERO MASSIMO da  1 a 30;17;4;20;85,0;312;8;DISTINTO;s\xC3\xAC\r\n"
            ";10/03/2026;14:00;addizioni e sottrazioni;Calcolo del segno:  =  <  >;"
            "NUMERO MASSIMO da 60 a 99;2;1;3;66,7;40;;;no\r\n";
        QCOMPARE(drillsCsv({a, b}), expected);
    }

    // The facts file, byte for byte: pupils in the order given, facts by operation and cell,
    // states under the fluency times given, facts never met left out.
    void factsFile()
    {
        const QDateTime day(QDate(2026, 3, 9), QTime(8, 5));
        // Builds one meeting `days` after the 9 March start, so 2 gives 11/03 and 30 gives 08/04.
        auto meeting = [&](int days, bool right, std::optional<int> seconds) {
            FactMeeting m;
            m.when = day.addDays(days);
            m.rightFirstTry = right;
            m.seconds = seconds;
            return m;
        };
        PupilFactMeetings gigi{QStringLiteral("Dell'Òrto; \"Gigi\""), {}};
        // Given as division, addition, subtraction, multiplication; the output reorders them by
        // operation and drops the multiplication that has no meetings.
        gigi.facts << FactMeetings{Fact{Operation::Division, 7, 8}, {meeting(0, true, 3)}}
                   << FactMeetings{Fact{Operation::Addition, 10, 0},
                                   {meeting(0, false, 9), meeting(2, true, 1)}}
                   << FactMeetings{Fact{Operation::Subtraction, 7, 5}, {meeting(1, true, 3)}}
                   << FactMeetings{Fact{Operation::Multiplication, 2, 3}, {}};
        PupilFactMeetings nobody{QString(), {}};
        nobody.facts << FactMeetings{Fact{Operation::Multiplication, 9, 9}, {meeting(30, true, 2)}};
        const QByteArray header = "\xEF\xBB\xBF" "Alunno;Operazione;a;b;Stato;Incontri;Ultima data\r\n";
        const QByteArray gigiName = "\"Dell'\xC3\x92rto; \"\"Gigi\"\"\"";
        // Under the default times 3 s right is "lento" for the subtraction but "sicuro" for the
        // division.
        QCOMPARE(factsCsv({gigi, nobody}, FluencyTimes{}),
                 header
                     + gigiName + ";addizione;10;0;da ripassare;2;11/03/2026\r\n"
                     + gigiName + ";sottrazione;7;5;lento;1;10/03/2026\r\n"
                     + gigiName + ";divisione;7;8;sicuro;1;09/03/2026\r\n"
                     ";moltiplicazione;9;9;sicuro;1;08/04/2026\r\n");
        // A longer time for + and - makes the subtraction fluent.
        QVERIFY(factsCsv({gigi}, FluencyTimes{4, 4}).contains(";sottrazione;7;5;sicuro;1;"));
        // No pupils still yields the header.
        QCOMPARE(factsCsv({}, FluencyTimes{}), header);
    }

    void factsFileBesideTheDrills_data()
    {
        QTest::addColumn<QString>("drills");
        QTest::addColumn<QString>("facts");
        QTest::newRow("csv") << "/a/registro-classe.csv" << "/a/registro-classe-fatti.csv";
        // The extension is matched whatever its case and replaced by a lower-case one.
        QTest::newRow("upper case") << "/a/R.CSV" << "/a/R-fatti.csv";
        // With no extension the suffix and `.csv` are simply appended.
        QTest::newRow("no extension") << "/a/registro" << "/a/registro-fatti.csv";
    }
    void factsFileBesideTheDrills()
    {
        QFETCH(QString, drills);
        QFETCH(QString, facts);
        QCOMPARE(factsCsvPath(drills), facts);
    }
};

QTEST_GUILESS_MAIN(TestRecordCsv)
#include "tst_record_csv.moc"
