/*
 * Qt Test cases that drive the exercise screen (FrmOperativo) the way a pupil would and check what
 * it shows and what it records. ExerciseEyes reads captions, cells, panels and focus, and
 * ExerciseHands presses buttons or types answers by mouse, keys or switch, reporting failures
 * through its error text. Each case builds a TestApp, sets objective, level and operation in its
 * state, opens the screen, acts on it, and then compares both the widgets and app.state. app.clock
 * supplies the times, app.registry the loaded screens, and app.opened the screens that were asked
 * for. Whole drills, opening and closing, resizing, SPACE scanning, the statistics frame, the menu
 * bar and caption fit each have their own slot.
 */
#include "support_app.h"
#include "support_exercise_pupil.h"

#include "core/drill_settings.h"
#include "input/button_panel.h"
#include "screens/exercise_screen.h"
#include "screens/main_screen.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using Method = ExerciseHands::Method;

namespace {

// Compared as whole lists against usableButtons, so both the content and the order must match
// exactly.
const QStringList kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const QStringList kSigns = {"=", "<", ">"};
// The only captions usable once a problem is finished, before the twentieth.
const QStringList kFinished = {"Avanti", "Esco"};

// Sets objective and level through the helpers and writes mode straight into operationMode.
// Callers run it before opening a screen, and run it again before a reopening that should see new
// choices.
void choose(TestApp &app, int objective, int level, int mode)
{
    chooseObjective(app.state, objective);
    chooseLevel(app.state, level);
    app.state.operationMode = Integer(mode);
}

// Resizes a window so that its client area (below the menu bar) takes this size.
void resizeClient(QMainWindow *window, QSize client)
{
    // Frame is whatever surrounds the client area. For example, a 1280x780 window around a
    // 1280x740 client gives 0x40, so asking for 900x600 resizes the window to 900x640.
    // QTRY_COMPARE then waits until the layout has caught up.
    const QSize frame = window->size() - window->centralWidget()->size();
    window->resize(client + frame);
    QTRY_COMPARE(window->centralWidget()->size(), client);
}

// QString::count returns qsizetype, so the result is narrowed to int for QCOMPARE against int
// counts.
int countOf(const QString &text, const QString &what)
{
    return int(text.count(what));
}

} // namespace

// Each slot is one scenario, and a matching _data slot makes QTest run it once per row.
class TestExerciseScreen : public QObject {
    Q_OBJECT

private:
    // The screen as "Avanti" opens it (maximized), then brought to a test size: the first
    // layout comes at one size and later ones at others, as on a real display.
    struct Screen {
        // The default client size is 1280x740. showNormal leaves the maximized state so that the
        // resize can take effect, and the final wait for activation lets key clicks reach the
        // window.
        explicit Screen(TestApp &app, QSize client = QSize(1280, 740))
        {
            window = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            window->showNormal();
            resizeClient(window, client);
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        // Stays null if the opened widget is not an FrmOperativo.
        FrmOperativo *window = nullptr;
    };

    // Snapshot of what must survive a change of size.
    struct Work {
        // reading, focus and operations come from the screen, and the rest from app.state.
        // Together they are everything a resize or a menu click must leave untouched.
        QString reading;
        QString focus;
        QString history;
        QString operations;
        Integer exerciseIndex = 0;
        Integer operationNumber = 0;
        QString typedAnswer;
        // Memberwise equality, so a difference in any one field makes QCOMPARE(workOf(...),
        // before) fail.
        friend bool operator==(const Work &, const Work &) = default;
    };
    // history is the exerciseHistory entry indexed by the current exerciseIndex, the line being
    // built for the problem on screen.
    static Work workOf(TestApp &app, FrmOperativo *s)
    {
        const ExerciseEyes eyes(s);
        return {eyes.problemReading(), eyes.focusCaption(),
                app.state.exerciseHistory[std::size_t(app.state.exerciseIndex)],
                eyes.text(Control::LblOperazione), app.state.exerciseIndex,
                app.state.operationNumber, app.state.typedAnswer};
    }
    // The cells, correction labels, cross frames and crosses lie where the problem puts them
    // at the present size.
    static void checkPlacement(FrmOperativo *s);

private slots:
    void wholeDrill_data();
    void wholeDrill();
    void openedByAvantiAndClosedBackToTheMainScreen_data();
    void openedByAvantiAndClosedBackToTheMainScreen();
    void avantiAgainWhileOpenStartsAFreshDrill();
    void esciOnTheMainScreenUnloadsTheExerciseScreen();
    void changesOfSizeKeepTheProblem_data();
    void changesOfSizeKeepTheProblem();
    void spaceFollowsEachPanelsOrder_data();
    void spaceFollowsEachPanelsOrder();
    void statisticsFrameToggles();
    void menuBarEntries();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
};

// --- A whole drill -------------------------------------------------------------------------

void TestExerciseScreen::wholeDrill_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("mouse only") << int(Method::Mouse);
    QTest::newRow("keys only") << int(Method::Keys);
    QTest::newRow("SPACE and ENTER only") << int(Method::Switch);
}

// Twenty problems with set mistakes, checked after every step, then the end panel, the report and
// a restart.
void TestExerciseScreen::wholeDrill()
{
    QFETCH(int, method);

    TestApp app;
    // Every objective's layouts and all four operations, so both keypads come up.
    choose(app, 6, 4, 7);
    Screen screen(app);
    FrmOperativo *s = screen.window;
    const ExerciseEyes eyes(s);
    // The row chooses how every press and every typed answer reaches the screen.
    ExerciseHands hands(s, Method(method));

    // Problem 3: wrong, "No", then right. Problem 5: wrong, then "Sì". Problem 8: wrong three
    // times with "No" each time, then the intervention's "OK".
    const std::map<int, int> wrongTries = {{3, 1}, {5, 1}, {8, 3}};
    // numberProblems and signProblems only prove that both keypads appeared during the drill.
    int right = 0, wrong = 0, total = 0, numberProblems = 0, signProblems = 0;

    // exerciseIndex is 1-based, while LblOperazione shows the problems done so far, k-1.
    for (int k = 1; k <= 20; ++k) {
        // The problem as it is posed.
        QCOMPARE(int(app.state.exerciseIndex), k);
        QCOMPARE(eyes.text(Control::LblOperazione), QString::number(k - 1));
        const QString reading = eyes.problemReading();
        // An empty result means the shown cells could not be solved, which fails the problem
        // straight away.
        const QString answer = solveReading(reading);
        QVERIFY2(!answer.isEmpty(), qPrintable(QStringLiteral("problem %1 reads \"%2\"")
                                                   .arg(k).arg(reading)));
        const bool number = eyes.numberProblem();
        // The ternary picks which counter to increment.
        ++(number ? numberProblems : signProblems);
        // The keypad and the key holding focus depend on the kind of problem: digits start on "0",
        // signs on "=".
        const QString keypad = number ? "fraTastierino" : "fraTastierinoRidotto";
        const QString firstKey = number ? "0" : "=";
        QCOMPARE(eyes.answerCell(), QStringLiteral("?"));
        QCOMPARE(eyes.text(Control::LblEsito), QString());   // nothing until "Verifica"
        QCOMPARE(eyes.correction(), QString());
        QCOMPARE(eyes.frontPanel(), keypad);
        QCOMPARE(eyes.usableButtons(), number ? kDigits : kSigns);
        QCOMPARE(eyes.focusCaption(), firstKey);
        QVERIFY(!eyes.anyLineShown());

        int elapsed = 0;
        // Each attempt advances the fake clock by 3 seconds, so the partial time is a known sum.
        // QVERIFY inside a lambda returns only from the lambda, which is why callers check
        // currentTestFailed afterwards.
        auto answerWith = [&](const QString &typed) {
            QVERIFY2(hands.type(typed), qPrintable(hands.error));
            QCOMPARE(eyes.answerCell(), typed);
            QVERIFY(eyes.usableButtons().contains(QStringLiteral("Verifica")));
            app.clock.advance(3);
            elapsed += 3;
            QVERIFY2(hands.press(QStringLiteral("Verifica")), qPrintable(hands.error));
        };

        // Problems not in the map get 0 tries. Wrong total is 1+1+3=5, and right total is 20 minus
        // problems 5 and 8, which are never answered right, so 18.
        const int tries = wrongTries.count(k) ? wrongTries.at(k) : 0;
        const QString wrongAnswer = wrongAnswerFor(answer);
        // Every wrong try shows "Errato", a cross, the wrong count and the help panel with focus
        // on "No".
        for (int t = 1; t <= tries; ++t) {
            answerWith(wrongAnswer);
            if (QTest::currentTestFailed())
                return;
            ++wrong;
            QCOMPARE(eyes.text(Control::LblEsito), QStringLiteral("Errato"));
            QVERIFY(eyes.crossShown());
            QCOMPARE(eyes.answerCell(), wrongAnswer);
            QCOMPARE(eyes.text(Control::lblRisErrate), QString::number(wrong));
            QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAiuto"));
            QCOMPARE(eyes.usableButtons(), (QStringList{"No", "Sì"}));
            QCOMPARE(eyes.focusCaption(), QStringLiteral("No"));
            // The loop stops after the first wrong try so that "Sì" is pressed below instead of
            // "No".
            if (k == 5)
                break;   // help is accepted below
            QVERIFY2(hands.press(QStringLiteral("No")), qPrintable(hands.error));
            QCOMPARE(eyes.text(Control::LblEsito), QString());
            // On the third "No" the intervention panel replaces the keypad and the crossed answer
            // stays. Earlier refusals clear the cell back to "?".
            if (t == 3) {
                // The third refusal: the program steps in, the crossed answer stays.
                QCOMPARE(eyes.frontPanel(), QStringLiteral("fraIntervento"));
                QCOMPARE(eyes.usableButtons(), QStringList{"OK"});
                QCOMPARE(eyes.focusCaption(), QStringLiteral("OK"));
                QVERIFY(eyes.crossShown());
                QCOMPARE(eyes.answerCell(), wrongAnswer);
            } else {
                QVERIFY(!eyes.anyLineShown());
                QCOMPARE(eyes.answerCell(), QStringLiteral("?"));
                QCOMPARE(eyes.frontPanel(), keypad);
                QCOMPARE(eyes.focusCaption(), firstKey);
            }
        }

        // Accepted help or the intervention's "OK" adds 2 seconds. Problem 5 totals 3+2=5 seconds,
        // problem 8 totals 3*3+2=11.
        if (k == 5 || k == 8) {
            app.clock.advance(2);
            elapsed += 2;
            QVERIFY2(hands.press(k == 5 ? QStringLiteral("Sì") : QStringLiteral("OK")),
                     qPrintable(hands.error));
            QCOMPARE(eyes.correction(), answer);
            QCOMPARE(eyes.answerCell(), wrongAnswer);
            QVERIFY(eyes.crossShown());
            QCOMPARE(eyes.text(Control::LblEsito), QString());
        } else {
            answerWith(answer);
            if (QTest::currentTestFailed())
                return;
            ++right;
            QCOMPARE(eyes.text(Control::LblEsito), QStringLiteral("Esatto"));
            QCOMPARE(eyes.answerCell(), answer);
            QVERIFY(!eyes.anyLineShown());
            QCOMPARE(eyes.text(Control::lblRisEsatte), QString::number(right));
        }
        total += elapsed;
        // Time labels carry a leading space, for example " 5".
        QCOMPARE(eyes.text(Control::LblTempoParziale), QStringLiteral(" %1").arg(elapsed));
        QCOMPARE(eyes.text(Control::LblTempoTotale), QStringLiteral(" %1").arg(total));

        // After the twentieth problem there is no "Avanti": the end panel follows instead.
        if (k < 20) {
            QCOMPARE(eyes.frontPanel(), keypad);
            QCOMPARE(eyes.usableButtons(), kFinished);
            QVERIFY2(hands.press(QStringLiteral("Avanti")), qPrintable(hands.error));
        }
    }

    // The end of the drill: only the end panel can be used.
    QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAvviso"));
    QCOMPARE(eyes.usableButtons(), (QStringList{"VISUALIZZA", "Ricomincia"}));
    QVERIFY(numberProblems > 0 && signProblems > 0);
    // 18 right and 5 wrong, as traced from wrongTries. Both state counters must agree with the
    // screen.
    QCOMPARE(right, 18);
    QCOMPARE(wrong, 5);
    QCOMPARE(int(app.state.rightCount), right);
    QCOMPARE(int(app.state.rightTotal), right);
    QCOMPARE(int(app.state.wrongCount), wrong);
    // Still 19, because the label counts problems before the current one and no problem 21 is
    // posed.
    QCOMPARE(eyes.text(Control::LblOperazione), QStringLiteral("19"));
    QCOMPARE(app.state.totalTimeTexts[1], QStringLiteral(" %1").arg(total));
    for (int k = 1; k <= 20; ++k) {
        const QString line = app.state.exerciseHistory[std::size_t(k)];
        const int tries = wrongTries.count(k) ? wrongTries.at(k) : 0;
        QVERIFY2(line.endsWith(QLatin1Char(')')), qPrintable(line));
        QCOMPARE(countOf(line, "* "), tries);
        QCOMPARE(countOf(line, "°"), k == 5 || k == 8 ? 1 : 0);
    }
    // No line is written past the twentieth problem.
    QVERIFY(app.state.exerciseHistory[21].isEmpty());

    // "VISUALIZZA" asks for the report and leaves the drill as it is.
    QVERIFY2(hands.press(QStringLiteral("VISUALIZZA")), qPrintable(hands.error));
    // app.opened records the names of screens asked for, so the report request can be seen without
    // a real report.
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmStampaEsercizio")});
    QCOMPARE(int(app.state.rightCount), right);
    QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAvviso"));

    // "Ricomincia": problem 1 of a new drill with every counter at zero.
    QVERIFY2(hands.press(QStringLiteral("Ricomincia")), qPrintable(hands.error));
    // A fresh drill: index back to 1, counters and total time blank, and only the first history
    // line written.
    QCOMPARE(int(app.state.exerciseIndex), 1);
    QCOMPARE(eyes.text(Control::LblOperazione), QStringLiteral("0"));
    QCOMPARE(eyes.text(Control::lblRisEsatte), QString());
    QCOMPARE(eyes.text(Control::lblRisErrate), QString());
    QCOMPARE(eyes.text(Control::LblTempoTotale), QString());
    QVERIFY(!app.state.exerciseHistory[1].isEmpty());
    QVERIFY(app.state.exerciseHistory[2].isEmpty());
    QVERIFY(!solveReading(eyes.problemReading()).isEmpty());
    QCOMPARE(eyes.focusCaption(), eyes.numberProblem() ? QStringLiteral("0") : QStringLiteral("="));
}

// --- Opening and closing -------------------------------------------------------------------

void TestExerciseScreen::openedByAvantiAndClosedBackToTheMainScreen_data()
{
    // The screen is closed either by its "Esco" button or by closing the window.
    QTest::addColumn<bool>("byEsco");
    QTest::newRow("Esco") << true;
    QTest::newRow("close box") << false;
}

void TestExerciseScreen::openedByAvantiAndClosedBackToTheMainScreen()
{
    QFETCH(bool, byEsco);

    TestApp app;
    // Gives the main screen the real opener, so that its "Avanti" creates an FrmOperativo.
    app.context.openExerciseScreen = openExerciseScreen;
    auto *main = new FrmInizio(app.context);
    main->resize(1280, 760);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    click(findButton(main, "Option1(1)"));   // objective 2
    click(findButton(main, "Option2(1)"));   // level 2

    // Opened twice, to show that a second opening starts a new drill after the first was closed.
    for (int opening = 1; opening <= 2; ++opening) {
        click(findButton(main, "Option3(0)"));   // "Avanti"
        // QPointer turns null once the screen is destroyed, which is how the closing is detected.
        QPointer<FrmOperativo> s =
            qobject_cast<FrmOperativo *>(app.registry.find(QStringLiteral("FrmOperativo")));
        QVERIFY(s);
        QVERIFY(s->isVisible());
        // "Avanti" opens the screen maximized, and the main screen stays visible behind it.
        QVERIFY(s->windowState() & Qt::WindowMaximized);
        QVERIFY(main->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(s));
        const ExerciseEyes eyes(s);

        QCOMPARE(s->windowTitle(), QStringLiteral("PROVA"));
        auto header = [&](const char *name) { return s->findChild<QLabel *>(name)->text(); };
        QCOMPARE(header("Label1(1)"), QStringLiteral("   OPERAZIONE:    PROVA"));
        QCOMPARE(header("Label1(0)"), QStringLiteral("   Obiettivo n.2:     CALCOLO DEL TERMINE"));
        QCOMPARE(header("Label2"),
                 QStringLiteral("   Livello n.2:         NUMERO MASSIMO da  30 a 60"));

        // A new drill at problem 1, posed once however many layouts the opening took.
        QCOMPARE(int(app.state.exerciseIndex), 1);
        QCOMPARE(int(app.state.operationNumber), 1);
        QVERIFY(app.state.exerciseHistory[2].isEmpty());
        QCOMPARE(eyes.text(Control::LblOperazione), QStringLiteral("0"));
        QCOMPARE(eyes.text(Control::lblRisEsatte), QString());
        QCOMPARE(eyes.text(Control::lblRisErrate), QString());
        QCOMPARE(eyes.text(Control::LblEsito), QString());
        // The statistics frame starts hidden on every opening.
        QVERIFY(!s->statisticsFrame()->isVisible());
        QCOMPARE(eyes.focusCaption(), QStringLiteral("0"));   // objective 2: number problems
        // "Esco" is not usable until a problem is finished.
        QVERIFY(!eyes.usableButtons().contains(QStringLiteral("Esco")));

        // Two problems answered, the second left finished.
        ExerciseHands hands(s, Method::Mouse);
        // Two problems answered right, so lblRisEsatte reads "2" and the second problem is left
        // finished.
        for (int k = 1; k <= 2; ++k) {
            if (k > 1)
                QVERIFY(hands.press(QStringLiteral("Avanti")));
            QVERIFY(hands.type(solveReading(eyes.problemReading())));
            QVERIFY(hands.press(QStringLiteral("Verifica")));
        }
        QCOMPARE(eyes.text(Control::lblRisEsatte), QStringLiteral("2"));

        if (byEsco) {
            QVERIFY2(hands.press(QStringLiteral("Esco")), qPrintable(hands.error));
        } else {
            // "Avanti" poses a third problem, so the close box is tried in the middle of a
            // problem.
            QVERIFY(hands.press(QStringLiteral("Avanti")));   // in the middle of a problem
            s->close();
        }
        // QTRY polls the event loop until the screen has been destroyed.
        QTRY_VERIFY(s.isNull());
        QVERIFY(main->isVisible());
        QTRY_VERIFY(main->isActiveWindow());
        // The drill's variables stay for the report until the next opening.
        QCOMPARE(int(app.state.rightCount), 2);
    }
    // main was created with new and no parent, so the test deletes it.
    delete main;
}

void TestExerciseScreen::avantiAgainWhileOpenStartsAFreshDrill()
{
    TestApp app;
    choose(app, 1, 1, 1);
    Screen first(app);
    // Watched through QPointer because the second opening must destroy it.
    QPointer<FrmOperativo> old = first.window;
    ExerciseHands hands(old, Method::Mouse);
    QVERIFY(hands.type(solveReading(ExerciseEyes(old).problemReading())));
    QVERIFY(hands.press(QStringLiteral("Verifica")));
    QVERIFY(hands.press(QStringLiteral("Avanti")));
    QCOMPARE(int(app.state.exerciseIndex), 2);

    // New choices before reopening. Objective 5 gives sign problems, which the new screen must
    // show.
    choose(app, 5, 2, 4);
    auto *again = qobject_cast<FrmOperativo *>(openExerciseScreen(app.context));
    QVERIFY(old.isNull());
    // The registry holds only the new screen, so the old one did not survive alongside it.
    QCOMPARE(app.registry.loadedScreens(), QList<QWidget *>{again});
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QCOMPARE(int(app.state.exerciseIndex), 1);
    QCOMPARE(int(app.state.rightCount), 0);
    QVERIFY(!ExerciseEyes(again).numberProblem());   // objective 5: sign problems
    QCOMPARE(ExerciseEyes(again).text(Control::LblOperazione), QStringLiteral("0"));
}

void TestExerciseScreen::esciOnTheMainScreenUnloadsTheExerciseScreen()
{
    TestApp app;
    app.context.openExerciseScreen = openExerciseScreen;
    // QPointer on both windows, because esci must destroy the main screen and the exercise screen
    // alike.
    QPointer<FrmInizio> main = new FrmInizio(app.context);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    choose(app, 1, 1, 5);
    QPointer<QWidget> s = openExerciseScreen(app.context);
    QVERIFY(QTest::qWaitForWindowExposed(s));
    main->esci();
    QTRY_VERIFY(s.isNull());
    QTRY_VERIFY(main.isNull());
    QVERIFY(app.registry.loadedScreens().isEmpty());
}

// --- Changes of size -----------------------------------------------------------------------

void TestExerciseScreen::checkPlacement(FrmOperativo *s)
{
    const ExerciseEyes eyes(s);
    // Positions may differ by one pixel of rounding between sizes.
    const int tolerance = 1;   // one pixel of rounding between sizes
    auto near = [&](int a, int b) { return qAbs(a - b) <= tolerance; };
    auto left = [&](Control c) { return s->label(c)->x(); };
    // The client width stands for 11925 twips. At a width of 1280, 700 twips is
    // qRound(700*1280/11925)=75 pixels.
    const double pixelsPerTwip = s->centralWidget()->width() / 11925.0;

    if (eyes.numberProblem()) {
        // The three reference labels mark the slots. The two numbers and the result must each sit
        // in a different one, in any order.
        const int slotLefts[3] = {left(Control::lblRifer0), left(Control::lblRifer1),
                              left(Control::lblRifer2)};
        QList<int> taken;
        for (Control c : {Control::LblNumero1, Control::LblNumero2, Control::lblRisultato1}) {
            // If more than one slot is near, the last one found wins.
            int slot = -1;
            for (int k = 0; k < 3; ++k) {
                if (near(left(c), slotLefts[k]))
                    slot = k;
            }
            QVERIFY2(slot >= 0, qPrintable(controlName(c) + " is in no slot"));
            QVERIFY(!taken.contains(slot));
            taken << slot;
        }
        // The correction label shares the result's x exactly, and the cross frame sits 700 twips
        // to its right.
        QCOMPARE(left(Control::lblCorrezione), left(Control::lblRisultato1));
        QVERIFY(near(left(Control::lblLinee),
                     left(Control::lblRisultato1) + qRound(700 * pixelsPerTwip)));
    } else {
        // In sign problems the operation and the sign take the two in-between positions, in either
        // order.
        const int between[2] = {left(Control::lblRif2_1), left(Control::lblRif2_3)};
        const int op = left(Control::lblUguale2), sign = left(Control::lblSegno2);
        QVERIFY((near(op, between[0]) && near(sign, between[1]))
                || (near(op, between[1]) && near(sign, between[0])));
        QCOMPARE(left(Control::lblCorrezioneS), sign);
        QCOMPARE(left(Control::lblLineeS), sign);
    }
    // The crosses lie over their frames, wherever those are now.
    const struct {
        Control frame;
        Line first, second;
    } crosses[] = {{Control::lblLinee, Line::Line3, Line::Line4},
                   {Control::lblLineeS, Line::Line1, Line::Line2}};
    for (const auto &c : crosses) {
        const QRect r = s->label(c.frame)->geometry();
        // Built from x+width and y+height rather than QRect::bottomRight, which lies one pixel
        // short.
        const QPoint bottomRight(r.x() + r.width(), r.y() + r.height());
        // The first line runs from top-left to bottom-right, the second from bottom-left to
        // top-right.
        QCOMPARE(s->line(c.first)->from(), r.topLeft());
        QCOMPARE(s->line(c.first)->to(), bottomRight);
        QCOMPARE(s->line(c.second)->from(), QPoint(r.x(), bottomRight.y()));
        QCOMPARE(s->line(c.second)->to(), QPoint(bottomRight.x(), r.y()));
    }
    // The five panels share the corner of lblRiferimento.
    const QPoint corner = s->findChild<QLabel *>(QStringLiteral("lblRiferimento"))->pos();
    // All five panels must stand at the corner of lblRiferimento at every size.
    for (Frame f : {Frame::fraTastierino, Frame::fraTastierinoRidotto, Frame::fraAiuto,
                    Frame::fraIntervento, Frame::fraAvviso})
        QCOMPARE(s->frame(f)->pos(), corner);
}

void TestExerciseScreen::changesOfSizeKeepTheProblem_data()
{
    // Covers the result missing, a term missing, and a sign problem.
    QTest::addColumn<int>("objective");
    QTest::newRow("number problem, result") << 1;
    QTest::newRow("number problem, a term") << 2;
    QTest::newRow("sign problem") << 5;
}

void TestExerciseScreen::changesOfSizeKeepTheProblem()
{
    QFETCH(int, objective);

    TestApp app;
    choose(app, objective, 4, 6);
    Screen screen(app);
    FrmOperativo *s = screen.window;
    const ExerciseEyes eyes(s);
    ExerciseHands hands(s, Method::Mouse);
    const QString answer = solveReading(eyes.problemReading());
    QVERIFY(!answer.isEmpty());
    // A wrong answer is typed but not yet checked, so the first round of resizes keeps an
    // unverified entry.
    const QString wrong = wrongAnswerFor(answer);
    QVERIFY(hands.type(wrong));
    checkPlacement(s);

    // The last size is the Screen's own 1280x740, so the label geometries can be compared with the
    // starting ones afterwards.
    const QList<QSize> sizes = {{900, 600}, {1600, 1000}, {400, 300}, {1280, 740}};
    // Run twice, before and after "Verifica". Every size must keep the Work snapshot and the
    // placement rules.
    auto changeSizes = [&] {
        const Work before = workOf(app, s);
        QList<QRect> cells;
        for (QLabel *l : s->findChildren<QLabel *>())
            cells << l->geometry();
        for (QSize size : sizes) {
            resizeClient(s, size);
            QCOMPARE(workOf(app, s), before);
            checkPlacement(s);
        }
        // Minimised and restored.
        s->showMinimized();
        QTest::qWait(20);
        s->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QCOMPARE(workOf(app, s), before);
        // Back at the first size every label is where it was.
        QList<QRect> again;
        for (QLabel *l : s->findChildren<QLabel *>())
            again << l->geometry();
        // Every QLabel must be back at exactly its first geometry.
        QCOMPARE(again, cells);
    };

    // The typed answer survives...
    changeSizes();
    QCOMPARE(eyes.answerCell(), wrong);
    // ...and so does a crossed one, with its crosses.
    QVERIFY(hands.press(QStringLiteral("Verifica")));
    QVERIFY(eyes.crossShown());
    changeSizes();
    QVERIFY(eyes.crossShown());
    QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAiuto"));

    // The pupil carries on with the same problem.
    QVERIFY(hands.press(QStringLiteral("No")));
    QVERIFY(hands.type(answer));
    QVERIFY(hands.press(QStringLiteral("Verifica")));
    QCOMPARE(eyes.text(Control::LblEsito), QStringLiteral("Esatto"));
    QCOMPARE(int(app.state.exerciseIndex), 1);
    QCOMPARE(int(app.state.wrongCount), 1);
    QCOMPARE(int(app.state.rightCount), 1);
    QVERIFY(app.state.exerciseHistory[2].isEmpty());
}

// --- Scanning ------------------------------------------------------------------------------

void TestExerciseScreen::spaceFollowsEachPanelsOrder_data()
{
    // state picks how far the problem is taken, focus is the caption before any SPACE ("" when
    // nothing is focused), and stops lists the focus caption after each SPACE.
    QTest::addColumn<int>("objective");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("stops");

    // Ten presses run 1 to 9 and wrap to 0. Once a digit is typed, "Cancella" and "Verifica" join
    // the ring before the wrap.
    QTest::newRow("number keypad, entry")
        << 1 << "entry" << "0" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    QTest::newRow("number keypad, digit typed")
        << 1 << "typed" << "0"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "Cancella", "Verifica", "0"};
    QTest::newRow("number keypad, finished")
        << 1 << "right" << "" << QStringList{"Avanti", "Esco", "Avanti"};
    QTest::newRow("sign keypad, entry") << 5 << "entry" << "=" << QStringList{">", "<", "="};
    QTest::newRow("sign keypad, sign chosen")
        << 5 << "typed" << "=" << QStringList{"Verifica", ">", "<", "="};
    QTest::newRow("sign keypad, finished")
        << 5 << "right" << "Avanti" << QStringList{"Esco", "Avanti"};
    QTest::newRow("help offer") << 5 << "wrong" << "No" << QStringList{"Sì", "No"};
    // A ring of one: SPACE keeps the focus on "OK".
    QTest::newRow("intervention") << 1 << "intervention" << "OK" << QStringList{"OK", "OK"};
    QTest::newRow("end panel")
        << 1 << "end" << "" << QStringList{"Ricomincia", "VISUALIZZA", "Ricomincia"};
}

void TestExerciseScreen::spaceFollowsEachPanelsOrder()
{
    QFETCH(int, objective);
    QFETCH(QString, state);
    QFETCH(QString, focus);
    QFETCH(QStringList, stops);

    TestApp app;
    choose(app, objective, 1, 5);
    Screen screen(app);
    FrmOperativo *s = screen.window;
    const ExerciseEyes eyes(s);
    ExerciseHands keys(s, Method::Keys);
    const QString answer = solveReading(eyes.problemReading());
    const QString wrong = wrongAnswerFor(answer);

    // The index is set to 19 after the screen opens, so the shown problem and one more end the
    // drill.
    if (state == "end") {
        // Problems 19 and 20 of a drill.
        app.state.exerciseIndex = 19;
        QVERIFY(keys.type(answer));
        QVERIFY(keys.press("Verifica"));
        QVERIFY(keys.press("Avanti"));
        QVERIFY(keys.type(solveReading(eyes.problemReading())));
        QVERIFY(keys.press("Verifica"));
        QCOMPARE(eyes.frontPanel(), QStringLiteral("fraAvviso"));
    } else if (state == "typed") {
        // Only the first character of the answer, so the keypad is in its typed state.
        QVERIFY(keys.type(answer.left(1)));
    } else if (state == "right") {
        QVERIFY(keys.type(answer));
        QVERIFY(keys.press("Verifica"));
    } else if (state == "wrong" || state == "intervention") {
        // One wrong try for the help offer. Three, with "No" between them and a final "No", reach
        // the intervention.
        for (int t = 0; t < (state == "wrong" ? 1 : 3); ++t) {
            if (t > 0)
                QVERIFY(keys.press("No"));
            QVERIFY(keys.type(wrong));
            QVERIFY(keys.press("Verifica"));
        }
        if (state == "intervention")
            QVERIFY(keys.press("No"));
    }
    QCOMPARE(eyes.focusCaption(), focus);

    QStringList seen;
    for (int i = 0; i < stops.size(); ++i) {
        // Falls back to the window when nothing has focus, as in the finished and end states.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : s;
        QTest::keyClick(target, Qt::Key_Space);
        seen << eyes.focusCaption();
    }
    QCOMPARE(seen, stops);
}

// --- Statistics and menus ------------------------------------------------------------------

void TestExerciseScreen::statisticsFrameToggles()
{
    TestApp app;
    choose(app, 1, 1, 5);
    Screen screen(app);
    FrmOperativo *s = screen.window;
    QFrame *stats = s->statisticsFrame();
    QWidget *client = s->centralWidget();
    // Maps a point local to w into window coordinates, since clickAt works on the window.
    auto clickOn = [&](QWidget *w, QPoint at) { clickAt(s, w->mapTo(s, at)); };

    QVERIFY(!stats->isVisible());
    // The verdict label shows the frame, and a second click leaves it shown.
    QLabel *verdict = s->label(Control::LblEsito);
    clickOn(verdict, verdict->rect().center());
    QVERIFY(stats->isVisible());
    clickOn(verdict, verdict->rect().center());
    QVERIFY(stats->isVisible());

    // The bare background between the verdict and the panels toggles it.
    const QPoint background((verdict->geometry().right() + s->frame(Frame::fraTastierino)->x()) / 2,
                            verdict->geometry().top() + 5);
    QVERIFY(!client->childAt(background));
    clickOn(client, background);
    QVERIFY(!stats->isVisible());
    clickOn(client, background);
    QVERIFY(stats->isVisible());
    clickOn(client, background);
    QVERIFY(!stats->isVisible());

    // Clicks on controls are not clicks on the background.
    for (const char *name : {"Label1(0)", "fraNumero", "LblNumero1"}) {
        auto *w = s->findChild<QWidget *>(name);
        clickOn(w, QPoint(w->width() / 2, 2));
        QVERIFY2(!stats->isVisible(), name);
    }
    // Nor is a press on the background released over a control.
    QTest::mousePress(s->windowHandle(), Qt::LeftButton, {}, client->mapTo(s, background));
    QTest::mouseRelease(s->windowHandle(), Qt::LeftButton, {},
                        verdict->mapTo(s, verdict->rect().center()));
    QVERIFY(!stats->isVisible());
}

void TestExerciseScreen::menuBarEntries()
{
    TestApp app;
    choose(app, 1, 1, 5);
    Screen screen(app);
    FrmOperativo *s = screen.window;
    QMenuBar *bar = s->menuBar();
    QStringList texts;
    for (QAction *a : bar->actions()) {
        texts << a->text();
        QVERIFY(a->isEnabled() && a->isVisible());
    }
    // The exact texts, spelling included, in menu-bar order.
    QCOMPARE(texts, (QStringList{"Visualizza operazioni eseguite", "Crea esercizio",
                                 "Esegui sercizio"}));
    // Clicks the centre of the entry's geometry. An empty rectangle would mean the entry is not
    // laid out.
    auto clickEntry = [&](int index) {
        const QRect r = bar->actionGeometry(bar->actions().at(index));
        QVERIFY(!r.isEmpty());
        clickAt(s, bar->mapTo(s, r.center()));
    };

    const Work before = workOf(app, s);
    // The second and third entries open nothing and leave the drill unchanged.
    clickEntry(1);
    clickEntry(2);
    QVERIFY(app.opened.isEmpty());
    QCOMPARE(workOf(app, s), before);

    // The first entry asks for the report and leaves the screen open and the drill unchanged.
    clickEntry(0);
    QCOMPARE(app.opened, QStringList{QStringLiteral("FrmStampaEsercizio")});
    QVERIFY(s->isVisible());
    QCOMPARE(workOf(app, s), before);
}

// --- Looks ---------------------------------------------------------------------------------

void TestExerciseScreen::captionsFitTheirControls_data()
{
    // The design size and two common client areas.
    QTest::addColumn<QSize>("client");
    QTest::newRow("design size") << QSize(795, 573);
    QTest::newRow("1280 x 800") << QSize(1280, 740);
    QTest::newRow("1920 x 1080") << QSize(1920, 1010);
}

void TestExerciseScreen::captionsFitTheirControls()
{
    QFETCH(QSize, client);

    TestApp app;
    choose(app, 1, 1, 5);
    Screen screen(app, client);
    FrmOperativo *s = screen.window;

    // Shrinks the widget by margin on each side and measures the text centred in it, word-wrapped
    // if asked. It passes when the text is contained or at least its size fits.
    auto fits = [](const QWidget *w, const QString &text, bool wrap, int margin) {
        const QFontMetrics fm(w->font());
        const QRect box = w->rect().adjusted(margin, margin, -margin, -margin);
        const QRect need = fm.boundingRect(box, Qt::AlignCenter | (wrap ? Qt::TextWordWrap : 0),
                                           text);
        return box.contains(need) || (need.width() <= box.width() && need.height() <= box.height());
    };
    // The widest figures each cell can show: three digits, "100" at most, a sign, "?".
    for (Control c : {Control::LblNumero1, Control::LblNumero2, Control::lblRisultato1,
                      Control::lblNumero4, Control::lblNumero6, Control::LblNumero8,
                      Control::lblCorrezione}) {
        // "100" and "888" stand for the widest figures a cell shows.
        for (const char *text : {"100", "888"})
            QVERIFY2(fits(s->label(c), text, false, 0), qPrintable(controlName(c)));
    }
    for (Control c : {Control::LblSegno, Control::LblUguale, Control::lblUguale2,
                      Control::lblSegno2, Control::lblCorrezioneS}) {
        // Every symbol a sign or correction cell can show.
        for (const char *text : {"=", "<", ">", "?", "+", "x", ":", "-"})
            QVERIFY2(fits(s->label(c), text, false, 0), qPrintable(controlName(c)));
    }
    for (const char *text : {"Esatto", "Errato"})
        QVERIFY(fits(s->label(Control::LblEsito), text, false, 0));
    for (const char *text : {"999", " 99"})
        QVERIFY(fits(s->label(Control::LblTempoTotale), text, false, 0));

    // Each panel button's caption, allowed to wrap, within a 4-pixel margin.
    for (PanelButton *b : s->findChildren<PanelButton *>())
        QVERIFY2(fits(b, b->caption(), true, 4), qPrintable(b->objectName()));
    // Each label is checked with its own current text and its own wrap setting.
    for (const char *name : {"LblAiuto", "lblIntervento", "Label6", "Label3", "lblDidascalia(0)",
                             "lblDidascalia(1)", "lblDidascalia(2)", "lblDidascalia(3)",
                             "lblDidascalia(4)"}) {
        auto *l = s->findChild<QLabel *>(name);
        QVERIFY2(fits(l, l->text(), l->wordWrap(), 0), name);
    }
}

// QTEST_MAIN supplies main, creating the application object and running every slot of the class.
QTEST_MAIN(TestExerciseScreen)
#include "tst_exercise_screen.moc"
