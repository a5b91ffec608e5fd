// The whole program with one switch: the scan walks the real screens and message panels by
// itself, on a fake clock, and one key chooses.
#include "support_app.h"
#include "support_exercise_pupil.h"

#include "core/drill_settings.h"
#include "engine/facts.h"
#include "input/button_panel.h"
#include "input/letter_board.h"
#include "input/support_fake_scan_timer.h"
#include "input/switch_input.h"
#include "input/window_scanning.h"
#include "record_store/sqlite_record_book.h"
#include "screens/certificate_screen.h"
#include "screens/exercise_screen.h"
#include "screens/main_screen.h"
#include "screens/message_panel.h"
#include "screens/record_keeper.h"
#include "record_screen/record_screen.h"
#include "screens/report_screen.h"
#include "screens/review_screen.h"
#include "screens/worksheet_screen.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <map>

namespace {

constexpr int kInterval = 500;   // the shortest scan a teacher can set
constexpr int kTick = 100;       // how far the pupil's clock moves between looks
constexpr qint64 kStampBase = 5000;   // the window system's clock, ahead of the pupil's

// A pupil with one switch, SPACE, as main.cpp wires it: watches the highlight and presses the
// key when it reaches the wanted button, never within the pause after a choice (the switch
// would not count it). Waking a paused scan costs a press, as it does the pupil.
struct OneKeyPupil {
    FakeScanTimer timer;
    WindowScanning scanning{&timer};
    SwitchInput key;
    AccessSettings settings;
    int presses = 0;   // counted by the switch
    qint64 lastPress = -1000000;
    int pressesBeforeHit = 0;
    QString error;

    OneKeyPupil()
    {
        settings.inputMethod = AccessSettings::InputMethod::OneSwitch;
        settings.scanIntervalMs = kInterval;
        settings.firstStopExtraMs = kInterval;
        settings.roundsBeforePause = 3;
        settings.switchInput = AccessSettings::SwitchInput::Space;
        key.setClock([this] { return timer.now; });
        key.setSettings(settings);
        scanning.setSettings(settings);
        qApp->installEventFilter(&key);
        QObject::connect(&key, &SwitchInput::pressed, &scanning, [this](qint64 downAt) {
            ++presses;
            scanning.press(downAt);
        });
    }
    ~OneKeyPupil() { qApp->removeEventFilter(&key); }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QString inTurn() const
    {
        PanelButton *b = scanning.stopInTurn();
        return b ? b->caption() : QString();
    }

    // SPACE down and up, to the window that has the keyboard, stamped with the pupil's clock
    // as the window system stamps them.
    void hit()
    {
        QWidget *target = QApplication::activeModalWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            return;
        lastPress = timer.now;
        pressesBeforeHit = presses;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            event.setTimestamp(quint64(kStampBase + timer.now));
            QCoreApplication::sendEvent(target->windowHandle(), &event);
        }
    }

    bool press(const std::function<bool(PanelButton *)> &wanted, const QString &what)
    {
        if (!waitAndHit([&] {
                PanelButton *b = scanning.stopInTurn();
                return b && wanted(b);
            })) {
            error = QStringLiteral("the scan never reaches %1 (in turn: \"%2\")").arg(what, inTurn());
            return false;
        }
        // A press that opens a modal window returns after the window has been answered, by
        // more presses.
        if (presses <= pressesBeforeHit) {
            error = QStringLiteral("SPACE did not reach the switch");
            return false;
        }
        return true;
    }
    bool choose(const QString &caption)
    {
        return press([&](PanelButton *b) { return b->caption() == caption; },
                     QStringLiteral("\"%1\"").arg(caption));
    }
    bool chooseNamed(const QString &name)
    {
        return press([&](PanelButton *b) { return b->objectName() == name; }, name);
    }
    // Writes on the letter board that holds the scan: the row, then the key, for each one.
    bool write(LetterBoard *board, const QStringList &keys)
    {
        const QList<QStringList> rows = LetterBoard::layout();
        for (const QString &key : keys) {
            int row = -1;
            for (int r = 0; r < rows.size() && row < 0; ++r)
                row = rows[r].contains(key) ? r : -1;
            if (row < 0) {
                error = QStringLiteral("no key ") + key;
                return false;
            }
            if (!waitAndHit([&] { return !board->inRow() && board->rowInTurn() == row; })
                || !waitAndHit([&] { return board->inRow() && board->keyInTurn() == key; })) {
                error = QStringLiteral("the board never reaches ") + key;
                return false;
            }
        }
        return true;
    }
    bool waitAndHit(const std::function<bool()> &ready)
    {
        settle();
        const qint64 end = timer.now + 120000;
        while (timer.now < end) {
            const bool mayPress = timer.now - lastPress >= settings.pauseAfterChoiceMs;
            if (mayPress && !scanning.scanner().paused() && ready()) {
                hit();
                runQueuedCalls();
                settle();
                return true;
            }
            if (scanning.scanner().paused() && mayPress)
                hit();
            timer.advance(kTick);
        }
        return false;
    }

    bool type(const QString &answer)
    {
        for (QChar c : answer) {
            if (!choose(QString(c)))
                return false;
        }
        return true;
    }
};

// The main screen at a test size, active, its scan begun; nullptr if it never became active.
FrmInizio *openMainScreen(TestApp &app)
{
    auto *main = new FrmInizio(app.context);
    main->resize(1280, 760);
    main->show();
    if (!QTest::qWaitForWindowActive(main)) {
        delete main;
        return nullptr;
    }
    OneKeyPupil::settle();
    return main;
}

FrmOperativo *exerciseScreen(TestApp &app)
{
    return qobject_cast<FrmOperativo *>(app.registry.find(QStringLiteral("FrmOperativo")));
}

} // namespace

class TestOneSwitch : public QObject {
    Q_OBJECT

private slots:
    void wholeDrillWithOneKey();
    void scanBeginsOnThePanelInUseAfterAChoice_data();
    void scanBeginsOnThePanelInUseAfterAChoice();
    void mainScreenChoicesMoveTheScanOn_data();
    void mainScreenChoicesMoveTheScanOn();
    void everyScreenIsScannedWhenItOpens_data();
    void everyScreenIsScannedWhenItOpens();
    void smallScreensAreScanned_data();
    void smallScreensAreScanned();
    void reviewDrillWithOneKey();
};

// From the main screen to the report's printer message, pressing one key only.
void TestOneSwitch::wholeDrillWithOneKey()
{
    TestApp app;
    app.context.openExerciseScreen = openExerciseScreen;
    app.context.openReportScreen = openReportScreen;
    app.printer.nextOutcome = PrintOutcome::queueStopped(QStringLiteral("Aula"));
    OneKeyPupil pupil;
    app.context.access = pupil.settings;
    FrmInizio *main = openMainScreen(app);
    QVERIFY(main);
    app.state.operationMode = Integer(7);   // all four operations: both keypads come up
    QCOMPARE(pupil.scanning.scannedWindow(), main);

    // Objective 6 lies behind "Cambia gli obiettivi"; then level 4 and "Avanti".
    QVERIFY2(pupil.chooseNamed("lblCambiaOb"), qPrintable(pupil.error));
    QVERIFY2(pupil.chooseNamed("Option1(5)"), qPrintable(pupil.error));
    QVERIFY2(pupil.chooseNamed("Option2(3)"), qPrintable(pupil.error));
    QVERIFY2(pupil.chooseNamed("Option3(0)"), qPrintable(pupil.error));
    QPointer<FrmOperativo> s = exerciseScreen(app);
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QTRY_COMPARE(pupil.scanning.scannedWindow(), s.data());
    const ExerciseEyes eyes(s);

    // Problem 3: wrong, "No", then right. Problem 5: wrong, then "Sì". Problem 8: wrong three
    // times with "No" each time, then the intervention's "OK".
    const std::map<int, int> wrongTries = {{3, 1}, {5, 1}, {8, 3}};
    int numberProblems = 0, signProblems = 0;
    for (int k = 1; k <= 20; ++k) {
        QCOMPARE(int(app.state.exerciseIndex), k);
        const QString answer = solveReading(eyes.problemReading());
        QVERIFY2(!answer.isEmpty(), qPrintable(eyes.problemReading()));
        ++(eyes.numberProblem() ? numberProblems : signProblems);
        const int tries = wrongTries.count(k) ? wrongTries.at(k) : 0;
        for (int t = 1; t <= tries; ++t) {
            QVERIFY2(pupil.type(wrongAnswerFor(answer)), qPrintable(pupil.error));
            QVERIFY2(pupil.choose("Verifica"), qPrintable(pupil.error));
            QCOMPARE(eyes.text(Control::LblEsito), QStringLiteral("Errato"));
            QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAiuto"));
            if (k == 5)
                break;
            QVERIFY2(pupil.choose("No"), qPrintable(pupil.error));
        }
        if (k == 5 || k == 8) {
            if (k == 8)
                QCOMPARE(eyes.frontPanel(), QStringLiteral("fraIntervento"));
            QVERIFY2(pupil.choose(k == 5 ? "Sì" : "OK"), qPrintable(pupil.error));
            QCOMPARE(eyes.correction(), answer);
        } else {
            QVERIFY2(pupil.type(answer), qPrintable(pupil.error));
            QVERIFY2(pupil.choose("Verifica"), qPrintable(pupil.error));
            QCOMPARE(eyes.text(Control::LblEsito), QStringLiteral("Esatto"));
        }
        if (k < 20)
            QVERIFY2(pupil.choose("Avanti"), qPrintable(pupil.error));
    }
    QVERIFY(numberProblems > 0 && signProblems > 0);
    QCOMPARE(int(app.state.rightCount), 18);
    QCOMPARE(int(app.state.wrongCount), 5);
    QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAvviso"));
    QCOMPARE(pupil.inTurn(), QStringLiteral("Ricomincia"));

    // The end panel's "VISUALIZZA": the report screen, scanned in its turn.
    QVERIFY2(pupil.choose("VISUALIZZA"), qPrintable(pupil.error));
    QPointer<QWidget> report = app.registry.find(QStringLiteral("FrmStampaEsercizio"));
    QVERIFY(report);
    QVERIFY(QTest::qWaitForWindowActive(report));
    QTRY_COMPARE(pupil.scanning.scannedWindow(), report.data());

    // "STAMPA" meets a stopped printer: its message is answered by the scan as well.
    bool panelScanned = false;
    const QStringList messages = runModals(
        [&] { QVERIFY2(pupil.choose("STAMPA"), qPrintable(pupil.error)); },
        {[&](QWidget *modal) {
            OneKeyPupil::settle();
            panelScanned = pupil.scanning.scannedWindow() == modal
                           && qobject_cast<MessagePanel *>(modal);
            QVERIFY2(pupil.choose("No"), qPrintable(pupil.error));
            QVERIFY(!modal->isVisible());
        }});
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("Aula")), qPrintable(messages.first()));
    QVERIFY(panelScanned);
    QCOMPARE(app.printer.pages.size(), 1);
    report->activateWindow();   // as the window manager does once the message is gone
    QVERIFY(QTest::qWaitForWindowActive(report));
    QTRY_COMPARE(pupil.scanning.scannedWindow(), report.data());
    QVERIFY(pupil.scanning.stopInTurn());
    QCOMPARE(pupil.scanning.stopInTurn()->window(), report.data());

    // The name on the letter board, which borrows the scan while it is shown.
    QVERIFY2(pupil.choose("SCRIVI IL NOME"), qPrintable(pupil.error));
    auto *board = report->findChild<LetterBoard *>();
    QVERIFY(board);
    QVERIFY(board->isVisible());
    QCOMPARE(pupil.scanning.letterBoard(), board);
    QVERIFY2(pupil.write(board, {"N", "O", "È", "Fine"}), qPrintable(pupil.error));
    OneKeyPupil::settle();
    QVERIFY(!board->isVisible());
    QCOMPARE(app.state.pupilName, QStringLiteral("NOÈ"));
    QCOMPARE(pupil.scanning.letterBoard(), nullptr);
    // Back on the report's buttons, on "STAMPA", where the name's end put the focus, not on
    // "E S C I" before it.
    QCOMPARE(pupil.inTurn(), QStringLiteral("STAMPA"));
    QCOMPARE(pupil.scanning.stopInTurn()->window(), report.data());
    QVERIFY(pupil.presses > 60);
    delete report.data();
    delete s.data();
    delete main;
}

// After each kind of choice on the exercise screen the scan begins on the panel the choice
// brought into use, on its first stop, and stays there one interval longer.
void TestOneSwitch::scanBeginsOnThePanelInUseAfterAChoice_data()
{
    QTest::addColumn<QStringList>("before");   // "right"/"wrong": type that answer
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("firstStop");
    const QStringList wrongTry = {"wrong", "Verifica"};
    QTest::newRow("Cancella: the keypad") << QStringList{"5", "7"} << "Cancella" << "fraTastierino" << "0";
    QTest::newRow("a wrong answer: the help offer") << QStringList{"wrong"} << "Verifica" << "fraAiuto" << "No";
    QTest::newRow("help refused: the keypad") << wrongTry << "No" << "fraTastierino" << "0";
    QTest::newRow("help taken: Avanti") << wrongTry << "Sì" << "fraTastierino" << "Avanti";
    QTest::newRow("the third refusal: the intervention")
        << (wrongTry + QStringList{"No"} + wrongTry + QStringList{"No"} + wrongTry) << "No"
        << "fraIntervento" << "OK";
    QTest::newRow("the intervention's OK: Avanti")
        << (wrongTry + QStringList{"No"} + wrongTry + QStringList{"No"} + wrongTry + QStringList{"No"})
        << "OK" << "fraTastierino" << "Avanti";
    QTest::newRow("a right answer: Avanti") << QStringList{"right"} << "Verifica" << "fraTastierino" << "Avanti";
    QTest::newRow("Avanti: the next problem's keypad") << QStringList{"right", "Verifica"} << "Avanti"
                                                       << "fraTastierino" << "0";
}

void TestOneSwitch::scanBeginsOnThePanelInUseAfterAChoice()
{
    QFETCH(QStringList, before);
    QFETCH(QString, choice);
    QFETCH(QString, panel);
    QFETCH(QString, firstStop);

    TestApp app;
    chooseObjective(app.state, 2);   // number problems only
    chooseLevel(app.state, 2);
    app.state.operationMode = Integer(1);
    OneKeyPupil pupil;
    QPointer<FrmOperativo> s = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QTRY_COMPARE(pupil.scanning.scannedWindow(), s.data());
    const ExerciseEyes eyes(s);
    const QString answer = solveReading(eyes.problemReading());
    QVERIFY2(!answer.isEmpty(), qPrintable(eyes.problemReading()));
    for (const QString &step : before) {
        const bool ok = step == "right"   ? pupil.type(answer)
                        : step == "wrong" ? pupil.type(wrongAnswerFor(answer))
                                          : pupil.choose(step);
        QVERIFY2(ok, qPrintable(step + ": " + pupil.error));
    }
    QVERIFY2(pupil.choose(choice), qPrintable(pupil.error));
    QCOMPARE(eyes.frontPanel(), panel);
    QCOMPARE(pupil.inTurn(), firstStop);
    QCOMPARE(eyes.focusCaption(), firstStop);
    QVERIFY(pupil.scanning.frameOf(s)->isVisible());
    QCOMPARE(pupil.scanning.frameOf(s)->button()->caption(), firstStop);
    pupil.timer.advance(2 * kInterval - 1);
    QCOMPARE(pupil.inTurn(), firstStop);
    pupil.timer.advance(1);
    QVERIFY(pupil.inTurn() != firstStop || eyes.usableButtons().size() == 1);
    delete s.data();
}

// The main screen joins its panels in one ring; a choice there hands the focus to the next
// panel, and the scan begins on it rather than back at the objectives.
void TestOneSwitch::mainScreenChoicesMoveTheScanOn_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("firstStop");
    QTest::newRow("an objective: the levels") << QStringList{} << "Option1(1)" << "Option2(0)";
    QTest::newRow("a level: Avanti") << QStringList{"Option1(1)"} << "Option2(2)" << "Option3(0)";
}

void TestOneSwitch::mainScreenChoicesMoveTheScanOn()
{
    QFETCH(QStringList, before);
    QFETCH(QString, choice);
    QFETCH(QString, firstStop);

    TestApp app;
    OneKeyPupil pupil;
    FrmInizio *main = openMainScreen(app);
    QVERIFY(main);
    for (const QString &name : before)
        QVERIFY2(pupil.chooseNamed(name), qPrintable(pupil.error));
    QVERIFY2(pupil.chooseNamed(choice), qPrintable(pupil.error));
    QVERIFY(pupil.scanning.stopInTurn());
    QCOMPARE(pupil.scanning.stopInTurn()->objectName(), firstStop);
    pupil.timer.advance(2 * kInterval - 1);
    QCOMPARE(pupil.scanning.stopInTurn()->objectName(), firstStop);
    delete main;
}

// Each large screen, opened as the program opens it, is scanned at once, nothing to add to it.
void TestOneSwitch::everyScreenIsScannedWhenItOpens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("exercise") << "FrmOperativo";
    QTest::newRow("report") << "FrmStampaEsercizio";
    QTest::newRow("certificate") << "FrmAttestato";
    QTest::newRow("worksheets") << "FrmStampaSchede";
    QTest::newRow("record book") << "FrmRegistro";
    QTest::newRow("review") << "FrmRipasso";
}

void TestOneSwitch::everyScreenIsScannedWhenItOpens()
{
    QFETCH(QString, screen);
    TestApp app;
    chooseObjective(app.state, 2);
    chooseLevel(app.state, 2);
    app.state.operationMode = Integer(1);
    SqliteRecordBook book(app.folder.filePath(RecordBook::fileNameFor(app.state.exeBaseName)));
    RecordKeeper keeper(app.context, book);
    app.context.recordKeeper = &keeper;
    OneKeyPupil pupil;
    const std::map<QString, QWidget *(*)(AppContext &)> openers = {
        {"FrmOperativo", openExerciseScreen},  {"FrmStampaEsercizio", openReportScreen},
        {"FrmAttestato", openCertificateScreen}, {"FrmStampaSchede", openWorksheetScreen},
        {"FrmRegistro", openRecordScreen}, {"FrmRipasso", openReviewScreen}};
    QPointer<QWidget> window = openers.at(screen)(app.context);
    QVERIFY(window);
    QCOMPARE(window->objectName(), screen);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(pupil.scanning.scannedWindow(), window.data());
    PanelButton *first = pupil.scanning.stopInTurn();
    QVERIFY(first);
    QCOMPARE(first->window(), window.data());
    QVERIFY(pupil.scanning.frameOf(window)->isVisible());
    // It moves on by itself, to another button of the same screen.
    pupil.timer.advance(2 * kInterval);
    QVERIFY(pupil.scanning.stopInTurn());
    QVERIFY(pupil.scanning.stopInTurn() != first);
    QCOMPARE(pupil.scanning.stopInTurn()->window(), window.data());
    delete window.data();
}

// The small screens and the plain message: scanned as soon as they open, closed by the scan.
void TestOneSwitch::smallScreensAreScanned_data()
{
    QTest::addColumn<QString>("opener");   // a menu entry, or how the main screen opens it
    QTest::addColumn<QString>("screen");
    QTest::newRow("not set up") << "notice" << "frmNonFunziona";
    QTest::newRow("examples") << "mnuEsempi" << "frmEsempi";
    QTest::newRow("about") << "mnuInfo" << "frmAutore";
    QTest::newRow("grading scale") << "mnuValutazione" << "FrmValutazione";
    QTest::newRow("plain message") << "message" << "msgAvviso";
}

void TestOneSwitch::smallScreensAreScanned()
{
    QFETCH(QString, opener);
    QFETCH(QString, screen);
    TestApp app;
    OneKeyPupil pupil;
    FrmInizio *main = openMainScreen(app);
    QVERIFY(main);
    QString scanned, chosen;
    const QString opened = runModal(
        [&] {
            if (opener == "message")
                showMessage(main, QStringLiteral("PROVA"), QStringLiteral("Un avviso"));
            else if (opener == "notice")
                main->openNotSetUpNotice();
            else
                main->findChild<QAction *>(opener)->trigger();
        },
        [&](QWidget *modal) {
            OneKeyPupil::settle();
            scanned = pupil.scanning.scannedWindow() ? pupil.scanning.scannedWindow()->objectName()
                                                     : QString();
            chosen = pupil.inTurn();
            QVERIFY2(pupil.press([](PanelButton *) { return true; }, "any"), qPrintable(pupil.error));
            QVERIFY(!modal->isVisible());
        });
    QCOMPARE(opened, screen);
    QCOMPARE(scanned, screen);
    QCOMPARE(chosen, screen == "msgAvviso" ? QStringLiteral("OK") : QStringLiteral("C h i u d i"));
    delete main;
}

// The review with one key: the pupil, the operation and the objective on the review screen,
// then the pupil's weak facts, oldest first, never one twice in a row.
void TestOneSwitch::reviewDrillWithOneKey()
{
    TestApp app;
    app.context.openSetUpDrill = openSetUpDrill;
    SqliteRecordBook book(app.folder.filePath(RecordBook::fileNameFor(app.state.exeBaseName)));
    RecordKeeper keeper(app.context, book);
    keeper.showMessage = [](const QString &) {};
    app.context.recordKeeper = &keeper;
    // Bea met 3 x 4 wrong and 8 x 6 slowly, weeks ago, and 7 x 7 wrong the day after; Carlo
    // drilled since.
    DrillRecord kept;
    kept.started = QDateTime(app.clock.today().addDays(-20), QTime(9, 0));
    kept.operationMode = 4;
    kept.pupilName = QStringLiteral("Bea");
    kept.problems = {{1, "3 x 4 = ?", "12", {{"11", false}, {"12", true}}, false, false, 6},
                     {2, "8 x 6 = ?", "48", {{"48", true}}, false, false, 9}};
    kept.posed = 2;
    QVERIFY(book.addDrill(kept));
    kept.started = kept.started.addDays(1);
    kept.problems = {{1, "7 x 7 = ?", "49", {{"48", false}, {"49", true}}, false, false, 6}};
    kept.posed = 1;
    QVERIFY(book.addDrill(kept));
    kept.pupilName = QStringLiteral("Carlo");
    kept.started = kept.started.addDays(1);
    QVERIFY(book.addDrill(kept));

    OneKeyPupil pupil;
    app.context.access = pupil.settings;
    QPointer<QWidget> review = openReviewScreen(app.context);
    QVERIFY(review);
    QVERIFY(QTest::qWaitForWindowActive(review));
    QTRY_COMPARE(pupil.scanning.scannedWindow(), review.data());
    QVERIFY2(pupil.choose("Bea"), qPrintable(pupil.error));
    QVERIFY2(pupil.chooseNamed("Operazione(2)"), qPrintable(pupil.error));
    QVERIFY2(pupil.chooseNamed("Obiettivo(5)"), qPrintable(pupil.error));
    QTRY_VERIFY(!review);
    QPointer<FrmOperativo> s = exerciseScreen(app);
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QTRY_COMPARE(pupil.scanning.scannedWindow(), s.data());
    QTRY_VERIFY(s->problemPosed());
    const ExerciseEyes eyes(s);

    QStringList facts;
    for (int k = 1; k <= 20; ++k) {
        const QString answer = solveReading(eyes.problemReading());
        QVERIFY2(!answer.isEmpty(), qPrintable(eyes.problemReading()));
        const auto fact = factOf(eyes.problemReading(), answer);
        QVERIFY2(fact && fact->operation == Operation::Multiplication,
                 qPrintable(eyes.problemReading()));
        facts << QStringLiteral("%1,%2").arg(fact->a).arg(fact->b);
        if (k == 1) {
            QVERIFY2(pupil.type(wrongAnswerFor(answer)), qPrintable(pupil.error));
            QVERIFY2(pupil.choose("Verifica"), qPrintable(pupil.error));
            QVERIFY2(pupil.choose("Sì"), qPrintable(pupil.error));
        } else {
            QVERIFY2(pupil.type(answer), qPrintable(pupil.error));
            QVERIFY2(pupil.choose("Verifica"), qPrintable(pupil.error));
        }
        if (k < 20)
            QVERIFY2(pupil.choose("Avanti"), qPrintable(pupil.error));
    }
    QCOMPARE(facts.mid(0, 3), (QStringList{"3,4", "8,6", "7,7"}));
    for (int i = 1; i < facts.size(); ++i)
        QVERIFY2(facts[i] != facts[i - 1], qPrintable(facts.join(" ")));
    QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAvviso"));
    QCOMPARE(int(app.state.rightCount), 19);
    QCOMPARE(app.state.pupilName, QStringLiteral("Bea"));
    QCOMPARE(book.drillsOf(QStringLiteral("Bea")).size(), 3);
    delete s.data();
}

QTEST_MAIN(TestOneSwitch)
#include "tst_one_switch.moc"
