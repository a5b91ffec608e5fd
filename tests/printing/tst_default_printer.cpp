// The default-printer path against a private CUPS server: its own configuration, spool and
// port, reached through CUPS_SERVER, so the machine's own printers are never addressed.

#include "printing/print_handover.h"
#include "printing/printer_port.h"
#include "printing/report_page.h"
#include "support_printing.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A port nobody listens on right now.
int freePort()
{
    // Binds a loopback socket to port 0 so the kernel picks an unused port, then reads that port
    // back with getsockname. The socket is closed before returning, so the port is free again,
    // either for cupsd to listen on or to stay unlistened. The function returns 0 if bind or
    // getsockname fails, and initTestCase rejects that through port_ > 0.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

ProgramState tenOperations()
{
    ProgramState state;
    state.exerciseIndex = 10;
    state.pupilName = QStringLiteral("Anna");
    for (int k = 1; k <= 10; ++k)
        state.exerciseHistory[k] = QStringLiteral("%1 + 3 = .").arg(k, 2);
    return state;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and the slots build on one
// another. noPrinter runs before any queue exists. printsOnTheDefaultQueue adds the default queue
// Aula, which the later slots use, and it leaves one preserved job in the spool. That is why the
// later slots expect the spool count to start at 1.
class TestDefaultPrinter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // cupsd is looked for only in /usr/sbin, while lpadmin is looked for on PATH. Root is
        // checked separately so the skip message names the actual cause.
        if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
            QSKIP("CUPS (cups, cups-client) is not installed");
        if (geteuid() != 0)
            QSKIP("a private CUPS server needs root");
        QVERIFY(dir_.isValid());
        // Every directory named in cups-files.conf has to exist before cupsd starts. mkpath on
        // spool/tmp also creates spool, which is the RequestRoot.
        for (const char *sub : {"spool/tmp", "cache", "state", "log"})
            QVERIFY(QDir(dir_.path()).mkpath(QString::fromLatin1(sub)));
        port_ = freePort();
        QVERIFY(port_ > 0);
        // The server listens only on localhost at the chosen port, has browsing and the web
        // interface turned off, and admits local connections only. PreserveJobFiles keeps each
        // job's document in the spool after printing, which is what spooledFiles counts and reads.
        writeFile(QStringLiteral("cupsd.conf"), QStringLiteral(
            "LogLevel info\nListen localhost:%1\nBrowsing No\nBrowseLocalProtocols none\n"
            "DefaultAuthType None\nWebInterface No\nPreserveJobFiles Yes\n"
            "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n  Allow from ::1\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n").arg(port_));
        const QString d = dir_.path();
        writeFile(QStringLiteral("cups-files.conf"), QStringLiteral(
            "ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
            "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
            "PageLog %1/log/page_log\nPrintcap %1/printcap\nServerBin /usr/lib/cups\n"
            "DataDir /usr/share/cups\nSystemGroup root\nFileDevice Yes\n").arg(d));

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // The -f option keeps cupsd in the foreground, so it stays the child that cupsd_ tracks.
        // Its process id is what cleanup and the SIGSTOP test act on.
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                      QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        QVERIFY2(cupsd_.waitForStarted(), qPrintable(cupsd_.errorString()));
        server_ = QStringLiteral("localhost:%1").arg(port_).toUtf8();
        // The environment variable is inherited by lpstat, lpadmin and the other tools, and it is
        // read by the port's CUPS calls. server_ keeps the value so it can be restored after
        // noPrinter replaces it.
        qputenv("CUPS_SERVER", server_);
        // waitForStarted only means the process was launched. This polls lpstat -r for up to 15 s
        // until the scheduler reports that it is running.
        QTRY_VERIFY_WITH_TIMEOUT(cups({QStringLiteral("lpstat"), QStringLiteral("-r")})
                                     .contains(QStringLiteral("is running")), 15000);
    }

    void cleanupTestCase()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            // cupsd gets 10 s to exit after SIGTERM before it is killed.
            if (!cupsd_.waitForFinished(10000))
                cupsd_.kill();
        }
    }

    void noPrinter_data()
    {
        QTest::addColumn<bool>("serverRunning");
        QTest::newRow("server without printers") << true;
        QTest::newRow("no server listening") << false;
    }
    void noPrinter()
    {
        QFETCH(bool, serverRunning);
        // CUPS_SERVER is pointed at a port that was just found free, so connecting is refused
        // instead of reaching any server.
        if (!serverRunning)
            qputenv("CUPS_SERVER", QStringLiteral("localhost:%1").arg(freePort()).toUtf8());
        const PrintOutcome outcome = printPage(reportPage(tenOperations(), QStringLiteral("Courier"),
                                                          QStringLiteral("04/05/26")),
                                               PrintTarget::defaultPrinter());
        // The variable is restored before the checks, because a failed QCOMPARE returns from the
        // slot and would otherwise leave every later slot talking to the unused port.
        qputenv("CUPS_SERVER", server_);
        QCOMPARE(outcome.status, PrintStatus::NoPrinter);
        QCOMPARE(outcome.message, QStringLiteral("Nessuna stampante disponibile: la pagina non è stata stampata."));
        QVERIFY(outcome.printerUnavailable());
        // No queue exists yet, so nothing can have been spooled.
        QCOMPARE(spooledFiles().size(), 0);
    }

    void printsOnTheDefaultQueue()
    {
        // Aula becomes the default queue and stays in place for every slot after this one.
        addQueue();
        SystemPrinterPort printer;
        const PrintOutcome outcome = printReport(printer, tenOperations(), QDate(2026, 5, 4));
        QVERIFY2(outcome.ok(), qPrintable(outcome.message + QLatin1Char(' ') + outcome.detail));

        // The job's document as the server received it.
        const QStringList files = spooledFiles();
        // CUPS names a job's document files d<job>-<n>, so exactly one such file means exactly one
        // job.
        QCOMPARE(files.size(), 1);
        const auto words = readPdfWords(files.first());
        QVERIFY(words);
        const QString text = joined(*words);
        QVERIFY(text.contains(QStringLiteral("Nome Anna Data di stampa")));
        QVERIFY(text.contains(QStringLiteral("Esercizio n.1")));
        QVERIFY(text.contains(QStringLiteral("10 + 3 = .")));
        // Header and body start at the same x, 1000 twips in from the printable area.
        double nome = -1, esercizio = -1;
        for (const PdfWord &w : *words) {
            if (w.text == QLatin1String("Nome"))
                nome = w.xMin;
            if (w.text == QLatin1String("Esercizio"))
                esercizio = w.xMin;
        }
        QVERIFY(nome >= 50);
        QCOMPARE(esercizio, nome);
    }

    void stoppedQueue()
    {
        // The queue is re-enabled before the checks, so a failing compare cannot leave Aula
        // stopped for the slots that follow.
        QVERIFY(run(QStringLiteral("cupsdisable"), {QStringLiteral("Aula")}));
        const PrintOutcome outcome = SystemPrinterPort().print(onePage());
        QVERIFY(run(QStringLiteral("cupsenable"), {QStringLiteral("Aula")}));
        QCOMPARE(outcome.status, PrintStatus::QueueStopped);
        QCOMPARE(outcome.message, QStringLiteral("La stampante Aula è ferma: la pagina non è stata stampata."));
        QVERIFY(outcome.printerUnavailable());
        QCOMPARE(spooledFiles().size(), 1);     // nothing was queued to come out later
    }

    void queueRejectingJobs()
    {
        // cupsreject keeps the queue running but refuses new jobs. cupsaccept is run before the
        // checks, for the same reason as in stoppedQueue.
        QVERIFY(run(QStringLiteral("cupsreject"), {QStringLiteral("Aula")}));
        const PrintOutcome outcome = SystemPrinterPort().print(onePage());
        QVERIFY(run(QStringLiteral("cupsaccept"), {QStringLiteral("Aula")}));
        QCOMPARE(outcome.status, PrintStatus::JobRefused);
        QVERIFY(outcome.message.contains(QStringLiteral("Aula")));
        QCOMPARE(spooledFiles().size(), 1);
    }

    void jobRefusedOnSubmission()
    {
        // The queue looks ready, but the server turns the job itself down (only another user
        // may print): only the answer to the submission tells.
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("Aula"),
                                                QStringLiteral("-u"), QStringLiteral("allow:nobody")}));
        // With allow:nobody, the root user running the test is not allowed to print on Aula.
        const PrintOutcome outcome = SystemPrinterPort().print(onePage());
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("Aula"),
                                                QStringLiteral("-u"), QStringLiteral("allow:all")}));
        QCOMPARE(outcome.status, PrintStatus::JobRefused);
        QCOMPARE(outcome.message,
                 QStringLiteral("La stampante Aula non ha accettato la stampa: la pagina non è stata stampata."));
        QVERIFY(!outcome.detail.isEmpty());
        QCOMPARE(spooledFiles().size(), 1);

        // And the queue works again afterwards.
        QVERIFY(SystemPrinterPort().print(onePage()).ok());
        // Together with printsOnTheDefaultQueue's file, this second preserved document brings the
        // count to 2.
        QCOMPARE(spooledFiles().size(), 2);
    }

    void silentServerIsLeftAndTheLateJobWithdrawn()
    {
        // The server is stopped, not gone: it takes the connection and never answers. Jobs are
        // held, so a late one stays in the queue for the test to see instead of printing at once.
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("Aula"), QStringLiteral("-o"),
                                                QStringLiteral("job-hold-until-default=indefinite")}));
        // The queue must start empty, so that any job lpstat shows later can only be this test's.
        QVERIFY(cups({QStringLiteral("lpstat"), QStringLiteral("-o"), QStringLiteral("Aula")}).trimmed().isEmpty());
        // SIGSTOP freezes cupsd while the kernel keeps its listening socket open. A connection can
        // still be made, but nothing answers.
        QVERIFY(::kill(pid_t(cupsd_.processId()), SIGSTOP) == 0);
        SystemPrinterPort printer;
        // page is captured by value and printer by reference. Because printer is declared first,
        // it is destroyed after handover.
        PrintHandover handover([&printer, page = onePage()] { return printer.print(page); });
        const bool answered = handover.waitFor(std::chrono::milliseconds(1500));
        // abandon is called while cupsd is still stopped, so it comes before any answer the server
        // could give.
        handover.abandon();
        // The server is resumed before the verdict is checked, so a failed check cannot leave
        // cupsd frozen for cleanup.
        QVERIFY(::kill(pid_t(cupsd_.processId()), SIGCONT) == 0);
        QVERIFY(!answered);

        // Once the server answers, the job it took is withdrawn: nobody was told it printed.
        QTRY_VERIFY_WITH_TIMEOUT(handover.finished(), 60000);
        QCOMPARE(handover.outcome().status, PrintStatus::Cancelled);
        QCOMPARE(cups({QStringLiteral("lpstat"), QStringLiteral("-o"), QStringLiteral("Aula")}).trimmed(), QString());
        // The hold setting is put back to no-hold so Aula prints immediately again.
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("Aula"), QStringLiteral("-o"),
                                                QStringLiteral("job-hold-until-default=no-hold")}));
    }

private:
    // The page holds one black text at 1000,1000 twips in Courier New, 12 pt and not bold.
    static Page onePage()
    {
        Page page;
        page.title = QStringLiteral("Prova");
        page.texts.append({1000, 1000, QStringLiteral("Prova di stampa"),
                           PageFont{QStringLiteral("Courier New"), 12, false}, QColor(0, 0, 0), QRect()});
        return page;
    }

    void addQueue()
    {
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("Aula"), QStringLiteral("-E"),
                                                QStringLiteral("-v"), QStringLiteral("file:///dev/null")}));
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Aula")}));
    }

    QStringList spooledFiles() const
    {
        QStringList files;
        const QDir spool(dir_.filePath(QStringLiteral("spool")));
        // Only the d* document files are listed, sorted by name, and the c* control files are
        // ignored.
        for (const QString &name : spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
            files.append(spool.filePath(name));
        return files;
    }

    void writeFile(const QString &name, const QString &text)
    {
        QFile f(dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // The tool's merged output is returned after waiting up to 15 s. Exit status is not checked,
    // so callers judge by the text.
    QString cups(const QStringList &command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(command.first(), command.mid(1));
        p.waitForFinished(15000);
        return QString::fromLocal8Bit(p.readAll());
    }

    // This returns true only for a normal exit with code 0 within 15 s. On any other result it
    // logs the command and its output.
    bool run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok = p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
        if (!ok)
            qWarning() << program << args << p.readAll();
        return ok;
    }

    // This directory holds both configuration files, the spool, the cache, the state and the logs.
    // It is removed when the test object is destroyed.
    QTemporaryDir dir_;
    QProcess cupsd_;
    int port_ = 0;
    // The value of CUPS_SERVER for the private server, kept so it can be restored.
    QByteArray server_;
};

QTEST_MAIN(TestDefaultPrinter)
#include "tst_default_printer.moc"
