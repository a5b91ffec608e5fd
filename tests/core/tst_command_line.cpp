// The command line: what each start asks for, and the names of classes it refuses because they
// would reach outside the class's folder or make awkward files.

#include "core/command_line.h"

#include <QTest>

// Runs the rows below through readCommandLine one by one, then checks that the help text and the
// manual page both list every option that commandLineOptions() gives.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void readsTheArguments_data();
    void readsTheArguments();
    void helpAndManualPageTellTheSame();
};

// Each row holds the arguments without the program path, the expected action as an int, the class
// name, the user-folder flag, and a part of the refusal message, or nothing when there should be
// none.
void TestCommandLine::readsTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("userFolder");
    QTest::addColumn<QString>("problem");   // a part of the message when refused

    // The actions go into the table as ints, so the column needs no metatype for the enum and the
    // test compares int(line.action).
    const int run = int(CommandLine::Action::Run);
    const int help = int(CommandLine::Action::Help);
    const int version = int(CommandLine::Action::Version);
    const int refuse = int(CommandLine::Action::Refuse);
    const QString unsafe = QStringLiteral("non si può usare");

    QTest::newRow("nothing") << QStringList{} << run << QString() << false << QString();
    QTest::newRow("--help") << QStringList{"--help"} << help << QString() << false << QString();
    QTest::newRow("-h") << QStringList{"-h"} << help << QString() << false << QString();
    // A help request still wins when a valid class comes before it, and the class name then stays
    // empty.
    QTest::newRow("help wins over a class")
        << QStringList{"--classe", "3A", "--help"} << help << QString() << false << QString();
    QTest::newRow("--version") << QStringList{"--version"} << version << QString() << false
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << version << QString() << false << QString();
    QTest::newRow("class") << QStringList{"--classe", "3A"} << run << "3A" << false << QString();
    QTest::newRow("class with =") << QStringList{"--classe=4B"} << run << "4B" << false
                                  << QString();
    QTest::newRow("class in another alphabet and accents")
        << QStringList{"--classe", "Città_5ª-bis"} << run << "Città_5ª-bis" << false << QString();
    // 40 characters is the longest name accepted; the row with 41 characters below is refused,
    // which pins the limit at exactly 40.
    QTest::newRow("class of 40 characters")
        << QStringList{"--classe", QString(40, 'a')} << run << QString(40, 'a') << false
        << QString();
    QTest::newRow("user folder") << QStringList{"--cartella-utente"} << run << QString() << true
                                 << QString();
    QTest::newRow("user folder and class")
        << QStringList{"--cartella-utente", "--classe", "3A"} << run << "3A" << true << QString();

    // Every refused name expects an empty className and the same "non si può usare" text, whether
    // the name would leave the folder (.., /, \), hide the file, add an extension, or bring
    // blanks, dashes, shell or wildcard marks or control characters.
    QTest::newRow("parent folder") << QStringList{"--classe", "../3A"} << refuse << QString()
                                   << false << unsafe;
    QTest::newRow("path") << QStringList{"--classe", "/tmp/3A"} << refuse << QString() << false
                          << unsafe;
    QTest::newRow("backslash") << QStringList{"--classe", "3\\A"} << refuse << QString() << false
                               << unsafe;
    QTest::newRow("hidden file") << QStringList{"--classe", ".3A"} << refuse << QString() << false
                                 << unsafe;
    QTest::newRow("dot inside") << QStringList{"--classe", "3A.v2"} << refuse << QString()
                                << false << unsafe;
    QTest::newRow("blank") << QStringList{"--classe", "3 A"} << refuse << QString() << false
                           << unsafe;
    QTest::newRow("empty") << QStringList{"--classe="} << refuse << QString() << false << unsafe;
    QTest::newRow("leading dash") << QStringList{"--classe", "-3A"} << refuse << QString()
                                  << false << unsafe;
    QTest::newRow("shell marks") << QStringList{"--classe", "3A;rm"} << refuse << QString()
                                 << false << unsafe;
    QTest::newRow("wildcard") << QStringList{"--classe", "3*"} << refuse << QString() << false
                              << unsafe;
    QTest::newRow("control character") << QStringList{"--classe", "3A\n"} << refuse << QString()
                                       << false << unsafe;
    QTest::newRow("41 characters") << QStringList{"--classe", QString(41, 'a')} << refuse
                                   << QString() << false << unsafe;
    // Two classes and a missing name are refused with their own messages, not the one for unsafe
    // names.
    QTest::newRow("two classes") << QStringList{"--classe", "3A", "--classe", "3B"} << refuse
                                 << QString() << false << "una sola classe";
    QTest::newRow("class without its name") << QStringList{"--classe"} << refuse << QString()
                                            << false << "Manca il nome della classe";
    QTest::newRow("unknown option") << QStringList{"--vesion"} << refuse << QString() << false
                                    << "Opzione sconosciuta: --vesion";
    QTest::newRow("unknown short option") << QStringList{"-x"} << refuse << QString() << false
                                          << "Opzione sconosciuta: -x";
    // Any bare word is refused as a non-option, and the message quotes it.
    QTest::newRow("a file") << QStringList{"compiti.dat"} << refuse << QString() << false
                            << "«compiti.dat» non è un'opzione";
}

void TestCommandLine::readsTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, className);
    QFETCH(bool, userFolder);
    QFETCH(QString, problem);

    // readCommandLine gets the list the way argv comes, with the program path first, and the rows
    // leave that path out.
    arguments.prepend(QStringLiteral("/usr/bin/OPERAZIONI"));
    const CommandLine line = readCommandLine(arguments);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.className, className);
    // userFolder is checked only for Run and Refuse, so its value after Help or Version does not
    // matter.
    if (line.action == CommandLine::Action::Run || line.action == CommandLine::Action::Refuse)
        QCOMPARE(line.userFolder, userFolder);
    // The message is matched by contains, so its wording around the checked part can change
    // without breaking the test.
    if (problem.isEmpty())
        QVERIFY2(line.problem.isEmpty(), qPrintable(line.problem));
    else
        QVERIFY2(line.problem.contains(problem), qPrintable(line.problem));
}

void TestCommandLine::helpAndManualPageTellTheSame()
{
    const QString help = helpText(QStringLiteral("OPERAZIONI"));
    // The date is passed in, so the .TH header, and with it the whole page, is the same on every
    // run.
    const QString page = manualPage(QStringLiteral("OPERAZIONI"), QStringLiteral("2026-12-13"));
    QVERIFY(help.startsWith(QStringLiteral("Uso: OPERAZIONI [opzioni]\n")));
    QVERIFY(page.startsWith(QStringLiteral(".TH OPERAZIONI 1 \"2026-12-13\" \"OPERAZIONI ")
                            + programVersion() + QLatin1Char('"')));
    // Every option in both, the manual page's dashes escaped for roff.
    for (const OptionText &o : commandLineOptions()) {
        // The last name of each option is the one checked with two dashes in front.
        const QString longName = o.names.last();
        QVERIFY2(help.contains(QStringLiteral("--") + longName), qPrintable(longName));
        QString escaped = longName;
        // roff reads a plain "-" as a hyphen, so each dash is escaped: "cartella-utente" is looked
        // for as \fB\-\-cartella\-utente\fR, between the bold-on and bold-off marks.
        escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        QVERIFY2(page.contains(QStringLiteral("\\fB\\-\\-") + escaped + QStringLiteral("\\fR")),
                 qPrintable(longName));
    }
    // No line of help wider than a terminal.
    for (const QString &l : help.split(QLatin1Char('\n')))
        QVERIFY2(l.size() <= 79, qPrintable(l));
    // The page is plain ASCII (accents as groff's named code points), so it reads the same in
    // any locale.
    for (const QChar c : page)
        QVERIFY2(c.unicode() < 128, qPrintable(QString(c)));
    // The accented "ò" must appear as groff's named code point, which also proves accents are
    // turned into escapes rather than dropped.
    QVERIFY(page.contains(QStringLiteral("pu\\[u00F2]")));   // "può"
    // The version text is the name that was passed, one space, programVersion() and a newline.
    QCOMPARE(versionText(QStringLiteral("3A")), QStringLiteral("3A ") + programVersion() + "\n");
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
