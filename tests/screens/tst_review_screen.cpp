// The review screen: "Chi sei?" with the book's pupils, a new name on the letter board, the
// operation and the objective; a pupil with nothing to review offered a normal drill; and a
// whole review drill played by keys, whose problems are the pupil's weak facts.
#include "support_app.h"
#include "support_exercise_pupil.h"

#include "core/access_settings.h"
#include "core/drill_settings.h"
#include "core/objectives_file.h"
#include "engine/facts.h"
#include "engine/problem_source.h"
#include "input/button_panel.h"
#include "input/letter_board.h"
#include "record_store/sqlite_record_book.h"
#include "screens/exercise_screen.h"
#include "screens/main_screen.h"
#include "screens/message_panel.h"
#include "screens/record_keeper.h"
#include "screens/report_screen.h"
#include "screens/review_screen.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace {

const QDateTime kMorning(QDate(2026, 4, 20), QTime(9, 0));   // before the test clock's day

// One problem of a kept drill: "7 x 8 = ?" answered "54" (wrong at the first try) or "56"
// in so many seconds.
ProblemRecord problem(int position, const QString &shown, const QString &expected,
                      bool rightFirst, int seconds)
{
    ProblemRecord p;
    p.position = position;
    p.shown = shown;
    p.expected = expected;
    if (!rightFirst)
        p.answers.append({QStringLiteral("0"), false});
    p.answers.append({expected, true});
    p.seconds = seconds;
    return p;
}

DrillRecord drillOf(const QString &pupil, const QDateTime &started,
                    const QList<ProblemRecord> &problems, int mode = 4)
{
    DrillRecord d;
    d.started = started;
    d.ended = started.addSecs(300);
    d.finished = false;
    d.operationMode = mode;
    d.objectiveText = QStringLiteral("CALCOLO DEL RISULTATO");
    d.levelNumber = 1;
    d.levelText = makeLevelText(1, 30);
    d.pupilName = pupil;
    d.problems = problems;
    d.posed = int(problems.size());
    return d;
}

// The test app with a record book of its own, kept by a keeper that tells nothing.
struct BookApp {
    BookApp() : book(app.folder.filePath(QStringLiteral("PROVA-registro.sqlite"))),
                keeper(app.context, book)
    {
        keeper.showMessage = [](const QString &) {};
        app.context.recordKeeper = &keeper;
    }
    TestApp app;
    SqliteRecordBook book;
    RecordKeeper keeper;
};

// Anna's times tables: 7 x 8 and 6 x 9 wrong, 4 x 3 slow, 2 x 2 sure.
void keepAnnasTimesTables(RecordBook &book)
{
    book.addDrill(drillOf(QStringLiteral("Anna"), kMorning,
                          {problem(1, QStringLiteral("7 x 8 = ?"), QStringLiteral("56"), false, 9),
                           problem(2, QStringLiteral("? x 9 = 54"), QStringLiteral("6"), false, 8),
                           problem(3, QStringLiteral("4 x 3 = ?"), QStringLiteral("12"), true, 7),
                           problem(4, QStringLiteral("2 x 2 = ?"), QStringLiteral("4"), true, 1)}));
}

FrmRipasso *openReview(TestApp &app)
{
    auto *screen = new FrmRipasso(app.context);
    screen->resize(1280, 760);
    screen->show();
    if (!QTest::qWaitForWindowActive(screen)) {
        delete screen;
        return nullptr;
    }
    return screen;
}

QStringList shownPupils(FrmRipasso *screen)
{
    QStringList names;
    for (PanelButton *b : screen->pupilPanel()->buttons())
        if (b->isVisible())
            names << b->caption();
    return names;
}

QString factText(const std::optional<Fact> &fact)
{
    if (!fact)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2,%3").arg(operationSign(fact->operation)).arg(fact->a).arg(fact->b);
}

} // namespace

class TestReviewScreen : public QObject {
    Q_OBJECT

private slots:
    void pupilsNewestFirstEightAPage();
    void newNameOnTheLetterBoard();
    void letterBoardByEachMethod_data();
    void letterBoardByEachMethod();
    void stepsAndWayBack();
    void nothingToReviewOffersANormalDrill_data();
    void nothingToReviewOffersANormalDrill();
    void menuEntryAfterTheOthers();
    void reviewDrillByKeys();
    void programClosedDuringAReview();
};

void TestReviewScreen::pupilsNewestFirstEightAPage()
{
    BookApp b;
    QStringList newestFirst;
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("Alunno %1").arg(QChar('A' + i));
        b.book.addDrill(drillOf(name, kMorning.addSecs(60 * i),
                                {problem(1, "2 x 3 = ?", "6", true, 1)}));
        newestFirst.prepend(name);
    }
    QPointer<FrmRipasso> screen = openReview(b.app);
    QVERIFY(screen);
    QCOMPARE(screen->step(), FrmRipasso::Step::Pupil);
    QCOMPARE(screen->findChild<QLabel *>("lblDomanda")->text(), QStringLiteral("Chi sei?"));
    QCOMPARE(shownPupils(screen), newestFirst.mid(0, 8));
    QVERIFY(screen->pupilPanel()->button(0)->hasFocus());
    PanelButton *more = findButton(screen, "Comandi(0)");
    QCOMPARE(more->caption(), QStringLiteral("Altri nomi"));
    QVERIFY(more->isVisible());

    click(more);
    QCOMPARE(shownPupils(screen), newestFirst.mid(8));
    click(screen->pupilPanel()->button(1));
    QCOMPARE(screen->pupil(), newestFirst[9]);
    QCOMPARE(screen->step(), FrmRipasso::Step::Operation);
    delete screen.data();
}

// "Nuovo nome" shows the letter board; its "Fine" takes the name written, or, with none,
// goes back to the names.
void TestReviewScreen::newNameOnTheLetterBoard()
{
    BookApp b;
    keepAnnasTimesTables(b.book);
    QPointer<FrmRipasso> screen = openReview(b.app);
    QVERIFY(screen);
    QCOMPARE(shownPupils(screen), QStringList{"Anna"});
    QVERIFY(!findButton(screen, "Comandi(0)")->isVisible());   // one page: no "Altri nomi"

    click(findButton(screen, "Comandi(1)"));
    QCOMPARE(screen->step(), FrmRipasso::Step::Name);
    LetterBoard *board = screen->letterBoard();
    QVERIFY(board->isVisible());
    QVERIFY(!screen->pupilPanel()->hasAvailableButton());
    board->choose();   // an empty name: "Fine" goes back
    const auto pressKey = [&](const QString &caption) {
        for (PanelButton *key : board->findChildren<PanelButton *>())
            if (key->caption() == caption) {
                click(key);
                return true;
            }
        return false;
    };
    QVERIFY(pressKey("Fine"));
    QCOMPARE(screen->step(), FrmRipasso::Step::Pupil);

    click(findButton(screen, "Comandi(1)"));
    QCOMPARE(board->name(), QString());
    for (const QString &key : {"L", "U", "C", "A", "Fine"})
        QVERIFY2(pressKey(key), qPrintable(key));
    QCOMPARE(screen->pupil(), QStringLiteral("Luca"));
    QCOMPARE(screen->step(), FrmRipasso::Step::Operation);
    QVERIFY(!board->isVisible());
    click(findButton(screen, "Comandi(2)"));   // "Indietro": the new name is on the page
    QCOMPARE(shownPupils(screen), (QStringList{"Luca", "Anna"}));
    delete screen.data();
}

// Pointing chooses the letters directly; every other method goes row by row.
void TestReviewScreen::letterBoardByEachMethod_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("direct");
    QTest::newRow("mouse and keys") << int(AccessSettings::InputMethod::MouseKeyboard) << false;
    QTest::newRow("two switches") << int(AccessSettings::InputMethod::TwoSwitches) << false;
    QTest::newRow("one switch") << int(AccessSettings::InputMethod::OneSwitch) << false;
    QTest::newRow("pointing") << int(AccessSettings::InputMethod::Dwell) << true;
}

void TestReviewScreen::letterBoardByEachMethod()
{
    QFETCH(int, method);
    QFETCH(bool, direct);
    BookApp b;
    keepAnnasTimesTables(b.book);
    b.app.context.access.inputMethod = AccessSettings::InputMethod(method);
    QPointer<FrmRipasso> screen = openReview(b.app);
    QVERIFY(screen);
    click(findButton(screen, "Comandi(1)"));
    QCOMPARE(screen->step(), FrmRipasso::Step::Name);
    QCOMPARE(screen->letterBoard()->direct(), direct);
    delete screen.data();
}

// The operations and the objectives with the main screen's captions, each step with its way
// back, and "Esci" closing the screen without a drill.
void TestReviewScreen::stepsAndWayBack()
{
    BookApp b;
    keepAnnasTimesTables(b.book);
    b.app.context.openSetUpDrill = [&](AppContext &, const DrillSetup &) -> QWidget * {
        b.app.opened << QStringLiteral("drill");
        return nullptr;
    };
    QPointer<FrmRipasso> screen = openReview(b.app);
    QVERIFY(screen);
    QTest::keyClick(screen->windowHandle(), Qt::Key_A);   // the only "A": Anna
    QCOMPARE(screen->step(), FrmRipasso::Step::Operation);
    QCOMPARE(screen->findChild<QLabel *>("lblScelte")->text(), QStringLiteral("Alunno: Anna"));
    QStringList operations;
    for (PanelButton *button : screen->operationPanel()->buttons())
        operations << button->caption().simplified();
    QCOMPARE(operations, (QStringList{"+ Addizioni", "- Sottrazioni", "x Moltiplicazioni",
                                      ": Divisioni", "Tutte e quattro"}));
    QTest::keyClick(screen->windowHandle(), Qt::Key_X);
    QCOMPARE(screen->step(), FrmRipasso::Step::Objective);
    QCOMPARE(screen->operationMode(), 4);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(screen->objectivePanel()->button(i)->caption(),
                 QString::fromUtf8(kObjectives[i].caption));
    QVERIFY(screen->findChild<QLabel *>("lblScelte")->text().contains("moltiplicazioni"));

    QTest::keyClick(screen->windowHandle(), Qt::Key_I);   // "Indietro"
    QCOMPARE(screen->step(), FrmRipasso::Step::Operation);
    QTest::keyClick(screen->windowHandle(), Qt::Key_I);
    QCOMPARE(screen->step(), FrmRipasso::Step::Pupil);
    QTest::keyClick(screen->windowHandle(), Qt::Key_E);   // "Esci"
    QTRY_VERIFY(!screen);
    QVERIFY(b.app.opened.isEmpty());
}

void TestReviewScreen::nothingToReviewOffersANormalDrill_data()
{
    QTest::addColumn<int>("mainLevel");   // the main screen's level; 0: none chosen yet
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("drillLevel");  // of the normal drill; 0: none opened
    QTest::newRow("normal drill at the main screen's level") << 3 << "Esercizio normale" << 3;
    QTest::newRow("normal drill, no level chosen: the first") << 0 << "Esercizio normale" << 1;
    QTest::newRow("back") << 2 << "Indietro" << 0;
}

void TestReviewScreen::nothingToReviewOffersANormalDrill()
{
    QFETCH(int, mainLevel);
    QFETCH(QString, answer);
    QFETCH(int, drillLevel);
    BookApp b;
    keepAnnasTimesTables(b.book);   // weak times tables, and no addition at all
    ProgramState &state = b.app.state;
    if (mainLevel > 0)
        chooseLevel(state, mainLevel);
    chooseObjective(state, 2);
    state.operationMode = 5;
    state.pupilName = QStringLiteral("Marco");
    const ProgramState before = state;
    std::optional<DrillSetup> opened;
    ProgramState during;
    QWidget *drillScreen = nullptr;
    b.app.context.openSetUpDrill = [&](AppContext &, const DrillSetup &setup) -> QWidget * {
        opened = setup;
        during = state;
        drillScreen = new QWidget;   // stands for the drill's screen
        return drillScreen;
    };
    QPointer<FrmRipasso> screen = openReview(b.app);
    QVERIFY(screen);
    screen->choosePupilButton(0);
    screen->chooseOperationButton(0);   // addition
    const QStringList messages = runModals([&] { screen->chooseObjectiveButton(0); },
                                           {::answer(answer)});
    QCOMPARE(messages, QStringList{"Anna, per le addizioni non hai niente da ripassare.\n"
                                   "Vuoi fare un esercizio normale?"});
    if (drillLevel == 0) {
        QVERIFY(!opened);
        QVERIFY(screen);
        QCOMPARE(screen->step(), FrmRipasso::Step::Objective);
        QVERIFY(state == before);
        delete screen.data();
        return;
    }
    QVERIFY(opened);
    QVERIFY(!opened->source);   // the pair generators
    QCOMPARE(int(during.operationMode), 1);
    QCOMPARE(int(during.levelNumber), drillLevel);
    QCOMPARE(int(during.layoutCodeMin), 1);
    QCOMPARE(int(during.layoutCodeMax), 1);
    QCOMPARE(during.pupilName, QStringLiteral("Anna"));
    QCOMPARE(opened->levelLine, QString::fromUtf8(kLevels[drillLevel - 1].prefix) + during.levelText);
    QTRY_VERIFY(!screen);
    // The drill's screen goes: the main screen's choices and name come back.
    QVERIFY(state != before);
    delete drillScreen;
    QVERIFY(state == before);
}

void TestReviewScreen::menuEntryAfterTheOthers()
{
    TestApp app;
    app.context.openReviewScreen = [&](AppContext &) -> QWidget * {
        app.opened << QStringLiteral("FrmRipasso");
        return nullptr;
    };
    FrmInizio main(app.context);
    QStringList entries;
    for (QAction *a : main.menuBar()->actions())
        entries << a->text();
    QCOMPARE(entries, (QStringList{"Stampa schede", "Valutazione", "Esemplicazione", "Registro",
                                   "Accesso", "Abaout", "Guida", "Ripasso"}));
    auto *ripasso = main.findChild<QAction *>(QStringLiteral("mnuRipasso"));
    QVERIFY(ripasso);
    ripasso->trigger();
    QCOMPARE(app.opened, QStringList{"FrmRipasso"});
}

// A whole review drill by keys: Anna's weak facts first, the report's name filled in, the drill
// kept under her name, and the main screen's choices back when the drill's screen closes.
void TestReviewScreen::reviewDrillByKeys()
{
    BookApp b;
    keepAnnasTimesTables(b.book);
    b.app.context.openSetUpDrill = openSetUpDrill;
    b.app.context.openReportScreen = openReportScreen;
    ProgramState &state = b.app.state;
    chooseObjective(state, 1);
    chooseLevel(state, 2);
    state.operationMode = 1;
    const ProgramState before = state;

    QPointer<FrmRipasso> screen = openReview(b.app);
    QVERIFY(screen);
    for (int key : {Qt::Key_A, Qt::Key_X, Qt::Key_6})
        QTest::keyClick(screen->windowHandle(), key);
    QTRY_VERIFY(!screen);
    QPointer<FrmOperativo> drill =
        qobject_cast<FrmOperativo *>(b.app.registry.find(QStringLiteral("FrmOperativo")));
    QVERIFY(drill);
    QVERIFY(QTest::qWaitForWindowActive(drill));
    QTRY_VERIFY(drill->problemPosed());
    QCOMPARE(state.pupilName, QStringLiteral("Anna"));
    QVERIFY(drill->findChild<QLabel *>("Label2")->text().contains("Ripasso di Anna"));

    const ExerciseEyes eyes(drill);
    ExerciseHands hands(drill, ExerciseHands::Method::Keys);
    QStringList facts;
    for (int k = 1; k <= 20; ++k) {
        const QString answer = solveReading(eyes.problemReading());
        QVERIFY2(!answer.isEmpty(), qPrintable(eyes.problemReading()));
        facts << factText(factOf(eyes.problemReading(), answer));
        QVERIFY2(hands.type(answer), qPrintable(hands.error));
        QVERIFY2(hands.press("Verifica"), qPrintable(hands.error));
        QCOMPARE(eyes.text(Control::LblEsito), QStringLiteral("Esatto"));
        if (k < 20)
            QVERIFY2(hands.press("Avanti"), qPrintable(hands.error));
    }
    // Oldest first, wrong before slow on the same day (then in the table's order); a sure
    // one fifth.
    QCOMPARE(facts.mid(0, 4), (QStringList{"x 6,9", "x 7,8", "x 4,3", "x 6,9"}));
    QCOMPARE(facts[4], QStringLiteral("x 2,2"));
    for (int i = 1; i < facts.size(); ++i)
        QVERIFY2(facts[i] != facts[i - 1], qPrintable(facts.join(", ")));
    QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAvviso"));

    // The report has her name written already.
    QVERIFY2(hands.press("VISUALIZZA"), qPrintable(hands.error));
    QPointer<QWidget> report = b.app.registry.find(QStringLiteral("FrmStampaEsercizio"));
    QVERIFY(report);
    QCOMPARE(report->findChild<QLineEdit *>(QStringLiteral("txtNome"))->text(),
             QStringLiteral("Anna"));
    delete report.data();

    // Kept as any drill, under Anna's name.
    const QList<DrillSummary> annas = b.book.drillsOf(QStringLiteral("Anna"));
    QCOMPARE(annas.size(), 2);
    QVERIFY(annas.first().finished);
    QCOMPARE(annas.first().right, 20);
    QCOMPARE(annas.first().operationMode, 4);
    QCOMPARE(annas.first().levelText, QStringLiteral("RIPASSO"));

    drill->close();
    QTRY_VERIFY(!drill);
    QVERIFY(state.pupilName == before.pupilName);
    QCOMPARE(int(state.operationMode), 1);
    QCOMPARE(state.objectiveText, before.objectiveText);
    QCOMPARE(int(state.levelNumber), 2);
}

// The main screen closed (the program ending) while a review drill is open: the objectives file
// keeps the main screen's operation, and the drill left is kept under the pupil's name.
void TestReviewScreen::programClosedDuringAReview()
{
    BookApp b;
    keepAnnasTimesTables(b.book);
    b.app.context.openSetUpDrill = openSetUpDrill;
    b.app.context.openReviewScreen = openReviewScreen;
    ProgramState &state = b.app.state;
    auto *main = new FrmInizio(b.app.context);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    state.operationMode = 2;
    state.objectivesSet = 1;

    QPointer<QWidget> review = b.app.context.openReviewScreen(b.app.context);
    QVERIFY(QTest::qWaitForWindowActive(review));
    for (int key : {Qt::Key_A, Qt::Key_X, Qt::Key_1})
        QTest::keyClick(review->windowHandle(), key);
    QTRY_VERIFY(!review);
    QPointer<FrmOperativo> drill =
        qobject_cast<FrmOperativo *>(b.app.registry.find(QStringLiteral("FrmOperativo")));
    QVERIFY(drill);
    QTRY_VERIFY(drill->problemPosed());

    main->close();
    QCOMPARE(b.app.readObjectivesFile(), formatObjectivesFile(2, 1));
    QTRY_VERIFY(!drill);
    const QList<DrillSummary> annas = b.book.drillsOf(QStringLiteral("Anna"));
    QCOMPARE(annas.size(), 2);
    QVERIFY(!annas.first().finished);
    QCOMPARE(annas.first().operationMode, 4);
    QCOMPARE(int(state.operationMode), 2);
}

QTEST_MAIN(TestReviewScreen)
#include "tst_review_screen.moc"
