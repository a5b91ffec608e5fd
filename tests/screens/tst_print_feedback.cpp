// What the user sees and can answer when a page goes to the printer: the "Stampa in corso..."
// panel of a server that is slow or silent, the PDF offer, and the plain messages, each answered
// by mouse, by its first letter and by SPACE/ENTER.

#include "support_app.h"

#include "input/button_panel.h"
#include "printing/print_handover.h"
#include "screens/certificate_screen.h"
#include "screens/message_panel.h"
#include "screens/print_feedback.h"
#include "screens/report_screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// The test program's context with another printer port.
AppContext contextWith(TestApp &app, PrinterPort &printer)
{
    // Copies the test app's state, registry, clock, random source and printer choice into a new
    // context. Every screen opener and path chooser is left empty, and printAnswerLimit keeps its
    // default until a test sets it.
    return AppContext{.state = app.state, .registry = app.registry, .clock = app.clock,
                      .random = app.random, .printer = printer, .openExerciseScreen = {},
                      .openWorksheetScreen = {}, .openReportScreen = {},
                      .openCertificateScreen = {}, .openRecordScreen = {}, .choosePdfPath = {},
                      .chooseCsvPath = {}, .access = {}, .openReviewScreen = {},
                      .openSetUpDrill = {}};
}

// A printer whose server takes the connection and does not answer until the test lets it.
class SilentPrinterPort final : public PrinterPort {
public:
    // Offers only Courier, the one font that onePage asks for.
    QStringList fontNames() const override { return {QStringLiteral("Courier")}; }
    bool waitsForAServer() const override { return true; }
    // Prints a blank page instead, so a whole batch meets the same wait and adds one to the call
    // count.
    PrintOutcome printAll(const QList<Page> &) override { return print(Page()); }
    // Blocks the calling thread until release() is called. The call is counted before the wait, so
    // calls() already reads 1 while the page is still held.
    PrintOutcome print(const Page &) override
    {
        std::unique_lock lock(mutex_);
        ++calls_;
        // Waiting on the predicate lets a release() made before this wait begins still count. Once
        // free_ is true it stays true, so later calls return at once.
        released_.wait(lock, [this] { return free_; });
        return PrintOutcome::printed();
    }
    // The flag is set under the lock, and the waiters are woken after the lock is dropped.
    void release()
    {
        {
            const std::lock_guard lock(mutex_);
            free_ = true;
        }
        released_.notify_all();
    }
    // Locks because print() runs on the printing thread while the test reads this count from the
    // GUI thread.
    int calls()
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool free_ = false;
    int calls_ = 0;
};

// A print function with the shape that printWithFeedback takes: one titled page with one line of
// Courier 12 text at (1000, 1000).
PrintOutcome onePage(PrinterPort &printer)
{
    Page page;
    page.title = QStringLiteral("Prova");
    page.texts.append({1000, 1000, QStringLiteral("Prova di stampa"),
                       PageFont{QStringLiteral("Courier"), 12, false}, Qt::black, QRect()});
    return printer.print(page);
}

// A panel's object name and text, as read when the watcher first sees it.
struct Seen {
    QString name;
    QString text;
};

// Runs `action`; each message panel that comes up is noted and handed to the handler for its
// name. A panel with no handler is left alone (the waiting panel closes by itself); one still
// up after 20 s is closed, so a fault fails the test instead of hanging it.
QList<Seen> watchPanels(const std::function<void()> &action,
                        const QHash<QString, std::function<void(MessagePanel *)>> &handlers = {})
{
    QList<Seen> seen;
    // A QPointer becomes null when its panel is deleted, so a later panel at the same address is
    // still noted as new.
    QPointer<MessagePanel> current;
    QElapsedTimer upFor;
    // The timer fires only while action() spins an event loop, which happens inside the modal
    // panels it opens. It stops when it goes out of scope.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *panel = qobject_cast<MessagePanel *>(QApplication::activeModalWidget());
        if (!panel || !panel->isVisible())
            return;
        // Each panel is noted and handled once, and its 20 s count starts when it is first seen.
        if (panel != current) {
            current = panel;
            upFor.start();
            seen.append({panel->objectName(), panel->text()});
            // Keys go where the window system sends them: the panel must have taken the focus.
            QVERIFY(QTest::qWaitForWindowActive(panel));
            if (handlers.contains(panel->objectName()))
                handlers.value(panel->objectName())(panel);
        } else if (upFor.elapsed() > 20000) {
            // Closing by reject answers the panel as a cancel, which lets action() return.
            panel->reject();
        }
    });
    poll.start();
    // Runs synchronously. Every panel it raises has come and gone before the list is returned.
    action();
    return seen;
}

// Keys as a switch or a keyboard sends them, to whatever holds the focus.
void typeKeys(const QString &keys)
{
    // The focus widget is looked up again for each key, so a key follows wherever the previous one
    // moved the focus. Space and newline become SPACE and ENTER, and any other character is sent
    // as its Latin-1 key.
    for (const QChar k : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (k == QLatin1Char(' '))
            QTest::keyClick(target, Qt::Key_Space);
        else if (k == QLatin1Char('\n'))
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, k.toLatin1());
    }
}

// A handler that ignores the panel and just types the given keys.
std::function<void(MessagePanel *)> typing(const QString &keys)
{
    return [keys](MessagePanel *) { typeKeys(keys); };
}

// Gives one "caption/objectName" entry per button, in panel order, for example "No/cmdNo".
QStringList captionsOf(MessagePanel *panel)
{
    QStringList captions;
    for (PanelButton *b : panel->panel()->buttons())
        captions << b->caption() + QLatin1Char('/') + b->objectName();
    return captions;
}

} // namespace

class TestPrintFeedback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void slowPrinterIsWaitedFor();
    void silentPrinterOffersThePdf();
    void cancelStopsWaiting_data();
    void cancelStopsWaiting();
    void offerAnswers_data();
    void offerAnswers();
    void yesSavesIntoTheDocumentsFolder();
    void plainMessageKeys_data();
    void plainMessageKeys();
    void accessiblePressIsAnsweredFirst_data();
    void accessiblePressIsAnsweredFirst();

private:
    // Used as the home folder for every test in this case. The Documenti folder is created under
    // it.
    QTemporaryDir home_;
};

void TestPrintFeedback::initTestCase()
{
    // An Italian desktop: the documents folder is "Documenti", not there yet.
    QVERIFY(useItalianHome(home_));
    // The PDF folder is the OPERAZIONI subfolder of Documenti under the temporary home.
    QCOMPARE(documentsPdfFolder(), home_.filePath(QStringLiteral("Documenti/OPERAZIONI")));
}

void TestPrintFeedback::slowPrinterIsWaitedFor()
{
    // A server that answers after a second: the waiting panel is up meanwhile, and closes by
    // itself when the page is taken, which is then reported as printed.
    TestApp app;
    SilentPrinterPort printer;
    AppContext context = contextWith(app, printer);
    // The 30 s limit is far past the 1 s release, so the PDF offer never comes up.
    context.printAnswerLimit = 30s;
    QWidget window;
    window.show();
    // Fires from the event loop that the waiting panel runs, and ends the blocked print() on the
    // other thread.
    QTimer::singleShot(1000, [&] { printer.release(); });
    // The outcome starts as a failure, so ok() passes only if printWithFeedback's result replaced
    // it.
    PrintOutcome outcome = PrintOutcome::noPrinter();
    const QList<Seen> seen = watchPanels([&] { outcome = printWithFeedback(&window, context, onePage, QStringLiteral("p.pdf")); });
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].name, QStringLiteral("msgStampaInCorso"));
    QCOMPARE(seen[0].text, QStringLiteral("Stampa in corso..."));
    QVERIFY(outcome.ok());
    QCOMPARE(printer.calls(), 1);
    // Polled, because the printing thread may still be ending after the panel has closed.
    QTRY_COMPARE(PrintHandover::running(), 0);
}

void TestPrintFeedback::silentPrinterOffersThePdf()
{
    TestApp app;
    SilentPrinterPort printer;
    AppContext context = contextWith(app, printer);
    // The printer is not released during the call, so after 400 ms the waiting panel gives way to
    // the offer.
    context.printAnswerLimit = 400ms;
    QWidget window;
    window.show();
    PrintOutcome outcome;
    QStringList offered;
    const QList<Seen> seen = watchPanels(
        [&] { outcome = printWithFeedback(&window, context, onePage, QStringLiteral("p.pdf")); },
        {{QStringLiteral("offerPdf"), [&](MessagePanel *p) {
              offered = captionsOf(p);
              // "n" picks No, so nothing is saved and the outcome stays NoAnswer.
              typeKeys(QStringLiteral("n"));
          }}});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].name, QStringLiteral("msgStampaInCorso"));
    QCOMPARE(seen[1].name, QStringLiteral("offerPdf"));
    QCOMPARE(seen[1].text, QStringLiteral("La stampante non risponde.\n\nVuoi salvare la pagina come file PDF?"));
    QCOMPARE(offered, (QStringList{QString::fromUtf8("Sì/cmdSi"), QStringLiteral("No/cmdNo"),
                                   QStringLiteral("Scegli.../cmdScegli")}));
    QCOMPARE(outcome.status, PrintStatus::NoAnswer);
    QVERIFY(!outcome.ok());

    // The server wakes up later: the thread finishes on its own, and nothing changes here.
    QCOMPARE(PrintHandover::running(), 1);
    printer.release();
    QTRY_COMPARE(PrintHandover::running(), 0);
}

void TestPrintFeedback::cancelStopsWaiting_data()
{
    // The 60 s limit means only the answer can end the wait.
    QTest::addColumn<QString>("keys");   // empty: a mouse press on "Annulla"
    QTest::newRow("mouse") << QString();
    QTest::newRow("first letter") << QStringLiteral("a");
    QTest::newRow("ENTER") << QStringLiteral("\n");
    QTest::newRow("SPACE then ENTER") << QStringLiteral(" \n");
}

void TestPrintFeedback::cancelStopsWaiting()
{
    QFETCH(QString, keys);
    TestApp app;
    SilentPrinterPort printer;
    AppContext context = contextWith(app, printer);
    context.printAnswerLimit = 60s;
    QWidget window;
    window.show();
    PrintOutcome outcome;
    QElapsedTimer elapsed;
    elapsed.start();
    QString annulla;
    const QList<Seen> seen = watchPanels(
        [&] { outcome = printWithFeedback(&window, context, onePage, QStringLiteral("p.pdf")); },
        {{QStringLiteral("msgStampaInCorso"), [&](MessagePanel *p) {
              annulla = captionsOf(p).join(QLatin1Char(','));
              if (keys.isEmpty())
                  click(p->button(0));
              else
                  typeKeys(keys);
          }}});
    // Under 20 s, so the watcher's own reject fallback did not close the panel.
    QVERIFY(elapsed.elapsed() < 20000);
    QCOMPARE(annulla, QStringLiteral("Annulla/cmdAnnulla"));
    // After a cancel no offer follows.
    QCOMPARE(seen.size(), 1);   // nothing more to answer
    QCOMPARE(outcome.status, PrintStatus::Cancelled);
    // The page was handed over once and is still held. The release below lets the thread finish
    // before the next row.
    QCOMPARE(printer.calls(), 1);
    printer.release();
    QTRY_COMPARE(PrintHandover::running(), 0);
}

void TestPrintFeedback::offerAnswers_data()
{
    // SPACE moves the focus along Sì, No and Scegli..., wrapping after the third, so three spaces
    // come back to Sì.
    QTest::addColumn<QString>("keys");     // "#1": a mouse press on button 1
    QTest::addColumn<QString>("result");   // "documents", "chosen" or "none"
    QTest::newRow("ENTER: Sì") << QStringLiteral("\n") << "documents";
    QTest::newRow("SPACE moves, ENTER: No") << QStringLiteral(" \n") << "none";
    QTest::newRow("SPACE twice, ENTER: Scegli...") << QStringLiteral("  \n") << "chosen";
    QTest::newRow("SPACE round to Sì") << QStringLiteral("   \n") << "documents";
    QTest::newRow("letter n") << QStringLiteral("N") << "none";
    // 's' is the first letter of both Sì and Scegli.... With the focus on Sì it only moves the
    // focus on to Scegli..., and ENTER then answers.
    QTest::newRow("letter s shared: to Scegli..., ENTER") << QStringLiteral("s\n") << "chosen";
    QTest::newRow("mouse on No") << QStringLiteral("#1") << "none";
    QTest::newRow("mouse on Scegli...") << QStringLiteral("#2") << "chosen";
}

void TestPrintFeedback::offerAnswers()
{
    QFETCH(QString, keys);
    QFETCH(QString, result);
    // The folder is emptied so that the existence checks below reflect this row only.
    QDir(documentsPdfFolder()).removeRecursively();
    TestApp app;
    // The test app's printer answers at once with a stopped queue, so no waiting panel comes up
    // and the offer is the first panel.
    app.printer.nextOutcome = PrintOutcome::queueStopped(QStringLiteral("Aula"));
    const QString chosen = app.folder.filePath(QStringLiteral("scelto.pdf"));
    int asked = 0;
    // Counts how often a file dialog is asked for, and returns a fixed path inside the test
    // folder.
    app.context.choosePdfPath = [&](QWidget *, const QString &) {
        ++asked;
        return chosen;
    };
    QWidget window;
    window.show();
    PrintOutcome outcome;
    const QList<Seen> seen = watchPanels(
        [&] { outcome = printWithFeedback(&window, app.context, onePage, QStringLiteral("p.pdf")); },
        {{QStringLiteral("offerPdf"), [&](MessagePanel *p) {
              if (keys.startsWith(QLatin1Char('#')))
                  click(p->button(keys.mid(1).toInt()));
              else
                  typeKeys(keys);
          }},
         {QStringLiteral("msgAvviso"), typing(QStringLiteral("\n"))}});
    const QString saved = documentsPdfFolder() + QStringLiteral("/p_2026-05-04.pdf");
    QCOMPARE(asked, result == QLatin1String("chosen") ? 1 : 0);
    QCOMPARE(QFile::exists(saved), result == QLatin1String("documents"));
    QCOMPARE(QFile::exists(chosen), result == QLatin1String("chosen"));
    QCOMPARE(outcome.ok(), result != QLatin1String("none"));
    // "none" sees only the offer. A save adds its confirmation as the second panel.
    QCOMPARE(seen.size(), result == QLatin1String("none") ? 1 : 2);
    if (result != QLatin1String("none"))
        QCOMPARE(seen[1].text, QStringLiteral("Pagina salvata nel file %1.")
                                   .arg(result == QLatin1String("documents") ? saved : chosen));
}

void TestPrintFeedback::yesSavesIntoTheDocumentsFolder()
{
    QDir(documentsPdfFolder()).removeRecursively();
    TestApp app;
    // "No printer" leads to the same offer as a stopped queue.
    app.printer.nextOutcome = PrintOutcome::noPrinter();
    // The expected names below show "../Anna" turned into "-Anna", so the file stays inside the
    // PDF folder.
    app.state.pupilName = QStringLiteral("../Anna");
    int asked = 0;
    // Returns an empty path. The count must stay 0, because Sì saves without a dialog.
    app.context.choosePdfPath = [&](QWidget *, const QString &) {
        ++asked;
        return QString();
    };
    QWidget window;
    window.show();
    QStringList told;
    // Both rounds suggest the same name, so the second save gets " (2)" before the extension
    // instead of replacing the first file.
    for (int round = 0; round < 2; ++round) {
        const QList<Seen> seen = watchPanels(
            [&] { printWithFeedback(&window, app.context, onePage, QStringLiteral("attestato.pdf")); },
            {{QStringLiteral("offerPdf"), typing(QStringLiteral("\n"))},
             {QStringLiteral("msgAvviso"), typing(QStringLiteral("o"))}});
        QCOMPARE(seen.size(), 2);
        told << seen[1].text;
    }
    // The folder was made; the second page did not replace the first.
    const QString folder = home_.filePath(QStringLiteral("Documenti/OPERAZIONI"));
    const QString first = folder + QStringLiteral("/attestato_-Anna_2026-05-04.pdf");
    const QString second = folder + QStringLiteral("/attestato_-Anna_2026-05-04 (2).pdf");
    QCOMPARE(told, (QStringList{QStringLiteral("Pagina salvata nel file %1.").arg(first),
                                QStringLiteral("Pagina salvata nel file %1.").arg(second)}));
    for (const QString &path : {first, second}) {
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Each file begins with the PDF signature "%PDF-".
        QVERIFY(pdf.read(5) == "%PDF-");
    }
    // Exactly two files, so no stray file was left by the saves.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    QCOMPARE(asked, 0);   // no file dialog on the way
}

void TestPrintFeedback::plainMessageKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("answered");
    // The panel has a single OK button: SPACE only moves the focus, o and ENTER answer it, and
    // other letters are ignored.
    QTest::newRow("SPACE only moves") << QStringLiteral("  ") << false;
    QTest::newRow("ENTER") << QStringLiteral("\n") << true;
    QTest::newRow("SPACE, then ENTER") << QStringLiteral(" \n") << true;
    QTest::newRow("letter o") << QStringLiteral("o") << true;
    QTest::newRow("another letter") << QStringLiteral("x") << false;
}

void TestPrintFeedback::plainMessageKeys()
{
    QFETCH(QString, keys);
    QFETCH(bool, answered);
    TestApp app;
    QWidget window;
    window.show();
    bool stillOpen = false;
    QString text;
    watchPanels(
        [&] {
            // The print function returns the too-few-operations outcome without touching the port,
            // so only the warning panel appears.
            printWithFeedback(&window, app.context,
                              [](PrinterPort &) { return PrintOutcome::tooFewOperations(); },
                              QStringLiteral("p.pdf"));
        },
        {{QStringLiteral("msgAvviso"), [&](MessagePanel *p) {
              text = p->text();
              QCOMPARE(captionsOf(p), QStringList{QStringLiteral("OK/cmdOK")});
              typeKeys(keys);
              // Visibility is read right after the keys, because an answered panel hides at once.
              // close() ends the rows left unanswered without the 20 s fallback.
              stillOpen = p->isVisible();
              p->close();
          }}});
    // The trailing space is part of the message.
    QCOMPARE(text, QStringLiteral("Esegui almeno 10 operazioni. "));
    QCOMPARE(stillOpen, !answered);
}

void TestPrintFeedback::accessiblePressIsAnsweredFirst_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("operations");
    QTest::addColumn<QStringList>("messages");
    const QString tooFew = QStringLiteral("after: Esegui almeno 10 operazioni. ");
    // 5 operations is below the 10 that the message asks for, so both screens stop at the warning
    // before printing.
    QTest::newRow("report, STAMPA, too few") << "report" << "Option1(2)" << 5 << QStringList{tooFew};
    QTest::newRow("certificate, STAMPA L'ATTESTATO, too few")
        << "certificate" << "Option5(0)" << 5 << QStringList{tooFew};
    // With 12 operations the print goes ahead and meets the stopped queue. The message joins the
    // reason and the offer question with a blank line, as in silentPrinterOffersThePdf.
    QTest::newRow("report, STAMPA, printer stopped")
        << "report" << "Option1(2)" << 12
        << QStringList{QStringLiteral("after: ") + PrintOutcome::queueStopped(QStringLiteral("Aula")).message
                       + QStringLiteral("\n\n") + QString::fromUtf8(kOfferPdfQuestion)};
}

void TestPrintFeedback::accessiblePressIsAnsweredFirst()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(int, operations);
    QFETCH(QStringList, messages);
    TestApp app;
    // Every operation is counted as right. History entry k reads like "1 + 1 = .  r. 2" for k = 1.
    app.state.exerciseIndex = Integer(operations);
    app.state.rightTotal = Integer(operations);
    for (int k = 1; k <= operations; ++k)
        app.state.exerciseHistory[std::size_t(k)] = QStringLiteral("%1 + 1 = .  r. %2").arg(k).arg(k + 1);
    app.printer.nextOutcome = PrintOutcome::queueStopped(QStringLiteral("Aula"));
    QWidget *window = screen == QLatin1String("report") ? openReportScreen(app.context)
                                                        : openCertificateScreen(app.context);
    QVERIFY(window);
    // The screen must hold the focus before its button is pressed.
    QVERIFY(QTest::qWaitForWindowActive(window));
    PanelButton *b = findButton(window, button);
    QVERIFY(b);
    QCOMPARE(messagesOfAccessiblePress(b), messages);
}

QTEST_MAIN(TestPrintFeedback)
#include "tst_print_feedback.moc"
