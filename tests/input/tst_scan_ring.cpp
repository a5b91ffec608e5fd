// Scan rings: several panels of one screen scanned as one, so a switch reaches every button.
#include "input/button_panel.h"
#include "input/scan_ring.h"
#include "support_panel_window.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// A screen that hands the keys no button took to the key router, as every screen does.
class RoutingWindow : public PanelWindow {
public:
    // The panels routeUnclaimedKey chooses from; TwoPanels fills the list once both panels exist.
    QList<ButtonPanel *> panels;

protected:
    // A key that reaches the window unhandled goes to routeUnclaimedKey first. When it reports the
    // key taken, the event is accepted and goes no further; otherwise PanelWindow's own key
    // handling runs.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (routeUnclaimedKey(panels, *event))
            event->accept();
        else
            PanelWindow::keyPressEvent(event);
    }
};

// Two panels of one screen: "Avanti" and "Esci"; two levels sharing their initial and "Zero".
struct TwoPanels {
    // "z" and "e" each match exactly one caption, in the other panel ("Zero", "Esci"), while "d"
    // matches two level buttons; the unclaimed-key rows use these three letters.
    RoutingWindow window;
    QFrame *frameA = window.addFrame("FrameA", QRect(0, 0, 400, 100));
    QFrame *frameB = window.addFrame("FrameB", QRect(0, 200, 400, 100));
    ButtonPanel *a = window.addPanel("OptionA", {"Avanti", "Esci"}, frameA);
    ButtonPanel *b = window.addPanel("OptionB", {"da 1 a 30", "da 30 a 60", "Zero"}, frameB);

    // The list is filled in the constructor body, after the member initialisers have created both
    // panels.
    TwoPanels() { window.panels = {a, b}; }
};

// The main screen's three panels: objectives in two sets sharing three slots, levels, and
// "Avanti" inside its frame with "Esci" outside it on the window.
struct MainLike {
    PanelWindow window;
    QFrame *frame1 = window.addFrame("Frame1", QRect(20, 240, 270, 243));
    QFrame *frame2 = window.addFrame("Frame2", QRect(296, 240, 270, 243));
    QFrame *frame3 = window.addFrame("Frame3", QRect(573, 240, 195, 244));
    // Six objective buttons in three visible slots; the constructor hides 4 to 6 behind 1 to 3.
    ButtonPanel *objectives = window.addPanel(
        "Option1",
        {"1. Calcolo del risultato", "2. Calcolo di un termine",
         "3. Calcolo del risultato o di un termine", "4. Calcolo di un termine",
         "5. Calcolo del segno:  =  <  >", "6. Calcolo di un termine o del segno"},
        frame1, QSize(240, 60), 1);
    ButtonPanel *levels = window.addPanel(
        "Option2",
        {"1. Numeri da  1   a 30", "2. Numeri da 30  a  60", "3. Numeri da 60  a 99",
         "4. Numeri da    1 a 99"},
        frame2, QSize(240, 50), 1);
    // Built by hand rather than through addPanel so its two buttons can have different parents:
    // "Avanti" inside Frame3 and "Esci" on the window.
    ButtonPanel *actions = new ButtonPanel("Option3", &window);

    MainLike()
    {
        actions->addButton("Avanti", frame3)->setGeometry(6, 24, 183, 80);
        actions->addButton("Esci", &window)->setGeometry(579, 371, 185, 105);
        // Records each pressed action button by object name in window.log, which the tests
        // compare.
        QObject::connect(actions, &ButtonPanel::pressed, &window, [this](int i) {
            window.log.append(actions->button(i)->objectName());
        });
        // Objectives 4 to 6 lie behind 1 to 3 in the same slots.
        for (int i = 3; i < 6; ++i) {
            // Gives each hidden objective the geometry of the one three places before it, so both
            // sets share the same slots.
            objectives->button(i)->setGeometry(objectives->button(i - 3)->geometry());
            objectives->button(i)->hide();
        }
        // Levels and "Avanti" start out of use, so at first only objectives 1 to 3 and "Esci" can
        // be clicked, as the "nothing chosen" row expects.
        frame2->setEnabled(false);
        frame3->setEnabled(false);
    }

    // Swaps the two sets: 1 to 3 are hidden, 4 to 6 shown.
    void showSecondSet()
    {
        for (int i = 0; i < 6; ++i)
            objectives->button(i)->setVisible(i >= 3);
    }

    // The names SPACE visits from `start` until it comes back there (at most 30 steps).
    QStringList cycleFrom(PanelButton *start)
    {
        // The start gets the focus first, so its name heads the list.
        start->setFocus();
        QStringList visited{window.focusName()};
        // The 30-step cap ends the walk even if SPACE never returns to the start.
        for (int step = 0; step < 30; ++step) {
            window.key(Qt::Key_Space);
            // The walk stops before adding the start again, so each stop appears once.
            if (window.focusName() == visited.first())
                break;
            visited << window.focusName();
        }
        return visited;
    }
};

}  // namespace

class TestScanRing : public QObject {
    Q_OBJECT

private slots:
    // Enabling the levels inserts Option2(0) to Option2(3) between the objectives and the actions,
    // and "Avanti", Option3(0), appears only once its frame is enabled.
    void spaceReachesEveryEnabledButtonOfTheScreen_data()
    {
        QTest::addColumn<bool>("levelsEnabled");
        QTest::addColumn<bool>("avantiEnabled");
        QTest::addColumn<bool>("secondSet");
        QTest::addColumn<QStringList>("cycle");
        QTest::newRow("nothing chosen")
            << false << false << false
            << QStringList{"Option1(0)", "Option1(1)", "Option1(2)", "Option3(1)"};
        QTest::newRow("objective chosen")
            << true << false << false
            << QStringList{"Option1(0)", "Option1(1)", "Option1(2)", "Option2(0)", "Option2(1)",
                           "Option2(2)", "Option2(3)", "Option3(1)"};
        QTest::newRow("ready")
            << true << true << false
            << QStringList{"Option1(0)", "Option1(1)", "Option1(2)", "Option2(0)", "Option2(1)",
                           "Option2(2)", "Option2(3)", "Option3(0)", "Option3(1)"};
        QTest::newRow("second objectives set in front")
            << false << true << true
            << QStringList{"Option1(3)", "Option1(4)", "Option1(5)", "Option3(0)", "Option3(1)"};
    }
    void spaceReachesEveryEnabledButtonOfTheScreen()
    {
        QFETCH(bool, levelsEnabled);
        QFETCH(bool, avantiEnabled);
        QFETCH(bool, secondSet);
        QFETCH(QStringList, cycle);
        MainLike m;
        ScanRing ring({m.objectives, m.levels, m.actions});
        m.frame2->setEnabled(levelsEnabled);
        m.frame3->setEnabled(avantiEnabled);
        if (secondSet)
            m.showSecondSet();
        QVERIFY(m.window.showActive());

        // The walk starts at the first name of the expected cycle and must visit the rest in
        // order.
        QCOMPARE(m.cycleFrom(m.window.button(cycle.first())), cycle);
        // Every button a pupil could click is on the way.
        QStringList clickable;
        // Compared as sets, order aside: the cycle skips no clickable button and visits nothing
        // that cannot be clicked.
        for (PanelButton *b : m.window.findChildren<PanelButton *>()) {
            if (b->isEnabled() && b->isVisible())
                clickable << b->objectName();
        }
        QCOMPARE(QSet<QString>(clickable.begin(), clickable.end()),
                 QSet<QString>(cycle.begin(), cycle.end()));
        // SPACE only moves the focus; nothing is pressed along the way.
        QVERIFY(m.window.log.isEmpty());
    }

    void ringFollowsTheScreensOrder()
    {
        MainLike m;
        // The ring walks its panels in the order given, and within a panel its focus order, so the
        // reversed levels lead the cycle here.
        m.levels->setFocusOrder({3, 2, 1, 0});
        ScanRing ring({m.levels, m.objectives, m.actions});
        m.frame2->setEnabled(true);
        QVERIFY(m.window.showActive());
        QCOMPARE(m.cycleFrom(m.window.button("Option2(3)")),
                 (QStringList{"Option2(3)", "Option2(2)", "Option2(1)", "Option2(0)", "Option1(0)",
                              "Option1(1)", "Option1(2)", "Option3(1)"}));
        // Tab goes the same way.
        m.window.button("Option1(2)")->setFocus();
        // Tab from the last visible objective lands on "Esci", passing over the out-of-use
        // "Avanti", the same as SPACE does.
        m.window.key(Qt::Key_Tab);
        QCOMPARE(m.window.focusName(), QString("Option3(1)"));
    }

    void keysActOnThePanelInUse()
    {
        MainLike m;
        ScanRing ring({m.objectives, m.levels, m.actions});
        m.frame2->setEnabled(true);
        QVERIFY(m.window.showActive());
        // Return presses the focused Option2(1); "1" then presses Option2(0), the level starting
        // with "1.", because the levels panel is in use. After the focus moves to the objectives,
        // "1" presses Option1(0) and Return presses the focused Option1(2).
        m.levels->focusButton(1);
        m.window.key(Qt::Key_Return);
        m.window.type('1');
        m.objectives->focusButton(2);
        m.window.type('1');
        m.window.key(Qt::Key_Return);
        QCOMPARE(m.window.log,
                 (QStringList{"Option2(1)", "Option2(0)", "Option1(0)", "Option1(2)"}));
    }

    void aPanelOutsideAnyRingScansOnlyItself()
    {
        // The exercise screen: each panel in front scans on its own.
        PanelWindow window;
        // The keypad belongs to no ring, so SPACE from "Esco" at 13 wraps to "0" on its own panel
        // rather than moving to the help panel.
        ButtonPanel *keypad = window.addPanel(
            "Option1", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Cancella", "Verifica",
                        "Avanti", "Esco"},
            window.addFrame("fraTastierino", QRect(0, 0, 450, 240)));
        window.addPanel("Option3", {"No", "Sì"}, window.addFrame("fraAiuto", QRect(460, 0, 200, 240)),
                        QSize(200, 60), 1);
        QVERIFY(window.showActive());
        keypad->focusButton(13);
        window.key(Qt::Key_Space);
        QCOMPARE(window.focusName(), QString("Option1(0)"));

        // Out of a ring that is gone, a panel is on its own again.
        MainLike m;
        // Made on the heap so it can be deleted mid-test. While it lives, SPACE from objective 3
        // goes on to "Esci", "Avanti" being out of use.
        auto *ring = new ScanRing({m.objectives, m.actions});
        QVERIFY(m.window.showActive());
        m.objectives->focusButton(2);
        m.window.key(Qt::Key_Space);
        QCOMPARE(m.window.focusName(), QString("Option3(1)"));
        delete ring;
        // Deleting the ring clears the panel's ring, and SPACE then wraps within the objectives
        // back to Option1(0).
        QCOMPARE(m.objectives->scanRing(), nullptr);
        m.objectives->focusButton(2);
        m.window.key(Qt::Key_Space);
        QCOMPARE(m.window.focusName(), QString("Option1(0)"));
    }

    void aPanelBelongsToOneRing()
    {
        MainLike m;
        // Adding the levels to the second ring takes them out of the first, which keeps only the
        // objectives.
        ScanRing first({m.objectives, m.levels});
        ScanRing second({m.levels, m.actions});
        QCOMPARE(first.panels(), QList<ButtonPanel *>{m.objectives});
        QCOMPARE(m.levels->scanRing(), &second);

        // A panel that goes away leaves the ring without a gap.
        delete m.levels;
        QCOMPARE(second.panels(), QList<ButtonPanel *>{m.actions});
        QVERIFY(m.window.showActive());
        // "Avanti" is out of use, so SPACE from "Esci" finds no other stop and leaves the focus
        // where it is.
        m.actions->focusButton(1);
        m.window.key(Qt::Key_Space);
        QCOMPARE(m.window.focusName(), QString("Option3(1)"));
    }

    void noAvailableButtonLeavesTheFocusAlone()
    {
        MainLike m;
        ScanRing ring({m.objectives, m.levels, m.actions});
        QVERIFY(m.window.showActive());
        m.actions->focusButton(1);
        // Everything else out of use: SPACE stays on "Esci", ENTER still presses it.
        m.frame1->setEnabled(false);
        m.window.key(Qt::Key_Space);
        QCOMPARE(m.window.focusName(), QString("Option3(1)"));
        QCOMPARE(ring.nextStop(m.actions->button(1)), m.actions->button(1));
        m.window.key(Qt::Key_Return);
        QCOMPARE(m.window.log, QStringList{"Option3(1)"});
        m.actions->button(1)->setEnabled(false);
        QCOMPARE(ring.nextStop(m.actions->button(1)), nullptr);
    }

    // Keys that reach the screen because the focused button had no use for them.
    void unclaimedKeysGoToTheOtherPanels_data()
    {
        // An empty name means the window itself takes the focus, with no button focused.
        QTest::addColumn<QString>("focusOn");   // "" for no button at all
        QTest::addColumn<bool>("frameAEnabled");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QString>("focusAfter");
        // "z" presses "Zero" on the other panel and the focus stays on "Avanti".
        QTest::newRow("initial of another panel presses it")
            << "OptionA(0)" << true << int(Qt::Key_Z) << "z" << false
            << QStringList{"OptionB(2)"} << "OptionA(0)";
        QTest::newRow("and back")
            << "OptionB(0)" << true << int(Qt::Key_E) << "e" << false
            << QStringList{"OptionA(1)"} << "OptionB(0)";
        // "d" matches two levels, so it only moves the focus to the first of them and presses
        // nothing.
        QTest::newRow("shared initial focuses the first")
            << "OptionA(1)" << true << int(Qt::Key_D) << "d" << false << QStringList{}
            << "OptionB(0)";
        QTest::newRow("no button starts with it")
            << "OptionA(0)" << true << int(Qt::Key_Q) << "q" << false << QStringList{}
            << "OptionA(0)";
        // With FrameA out of use, "e" cannot press "Esci" there and nothing happens.
        QTest::newRow("out of use panel takes nothing")
            << "OptionB(2)" << false << int(Qt::Key_E) << "e" << false << QStringList{}
            << "OptionB(2)";
        // A held key presses its button once, not once per repeat.
        QTest::newRow("held key presses once")
            << "OptionA(0)" << true << int(Qt::Key_Z) << "z" << true
            << QStringList{"OptionB(2)"} << "OptionA(0)";
        // SPACE with no focused button focuses the first available one; with FrameA out of use
        // that is OptionB(0).
        QTest::newRow("space with no focus starts the scan")
            << "" << true << int(Qt::Key_Space) << " " << false << QStringList{} << "OptionA(0)";
        QTest::newRow("past a panel out of use")
            << "" << false << int(Qt::Key_Space) << " " << false << QStringList{} << "OptionB(0)";
        // Return with no focused button has nothing to press, and the focus stays on the window.
        QTest::newRow("enter with no focus is left alone")
            << "" << true << int(Qt::Key_Return) << "\r" << false << QStringList{} << "";
    }
    void unclaimedKeysGoToTheOtherPanels()
    {
        QFETCH(QString, focusOn);
        QFETCH(bool, frameAEnabled);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, autoRepeat);
        QFETCH(QStringList, pressed);
        QFETCH(QString, focusAfter);
        TwoPanels t;
        QVERIFY(t.window.showActive());
        t.frameA->setEnabled(frameAEnabled);
        // Giving the window the focus leaves focusName empty, which the next check confirms.
        if (focusOn.isEmpty())
            t.window.setFocus();
        else
            t.window.button(focusOn)->setFocus();
        QCOMPARE(t.window.focusName(), focusOn);

        // The held case sends the key with auto-repeat; the other sends one click to the window,
        // so it goes to whichever widget holds the focus.
        if (autoRepeat)
            t.window.hold(Qt::Key(key), text, 3);
        else
            QTest::keyClick(t.window.windowHandle(), Qt::Key(key), Qt::NoModifier);
        QCOMPARE(t.window.log, pressed);
        QCOMPARE(t.window.focusName(), focusAfter);
    }
};

QTEST_MAIN(TestScanRing)
#include "tst_scan_ring.moc"
