#include "support_app.h"

#include "input/button_panel.h"
#include "screens/access_screen.h"
#include "screens/main_screen.h"
#include "support/fake_speaker.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <unistd.h>

namespace {

using S = AccessSettings;

const QByteArray kObjectives = "\"OPERAZIONI\",2\r\n\"Obiettivo n.1\",3\r\n";

// The screen shown on its own, as the main screen's menu shows it, but without blocking.
struct Screen {
    explicit Screen(TestApp &app) : app(app)
    {
        window = new FrmAccesso(app.context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    ~Screen() { delete window.data(); }

    PanelButton *button(const QString &name) const { return findButton(window, name); }
    QString value(const char *stepper) const
    {
        return window->findChild<QLabel *>(QString::fromLatin1(stepper) + "Valore")->text();
    }
    static QString focus()
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    static void type(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
    static void type(char c) { QTest::keyClick(QApplication::focusWidget(), c); }
    // SPACE until the button has the focus, as the first switch does; false when the scan never
    // gets there.
    static bool scanTo(const QString &name)
    {
        for (int i = 0; i < 40 && focus() != name; ++i)
            type(Qt::Key_Space);
        return focus() == name;
    }
    // The chosen one of a row of choices: the caption drawn in red.
    QString chosen(const QString &panel) const
    {
        for (PanelButton *b : window->findChildren<PanelButton *>()) {
            if (b->panel() && b->panel()->arrayName() == panel && b->captionColor() == QColor(255, 0, 0))
                return b->caption();
        }
        return {};
    }

    TestApp &app;
    QPointer<FrmAccesso> window;
};

} // namespace

class TestAccessScreen : public QObject {
    Q_OBJECT

private slots:
    void everySettingByKeysIsSavedAndApplied();
    void switchesReachEveryButton();
    void pointingIsChosenWithItsTimes();
    void valuesStopAtTheEndsOfTheirRange_data();
    void valuesStopAtTheEndsOfTheirRange();
    void unwritableFileIsReportedOnceAndTheSettingsStillApply_data();
    void unwritableFileIsReportedOnceAndTheSettingsStillApply();
    void voiceThatAnswersLateCanBeTurnedOn();
    void withoutAVoiceSpeechCannotBeTurnedOn_data();
    void withoutAVoiceSpeechCannotBeTurnedOn();
    void menuOpensTheScreenAndAnnullaChangesNothing();
};

// Every setting moved away from its default with the keyboard (SPACE to a button, ENTER or the
// caption's initial to press it), then "Salva": the file holds them all, the program uses them
// at once, and the objectives file is left as it was.
void TestAccessScreen::everySettingByKeysIsSavedAndApplied()
{
    TestApp app;
    app.writeObjectivesFile(kObjectives);
    FakeSpeaker speaker;
    app.context.speaker = &speaker;
    int changes = 0;
    QObject::connect(&app.context.accessChanges, &AccessChanges::changed, [&] {
        ++changes;
        // Whoever follows the settings finds them in place when told.
        QCOMPARE(app.context.access.inputMethod, S::InputMethod::OneSwitch);
    });
    Screen s(app);
    QVERIFY(!s.window->findChild<QLabel *>("lblVoce")->isVisible());
    QCOMPARE(Screen::focus(), QStringLiteral("cmdMetodo(0)"));
    QCOMPARE(s.chosen("cmdMetodo"), QStringLiteral("Mouse e tastiera"));

    Screen::type('u');                                   // "Un sensore"
    QVERIFY(Screen::scanTo("cmdSensore(0)"));
    Screen::type('c');                                   // "Clic del mouse"
    QVERIFY(Screen::scanTo("cmdEvidenziazione(1)"));
    Screen::type(Qt::Key_Return);                        // "Grande"
    QVERIFY(Screen::scanTo("cmdVoce(0)"));
    Screen::type(Qt::Key_Return);                        // "Sì"
    QVERIFY(Screen::scanTo("cmdLeggiTasto(0)"));
    Screen::type('s');                                   // "Sì"
    QVERIFY(Screen::scanTo("cmdIntervallo(1)"));
    for (int i = 0; i < 3; ++i)
        Screen::type(Qt::Key_Return);                    // 1,5 s + 3 x 0,1 s
    QVERIFY(Screen::scanTo("cmdPrimaFermata(0)"));
    Screen::type('-');                                   // 1,5 s - 0,5 s
    QVERIFY(Screen::scanTo("cmdGiri(1)"));
    Screen::type('+');
    QVERIFY(Screen::scanTo("cmdAccettazione(1)"));
    Screen::type(Qt::Key_Return);
    Screen::type(Qt::Key_Return);
    QVERIFY(Screen::scanTo("cmdPausa(0)"));
    Screen::type(Qt::Key_Return);

    QCOMPARE(s.chosen("cmdMetodo"), QStringLiteral("Un sensore"));
    QCOMPARE(s.chosen("cmdSensore"), QStringLiteral("Clic del mouse"));
    QCOMPARE(s.chosen("cmdEvidenziazione"), QStringLiteral("Grande"));
    QCOMPARE(s.chosen("cmdVoce"), QStringLiteral("Sì"));
    QCOMPARE(s.chosen("cmdLeggiTasto"), QStringLiteral("Sì"));
    QCOMPARE(s.value("cmdIntervallo"), QStringLiteral("1,8 s"));
    QCOMPARE(s.value("cmdPrimaFermata"), QStringLiteral("1,0 s"));
    QCOMPARE(s.value("cmdGiri"), QStringLiteral("4"));
    QCOMPARE(s.value("cmdAccettazione"), QStringLiteral("100 ms"));
    QCOMPARE(s.value("cmdPausa"), QStringLiteral("400 ms"));
    // Nothing is applied before "Salva".
    QCOMPARE(app.context.access, AccessSettings());
    QCOMPARE(changes, 0);

    S wanted;
    wanted.inputMethod = S::InputMethod::OneSwitch;
    wanted.switchInput = S::SwitchInput::MouseClick;
    wanted.highlightSize = S::HighlightSize::Large;
    wanted.speech = true;
    wanted.readHighlighted = true;
    wanted.scanIntervalMs = 1800;
    wanted.firstStopExtraMs = 1000;
    wanted.roundsBeforePause = 4;
    wanted.acceptanceMs = 100;
    wanted.pauseAfterChoiceMs = 400;

    // "S": no button of the focused setting starts with it, so it is "Salva".
    QCOMPARE(runModals([] { Screen::type('s'); }), QStringList());
    QTRY_VERIFY(s.window.isNull() || !s.window->isVisible());
    QCOMPARE(app.context.access, wanted);
    QCOMPARE(changes, 1);
    const QString path = QDir::current().filePath(QStringLiteral("PROVA.ini"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(loadAccessSettings(path), wanted);
    QCOMPARE(app.readObjectivesFile(), kObjectives);
}

// Two switches reach every button of the screen: SPACE goes round all of them once, in the
// order of the settings, and back to the first.
void TestAccessScreen::switchesReachEveryButton()
{
    TestApp app;
    FakeSpeaker speaker;
    app.context.speaker = &speaker;
    Screen s(app);
    QStringList all;
    for (PanelButton *b : s.window->findChildren<PanelButton *>())
        all << b->objectName();
    QStringList seen{Screen::focus()};
    for (int i = 0; i < all.size(); ++i) {
        Screen::type(Qt::Key_Space);
        seen << Screen::focus();
    }
    QCOMPARE(seen.last(), seen.first());
    seen.removeLast();
    QCOMPARE(seen.size(), all.size());
    QStringList sortedSeen = seen, sortedAll = all;
    sortedSeen.sort();
    sortedAll.sort();
    QCOMPARE(sortedSeen, sortedAll);
    QCOMPARE(seen.mid(0, 5), (QStringList{"cmdMetodo(0)", "cmdMetodo(1)", "cmdMetodo(2)",
                                          "cmdMetodo(3)", "cmdSensore(0)"}));
    QCOMPARE(seen.mid(seen.size() - 2), (QStringList{"cmdSalva", "cmdAnnulla"}));
}

// "Puntamento" with its two times, by the mouse: saved to the file beside the other settings.
void TestAccessScreen::pointingIsChosenWithItsTimes()
{
    TestApp app;
    app.writeObjectivesFile(kObjectives);
    Screen s(app);
    QCOMPARE(s.value("cmdSosta"), QStringLiteral("1,2 s"));
    QCOMPARE(s.value("cmdTolleranza"), QStringLiteral("12 px"));
    click(s.button("cmdMetodo(3)"));
    QCOMPARE(s.chosen("cmdMetodo"), QStringLiteral("Puntamento"));
    click(s.button("cmdSosta(1)"));
    click(s.button("cmdSosta(1)"));
    click(s.button("cmdTolleranza(0)"));
    QCOMPARE(s.value("cmdSosta"), QStringLiteral("1,4 s"));
    QCOMPARE(s.value("cmdTolleranza"), QStringLiteral("11 px"));
    // The new rows sit inside the window, clear of each other and of the commands.
    const QRect sosta = s.button("cmdSosta(0)")->geometry();
    const QRect tolleranza = s.button("cmdTolleranza(1)")->geometry();
    const QRect salva = s.button("cmdSalva")->geometry();
    QVERIFY(s.window->rect().contains(salva));
    QVERIFY(!sosta.intersects(tolleranza) && !tolleranza.intersects(salva));
    QVERIFY(!s.button("cmdLeggiTasto(0)")->geometry().intersects(sosta));

    click(s.button("cmdSalva"));
    QTRY_VERIFY(s.window.isNull() || !s.window->isVisible());
    S wanted;
    wanted.inputMethod = S::InputMethod::Dwell;
    wanted.dwellMs = 1400;
    wanted.tolerancePx = 11;
    QCOMPARE(app.context.access, wanted);
    QCOMPARE(loadAccessSettings(QDir::current().filePath(QStringLiteral("PROVA.ini"))), wanted);
}

void TestAccessScreen::valuesStopAtTheEndsOfTheirRange_data()
{
    QTest::addColumn<QString>("stepper");
    QTest::addColumn<int>("start");
    QTest::addColumn<char>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("interval, shortest") << "cmdIntervallo" << 600 << '-' << 3 << 500 << "0,5 s";
    QTest::newRow("interval, longest") << "cmdIntervallo" << 4900 << '+' << 3 << 5000 << "5,0 s";
    QTest::newRow("first stop, none") << "cmdPrimaFermata" << 500 << '-' << 2 << 0 << "0,0 s";
    QTest::newRow("first stop, longest") << "cmdPrimaFermata" << 9500 << '+' << 2 << 10000 << "10,0 s";
    QTest::newRow("rounds, one") << "cmdGiri" << 2 << '-' << 4 << 1 << "1";
    QTest::newRow("rounds, five") << "cmdGiri" << 4 << '+' << 4 << 5 << "5";
    QTest::newRow("acceptance, none") << "cmdAccettazione" << 50 << '-' << 3 << 0 << "0 ms";
    // A value from the file off the step still stops at the end, not beyond it.
    QTest::newRow("acceptance, longest") << "cmdAccettazione" << 480 << '+' << 2 << 500 << "500 ms";
    QTest::newRow("pause, none") << "cmdPausa" << 100 << '-' << 2 << 0 << "0 ms";
    QTest::newRow("pause, longest") << "cmdPausa" << 1900 << '+' << 3 << 2000 << "2000 ms";
    QTest::newRow("dwell, shortest") << "cmdSosta" << 700 << '-' << 3 << 500 << "0,5 s";
    QTest::newRow("dwell, longest") << "cmdSosta" << 2900 << '+' << 2 << 3000 << "3,0 s";
    QTest::newRow("tolerance, none") << "cmdTolleranza" << 1 << '-' << 2 << 0 << "0 px";
    QTest::newRow("tolerance, widest") << "cmdTolleranza" << 29 << '+' << 3 << 30 << "30 px";
}

// "-" and "+" go up to the ends of each range and no further, and stay usable there.
void TestAccessScreen::valuesStopAtTheEndsOfTheirRange()
{
    QFETCH(QString, stepper);
    QFETCH(int, start);
    QFETCH(char, key);
    QFETCH(int, presses);
    QFETCH(int, value);
    QFETCH(QString, shown);

    const FrmAccesso::Stepper *setting = nullptr;
    for (const FrmAccesso::Stepper &st : FrmAccesso::steppers())
        if (QLatin1String(st.name) == stepper)
            setting = &st;
    QVERIFY(setting);
    TestApp app;
    app.context.access.*setting->field = start;
    Screen s(app);
    PanelButton *button = s.button(stepper + (key == '-' ? "(0)" : "(1)"));
    button->setFocus();
    for (int i = 0; i < presses; ++i)
        Screen::type(key);
    QCOMPARE(s.window->draft().*setting->field, value);
    QCOMPARE(s.value(setting->name), shown);
    QVERIFY(button->isEnabled());
    // And back one step from the end by the mouse.
    click(s.button(stepper + (key == '-' ? "(1)" : "(0)")));
    QVERIFY(s.window->draft().*setting->field != value);
}

void TestAccessScreen::unwritableFileIsReportedOnceAndTheSettingsStillApply_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    // The file's name taken by a folder fails for any user; a folder without write permission
    // stops every user but the superuser.
    QTest::newRow("a folder in the file's place") << false;
    QTest::newRow("read-only folder") << true;
}

void TestAccessScreen::unwritableFileIsReportedOnceAndTheSettingsStillApply()
{
    QFETCH(bool, readOnlyFolder);
    if (readOnlyFolder && geteuid() == 0)
        QSKIP("the superuser writes in a read-only folder");
    TestApp app;
    app.writeObjectivesFile(kObjectives);
    const QString path = QDir::current().filePath(QStringLiteral("PROVA.ini"));
    QFile folderPermissions(QDir::currentPath());
    const QFile::Permissions before = folderPermissions.permissions();
    if (readOnlyFolder)
        QVERIFY(folderPermissions.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    else
        QVERIFY(QDir::current().mkdir(QStringLiteral("PROVA.ini")));
    int changes = 0;
    QObject::connect(&app.context.accessChanges, &AccessChanges::changed, [&] { ++changes; });

    Screen s(app);
    click(s.button("cmdMetodo(1)"));
    click(s.button("cmdIntervallo(0)"));
    // "Salva" as an assistive tool presses it: the message comes once the press has returned,
    // so the tool is not left waiting on it.
    const QStringList messages = messagesOfAccessiblePress(s.button("cmdSalva"));
    if (readOnlyFolder)
        folderPermissions.setPermissions(before);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("after: ")), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("PROVA.ini")), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("fino alla chiusura del programma")),
             qPrintable(messages.first()));
    QTRY_VERIFY(s.window.isNull() || !s.window->isVisible());
    QCOMPARE(app.context.access.inputMethod, S::InputMethod::TwoSwitches);
    QCOMPARE(app.context.access.scanIntervalMs, 1400);
    QCOMPARE(changes, 1);
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(app.readObjectivesFile(), kObjectives);
}

void TestAccessScreen::withoutAVoiceSpeechCannotBeTurnedOn_data()
{
    QTest::addColumn<bool>("withSpeaker");
    QTest::newRow("no speaker") << false;
    QTest::newRow("speaker without a voice") << true;
}

void TestAccessScreen::withoutAVoiceSpeechCannotBeTurnedOn()
{
    QFETCH(bool, withSpeaker);
    TestApp app;
    FakeSpeaker speaker;
    speaker.isAvailable = false;
    if (withSpeaker)
        app.context.speaker = &speaker;
    Screen s(app);
    auto *notice = s.window->findChild<QLabel *>("lblVoce");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("Sintesi vocale non disponibile"));
    QCOMPARE(s.chosen("cmdVoce"), QStringLiteral("No"));
    QCOMPARE(s.chosen("cmdLeggiTasto"), QStringLiteral("No"));

    // The mouse, the switch and the key all leave speech off.
    click(s.button("cmdVoce(0)"));
    click(s.button("cmdLeggiTasto(0)"));
    QVERIFY(Screen::scanTo("cmdVoce(1)"));
    Screen::type(Qt::Key_Space);
    QCOMPARE(Screen::focus(), QStringLiteral("cmdLeggiTasto(1)"));   // "Sì" is passed over
    QVERIFY(!s.window->draft().speech);
    QVERIFY(!s.window->draft().readHighlighted);
    QCOMPARE(s.chosen("cmdVoce"), QStringLiteral("No"));

    // "S" on the speech row is not "Sì" but "Salva".
    QCOMPARE(runModals([] { Screen::type('s'); }), QStringList());
    QTRY_VERIFY(s.window.isNull() || !s.window->isVisible());
    const S saved = loadAccessSettings(QDir::current().filePath(QStringLiteral("PROVA.ini")));
    QVERIFY(!saved.speech);
    QVERIFY(!saved.readHighlighted);
    QVERIFY(!app.context.access.speech);
}

// The main screen's "Accesso" opens the screen once the menu's press has returned; "Annulla"
// (its initial) closes it without applying or writing anything.
void TestAccessScreen::menuOpensTheScreenAndAnnullaChangesNothing()
{
    TestApp app;
    app.writeObjectivesFile(kObjectives);
    int changes = 0;
    QObject::connect(&app.context.accessChanges, &AccessChanges::changed, [&] { ++changes; });
    auto *main = new FrmInizio(app.context);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    auto *menu = main->findChild<QAction *>(QStringLiteral("mnuAccesso"));
    QVERIFY(menu);
    QCOMPARE(menu->text(), QStringLiteral("Accesso"));

    QString title;
    bool inPress = false, openedInsidePress = false;
    const QString name = runModal(
        [&] {
            inPress = true;
            menu->trigger();
            inPress = false;
        },
        [&](QWidget *modal) {
            openedInsidePress = inPress;
            title = modal->windowTitle();
            // A key goes to the focused widget of the active window: on a loaded machine the
            // screen is on show some time before it becomes active and gets the focus, and a
            // key typed then would reach the main screen.
            QVERIFY(QTest::qWaitForWindowActive(modal));
            click(findButton(modal, "cmdMetodo(2)"));
            QTRY_VERIFY(modal->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), 'a');
        });
    QCOMPARE(name, QStringLiteral("frmAccesso"));
    QVERIFY(!openedInsidePress);
    QCOMPARE(title, QStringLiteral("IMPOSTAZIONI DI ACCESSO"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(app.context.access, AccessSettings());
    QCOMPARE(changes, 0);
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("PROVA.ini"))));
    QCOMPARE(app.readObjectivesFile(), kObjectives);
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// The speech engine starts when the screen first asks for it: a voice that answers after the
// screen has opened still makes speech choosable, without opening the screen again.
void TestAccessScreen::voiceThatAnswersLateCanBeTurnedOn()
{
    TestApp app;
    FakeSpeaker speaker;
    speaker.isAvailable = false;
    app.context.speaker = &speaker;
    Screen s(app);
    auto *notice = s.window->findChild<QLabel *>("lblVoce");
    QVERIFY(notice->isVisible());
    QVERIFY(!s.button("cmdVoce(0)")->isEnabled());

    speaker.isAvailable = true;
    QTRY_VERIFY(!notice->isVisible());
    QVERIFY(s.button("cmdVoce(0)")->isEnabled());
    click(s.button("cmdVoce(0)"));
    QCOMPARE(s.chosen("cmdVoce"), QStringLiteral("Sì"));
    QVERIFY(s.window->draft().speech);
}

QTEST_MAIN(TestAccessScreen)
#include "tst_access_screen.moc"
