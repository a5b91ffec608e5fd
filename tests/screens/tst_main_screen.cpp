/*
 * Drives the main objectives screen in a test app and checks what it shows, what it stores in
 * `app.state`, what it writes to the objectives file and which screens it asks `app` to open. Each
 * test builds a `TestApp`, may write the objectives file first, then opens the screen through
 * `Screen`. It clicks, types or triggers menus and compares labels, frame states, button colours,
 * file bytes and `app.opened`. Modal screens go through `runModal`: one callback opens the modal,
 * another receives it and closes it, and the returned name says which screen came up. The file is
 * written only by "Avanti", "Esci", "Cambia gli obiettivi" and the close box, never by plain
 * choices.
 */
#include "support_app.h"

#include "input/button_panel.h"
#include "screens/main_screen.h"
#include "screens/proportional_layout.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

class TestMainScreen : public QObject {
    Q_OBJECT

private:
    // The screen as the program opens it, in a test app.
    struct Screen {
        // Opens at a fixed 1280x760 so the geometry checks always meet the same layout. It waits
        // until the window is active so that the focus and key tests have a focused widget to
        // start from.
        explicit Screen(TestApp &app) : window(new FrmInizio(app.context))
        {
            window->resize(1280, 760);
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        // Looks the label up by object name, so every name passed here must belong to a `QLabel`
        // on the screen.
        QString text(const char *name) const { return window->findChild<QLabel *>(name)->text(); }
        QGroupBox *frame(const char *name) const { return window->findChild<QGroupBox *>(name); }
        PanelButton *button(const QString &name) const { return findButton(window, name); }
        QAction *menu(const char *name) const { return window->findChild<QAction *>(name); }
        // Set 1 shows `Option1(0)`–`Option1(2)` and set 2 shows `Option1(3)`–`Option1(5)`. A set
        // counts as in front when that objective's button is visible.
        bool inFront(int objective) const { return button(option1(objective))->isVisible(); }
        static QString option1(int i) { return QStringLiteral("Option1(%1)").arg(i); }
        static QString option2(int i) { return QStringLiteral("Option2(%1)").arg(i); }
        // Returns an empty name when no widget has the focus, so a comparison fails instead of
        // crashing.
        QString focus() const
        {
            QWidget *w = QApplication::focusWidget();
            return w ? w->objectName() : QString();
        }
        void type(char c) { QTest::keyClick(QApplication::focusWidget(), c); }
        // `Screen` never deletes the window, so the close tests watch it through a `QPointer` to
        // see it go.
        FrmInizio *window;
    };

private slots:
    void startsFromTheObjectivesFile_data();
    void startsFromTheObjectivesFile();
    void anOddSetTurnsIntoOneOnChange();
    void levelsAndAvantiWaitForTheirTurn();
    void onlyTheLastLevelIsRed();
    void changingTheSetTwiceWritesTheFileTwice();
    void worksheetMenuOpensWithTheCurtain();
    void curtainStaysOpenAfterAResize();
    void notSetUpNoticeOnlyForOperazioni_data();
    void notSetUpNoticeOnlyForOperazioni();
    void modalScreensReturnToAnUnchangedScreen_data();
    void modalScreensReturnToAnUnchangedScreen();
    void evaluationScaleClosesOnABackgroundClick();
    void esciWritesTheFileAndUnloadsEveryScreen();
    void closeBoxWritesTheFileAndUnloadsEveryScreen();
    void keyboardChoosesByInitials();
    void switchReachesEveryChoice();
};

void TestMainScreen::startsFromTheObjectivesFile_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file
    QTest::addColumn<QString>("operationLabel");
    QTest::addColumn<QString>("frameCaption");
    QTest::addColumn<bool>("firstSetInFront");
    QTest::addColumn<int>("mode");

    // The file's first number is the operation mode and the second is the objectives set. For
    // example " 5  2 " gives mode 5 and set 2, shown as "PROVA.2" with the second three objectives
    // in front. With no file the screen falls back to mode 5 and set 1. Set 7 drops the set suffix
    // from both captions, and a file cut after the mode keeps that mode and uses set 1.
    QTest::newRow("no file") << QByteArray() << "PROVA.1" << "OBIETTIVI 1" << true << 5;
    QTest::newRow("set 1") << QByteArray(" 1  1 \r\n") << "PROVA.1" << "OBIETTIVI 1" << true << 1;
    QTest::newRow("set 2") << QByteArray(" 5  2 \r\n") << "PROVA.2" << "OBIETTIVI 2" << false << 5;
    QTest::newRow("set 7") << QByteArray(" 3  7 \r\n") << "PROVA" << "OBIETTIVI" << true << 3;
    QTest::newRow("short file") << QByteArray(" 2") << "PROVA.1" << "OBIETTIVI 1" << true << 2;
}

void TestMainScreen::startsFromTheObjectivesFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, operationLabel);
    QFETCH(QString, frameCaption);
    QFETCH(bool, firstSetInFront);
    QFETCH(int, mode);

    TestApp app;
    // A row with an empty array leaves the folder without a file, which is what the "no file" row
    // needs.
    if (!file.isEmpty())
        app.writeObjectivesFile(file);
    Screen s(app);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("PROVA"));
    QCOMPARE(s.text("lblNomeOperazione"), operationLabel);
    QCOMPARE(s.frame("Frame1")->title(), frameCaption);
    // Objective `i` of the first set and `i + 3` of the second are never in front together.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s.inFront(i), firstSetInFront);
        QCOMPARE(s.inFront(i + 3), !firstSetInFront);
    }
    QCOMPARE(int(app.state.operationMode), mode);
    QCOMPARE(s.text("Label1"), QStringLiteral("Obiettivo: "));
    QCOMPARE(s.text("Label3"), QStringLiteral("Livello: "));
    // The levels frame and the "Avanti" frame stay disabled until an objective is chosen. "Esci"
    // (`Option3(1)`) works from the start.
    QVERIFY(!s.frame("Frame2")->isEnabled());
    QVERIFY(!s.frame("Frame3")->isEnabled());
    QVERIFY(s.button("Option3(1)")->isEnabled());
}

void TestMainScreen::anOddSetTurnsIntoOneOnChange()
{
    TestApp app;
    // Set 7 is out of range for "Cambia gli obiettivi", which restarts at set 1 while the stored
    // mode 5 stays in the file.
    app.writeObjectivesFile(" 5  7 \r\n");
    Screen s(app);
    click(s.button("lblCambiaOb"));
    QCOMPARE(int(app.state.objectivesSet), 1);
    QCOMPARE(s.text("lblNomeOperazione"), QStringLiteral("PROVA.1"));
    QCOMPARE(s.frame("Frame1")->title(), QStringLiteral("OBIETTIVI 1"));
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 5  1 \r\n"));
}

void TestMainScreen::levelsAndAvantiWaitForTheirTurn()
{
    TestApp app;
    Screen s(app);
    // A level clicked before any objective is ignored, and so is "Avanti".
    click(s.button(Screen::option2(0)));
    QCOMPARE(s.text("Label3"), QStringLiteral("Livello: "));
    QCOMPARE(int(app.state.levelNumber), 0);
    click(s.button(QStringLiteral("Option3(0)")));
    QVERIFY(app.opened.isEmpty());

    click(s.button(Screen::option1(1)));
    QCOMPARE(s.text("Label1"), QStringLiteral("Obiettivo n.2:     CALCOLO DEL TERMINE"));
    QVERIFY(s.frame("Frame2")->isEnabled());
    click(s.button(QStringLiteral("Option3(0)")));
    QVERIFY(app.opened.isEmpty());

    click(s.button(Screen::option2(1)));
    QCOMPARE(s.text("Label3"), QStringLiteral("Livello n.2:         NUMERO MASSIMO da  30 a 60"));
    // The prefix keeps its padding spaces, so text built from it lines up with the label.
    QCOMPARE(s.window->levelPrefix(), QStringLiteral("Livello n.2:         "));
    // Choosing an objective and a level writes nothing yet.
    QVERIFY(!app.objectivesFileExists());
    click(s.button(QStringLiteral("Option3(0)")));
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmOperativo")});
    // "Avanti" saves the file first.
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 5  1 \r\n"));

    // Another objective in the Ready state keeps the level and "Avanti".
    click(s.button(Screen::option1(0)));
    // Switching objective once a level is set keeps the level and leaves "Avanti" usable.
    QCOMPARE(int(app.state.levelNumber), 2);
    QVERIFY(s.frame("Frame3")->isEnabled());
    // "Cambia gli obiettivi" forces a new choice.
    click(s.button(QStringLiteral("lblCambiaOb")));
    QVERIFY(!s.frame("Frame2")->isEnabled());
    QVERIFY(!s.frame("Frame3")->isEnabled());
    QCOMPARE(s.text("Label1"), QStringLiteral("Obiettivo"));
    QCOMPARE(s.text("Label3"), QStringLiteral("Livello"));
}

void TestMainScreen::onlyTheLastLevelIsRed()
{
    TestApp app;
    Screen s(app);
    const QColor red(255, 0, 0), darkBlue(0, 0, 192);
    // Objective 3, then level 4, then level 1: only the last of each choice turns red. Level 1 of
    // objective 3 sets the number range to 1..30.
    click(s.button(Screen::option1(2)));
    click(s.button(Screen::option2(3)));
    click(s.button(Screen::option2(0)));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(s.button(Screen::option2(i))->captionColor(), i == 0 ? red : darkBlue);
        auto *marker = s.window->findChild<QLabel *>(QStringLiteral("Label10(%1)").arg(i));
        // Each level has a marker label whose background follows the same rule, red only for the
        // chosen level.
        QCOMPARE(marker->palette().color(QPalette::Window), i == 0 ? red : QColor(255, 255, 192));
    }
    for (int i = 0; i < 6; ++i)
        QCOMPARE(s.button(Screen::option1(i))->captionColor(), i == 2 ? red : darkBlue);
    QCOMPARE(int(app.state.rangeMin), 1);
    QCOMPARE(int(app.state.rangeMax), 30);
}

void TestMainScreen::changingTheSetTwiceWritesTheFileTwice()
{
    TestApp app;
    Screen s(app);
    // With no file the screen starts on set 1, so one change writes set 2 and the mode default 5.
    click(s.button(QStringLiteral("lblCambiaOb")));
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 5  2 \r\n"));
    QCOMPARE(s.text("lblNomeOperazione"), QStringLiteral("PROVA.2"));
    QVERIFY(s.inFront(3) && !s.inFront(0));
    // Removing the file proves that the second change writes it again rather than leaving the
    // first write in place.
    QVERIFY(QFile::remove(app.objectivesPath()));
    click(s.button(QStringLiteral("lblCambiaOb")));
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 5  1 \r\n"));
    QCOMPARE(s.frame("Frame1")->title(), QStringLiteral("OBIETTIVI 1"));
    QVERIFY(s.inFront(0) && !s.inFront(3));
}

void TestMainScreen::worksheetMenuOpensWithTheCurtain()
{
    TestApp app;
    Screen s(app);
    // The curtain animation runs from load, and the worksheet menu stays off until it ends.
    auto *timer = s.window->findChild<QTimer *>(QStringLiteral("TimerTendine"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(!s.menu("mnuSchede")->isEnabled());
    // After every tick the menu is usable exactly when the timer has stopped.
    int ticks = 0;
    bool consistent = true;
    // Qt calls slots in the order they were connected. The screen's own tick handler was connected
    // first, so this check sees the state after each step.
    connect(timer, &QTimer::timeout, this, [&] {
        ++ticks;
        consistent = consistent && s.menu("mnuSchede")->isEnabled() == !timer->isActive();
    });
    // Waits up to 20 s of real time for the animation to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 20000);
    // More than 10 ticks shows that the curtain moved in steps rather than in one jump.
    QVERIFY(ticks > 10);
    QVERIFY(consistent);
    QVERIFY(s.menu("mnuSchede")->isEnabled());
    s.menu("mnuSchede")->trigger();
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmStampaSchede")});
}

void TestMainScreen::curtainStaysOpenAfterAResize()
{
    TestApp app;
    Screen s(app);
    auto *picture1 = s.window->findChild<QWidget *>(QStringLiteral("Picture1"));
    auto *picture2 = s.window->findChild<QWidget *>(QStringLiteral("Picture2"));
    // At load the two panels cover half the window each.
    QVERIFY(qAbs(picture1->width() - s.window->centralWidget()->width() / 2) < 8);
    QTRY_VERIFY_WITH_TIMEOUT(s.menu("mnuSchede")->isEnabled(), 20000);
    QVERIFY(!picture1->isVisible() && !picture2->isVisible());
    const QRect before = s.button(Screen::option1(0))->geometry();
    // The layout is proportional, so shrinking the window must move the buttons. The move may be
    // applied later, hence `QTRY`.
    s.window->resize(900, 600);
    QTRY_VERIFY(s.button(Screen::option1(0))->geometry() != before);
    QVERIFY(!picture1->isVisible() && !picture2->isVisible());
    s.window->resize(1280, 760);
    // Going back to the first size gives the first geometry again, so the layout depends only on
    // the size and not on earlier resizes.
    QTRY_COMPARE(s.button(Screen::option1(0))->geometry(), before);
}

void TestMainScreen::notSetUpNoticeOnlyForOperazioni_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("opens");

    // Only the base name "OPERAZIONI" together with set 7 opens the notice. An empty `opens` means
    // no modal came up.
    QTest::newRow("OPERAZIONI, set 7") << "OPERAZIONI" << QByteArray(" 5  7 \r\n") << "frmNonFunziona";
    QTest::newRow("OPERAZIONI, set 1") << "OPERAZIONI" << QByteArray(" 5  1 \r\n") << "";
    QTest::newRow("OPERAZIONI, set 2") << "OPERAZIONI" << QByteArray(" 5  2 \r\n") << "";
    QTest::newRow("another name, set 7") << "DIVISIONI" << QByteArray(" 5  7 \r\n") << "";
}

void TestMainScreen::notSetUpNoticeOnlyForOperazioni()
{
    QFETCH(QString, baseName);
    QFETCH(QByteArray, file);
    QFETCH(QString, opens);

    TestApp app(baseName);
    app.writeObjectivesFile(file);
    Screen s(app);
    QGroupBox *frame1 = s.frame("Frame1");
    // A click on the frame's bottom margin, outside its buttons.
    const QPoint spot(frame1->width() / 2, frame1->height() - 3);
    // Checks that the spot has no child, so the click goes to the frame and not to a button.
    QVERIFY(!frame1->childAt(spot));
    const QString name = runModal([&] { QTest::mouseClick(frame1, Qt::LeftButton, {}, spot); },
                                  [](QWidget *modal) { click(findButton(modal, "Command1")); });
    QCOMPARE(name, opens);
    QVERIFY(s.window->isVisible());
}

void TestMainScreen::modalScreensReturnToAnUnchangedScreen_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Valutazione") << "mnuValutazione" << "FrmValutazione" << "SCALA  DI  VALUTAZIONE";
    QTest::newRow("Esemplicazione") << "mnuEsempi" << "frmEsempi" << "Esempi";
    QTest::newRow("Abaout") << "mnuInfo" << "frmAutore" << "AUTORE";
}

void TestMainScreen::modalScreensReturnToAnUnchangedScreen()
{
    QFETCH(QString, menu);
    QFETCH(QString, screen);
    QFETCH(QString, caption);

    TestApp app;
    Screen s(app);
    click(s.button(Screen::option1(2)));
    click(s.button(Screen::option2(3)));
    const QString label1 = s.text("Label1"), label3 = s.text("Label3");
    // A copy taken before the modal, so any change made while it is open would show up.
    const ProgramState before = app.state;

    QString title;
    bool inPress = false, openedInsidePress = false;
    const QString name = runModal(
        [&] {
            inPress = true;
            // `menu()` takes a `const char *`, so the `QString` is converted to Latin-1 for the
            // lookup.
            s.menu(menu.toLatin1().constData())->trigger();
            inPress = false;
        },
        [&](QWidget *modal) {
            // An assistive tool waits for its press to be answered: the screen must not run
            // inside it.
            openedInsidePress = inPress;
            title = modal->windowTitle();
            // Its single button closes it, by the mouse.
            click(findButton(modal, "Command1"));
        });
    QCOMPARE(name, screen);
    // False means `trigger()` returned before the modal ran, so the screen opened after the press
    // had been answered.
    QVERIFY(!openedInsidePress);
    QCOMPARE(title, caption);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(s.text("Label1"), label1);
    QCOMPARE(s.text("Label3"), label3);
    QVERIFY(s.frame("Frame3")->isEnabled());
    QCOMPARE(app.state.levelNumber, before.levelNumber);
    QCOMPARE(app.state.objectiveText, before.objectiveText);
    // Opening and closing a modal writes no file.
    QVERIFY(!app.objectivesFileExists());

    // And by the keyboard: "C" presses "C h i u d i".
    bool focused = false;
    // Second round on the same screen, closed this time by the keyboard.
    const QString again = runModal([&] { s.menu(menu.toLatin1().constData())->trigger(); },
                                   [&](QWidget *modal) {
                                       // The screen comes up with the focus on its button.
                                       QWidget *button = findButton(modal, "Command1");
                                       // `qWaitFor` polls with its default timeout and returns
                                       // false if the focus never arrives.
                                       focused = QTest::qWaitFor([&] {
                                           return QApplication::focusWidget() == button;
                                       });
                                       // A lowercase 'c' is enough to press "C h i u d i".
                                       QTest::keyClick(button, 'c');
                                   });
    QVERIFY(focused);
    QCOMPARE(again, screen);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestMainScreen::evaluationScaleClosesOnABackgroundClick()
{
    TestApp app;
    Screen s(app);
    bool closed = false;
    runModal([&] { s.window->openEvaluationScale(); },
             [&](QWidget *modal) {
                 // On a text of the scale, which lies on the background.
                 QWidget *text = modal->findChild<QWidget *>(QStringLiteral("Label10"));
                 // `geometry()` is in the parent's coordinates, so this hits the label's centre
                 // only while `Label10` sits directly on the modal.
                 QTest::mouseClick(modal, Qt::LeftButton, {}, text->geometry().center());
                 // Read right after the click, so closing must happen within the click and not
                 // later.
                 closed = !modal->isVisible();
             });
    QVERIFY(closed);
}

void TestMainScreen::esciWritesTheFileAndUnloadsEveryScreen()
{
    TestApp app;
    // Kept on the heap so that the window's own deletion can be watched. Deleting `s` at the end
    // frees only the struct.
    auto *s = new Screen(app);
    QPointer<FrmInizio> window = s->window;
    QPointer<QWidget> other = new QWidget;
    // With this attribute, closing the widget deletes it, which turns the `QPointer` null.
    other->setAttribute(Qt::WA_DeleteOnClose);
    // Registered so that "Esci" has a second screen to unload.
    app.registry.add(other);
    other->show();
    // "Esci" first writes the file with the defaults, mode 5 and set 1, then unloads the screens.
    click(s->button(QStringLiteral("Option3(1)")));
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 5  1 \r\n"));
    QTRY_VERIFY(window.isNull());
    QTRY_VERIFY(other.isNull());
    QVERIFY(app.registry.loadedScreens().isEmpty());
    delete s;
}

void TestMainScreen::closeBoxWritesTheFileAndUnloadsEveryScreen()
{
    TestApp app;
    // Mode 2 and set 2. "Cambia" moves to set 1 and writes the file, and the file is then removed
    // so that only the close box can write it again.
    app.writeObjectivesFile(" 2  2 \r\n");
    auto *s = new Screen(app);
    QPointer<FrmInizio> window = s->window;
    QPointer<QWidget> other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    app.registry.add(other);
    click(s->button(QStringLiteral("lblCambiaOb")));
    QVERIFY(QFile::remove(app.objectivesPath()));
    // `close()` returning true means the screen accepted the close.
    QVERIFY(window->close());
    QCOMPARE(app.readObjectivesFile(), QByteArray(" 2  1 \r\n"));
    QTRY_VERIFY(window.isNull());
    QTRY_VERIFY(other.isNull());
    delete s;
}

void TestMainScreen::keyboardChoosesByInitials()
{
    TestApp app;
    Screen s(app);
    // The focus starts on the first objective.
    QCOMPARE(s.focus(), Screen::option1(0));
    // A digit chooses the objective with that number and moves the focus to the first level.
    s.type('3');
    QCOMPARE(app.state.objectiveText, QStringLiteral("CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"));
    QCOMPARE(s.focus(), Screen::option2(0));
    // A digit on the levels chooses that level and moves the focus to "Avanti".
    s.type('2');
    QCOMPARE(int(app.state.levelNumber), 2);
    QCOMPARE(s.focus(), QStringLiteral("Option3(0)"));
    // "C" reaches "Cambia gli obiettivi" wherever the focus is.
    s.type('c');
    // "Cambia" moves from set 1 to set 2 and disables "Avanti".
    QCOMPARE(int(app.state.objectivesSet), 2);
    QVERIFY(!s.frame("Frame3")->isEnabled());
    // The levels are unusable again: their digits press nothing.
    s.type('5');
    QCOMPARE(app.state.objectiveText, QStringLiteral("CALCOLO DEL SEGNO"));
    s.type('4');
    QCOMPARE(int(app.state.levelNumber), 4);
    // 'a' presses "Avanti", now that an objective and a level are chosen again.
    s.type('a');
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmOperativo")});
}

void TestMainScreen::switchReachesEveryChoice()
{
    TestApp app;
    Screen s(app);
    // Both keys go to whatever holds the focus, the way a switch user's keys do.
    auto space = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };
    auto enter = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };

    // The ring skips the disabled levels and "Avanti": objectives, "Esci", "Cambia", round.
    QStringList stops;
    // Starting from `Option1(0)`, each space moves one stop. The ring holds only the three
    // objectives in front, "Esci" and "Cambia", so six spaces come back round to `Option1(1)`.
    for (int i = 0; i < 6; ++i) {
        space();
        stops << s.focus();
    }
    QCOMPARE(stops, (QStringList{"Option1(1)", "Option1(2)", "Option3(1)", "lblCambiaOb",
                                 "Option1(0)", "Option1(1)"}));
    // Enter on `Option1(1)` chooses objective 2 and moves the focus to the first level.
    enter();   // objective 2
    QCOMPARE(app.state.objectiveText, QStringLiteral("CALCOLO DEL TERMINE"));
    QCOMPARE(s.focus(), Screen::option2(0));
    // Two spaces move from `Option2(0)` to `Option2(2)`, so the next Enter chooses level 3.
    space();
    space();
    enter();   // level 3
    QCOMPARE(int(app.state.levelNumber), 3);
    QCOMPARE(s.focus(), QStringLiteral("Option3(0)"));
    QVERIFY(app.opened.isEmpty());
    enter();   // "Avanti"
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmOperativo")});
}

// Builds `main()` around a `QApplication`, which the widget tests need.
QTEST_MAIN(TestMainScreen)
#include "tst_main_screen.moc"
