// Button panels driven as a pupil drives them: mouse, keyboard, and a single switch (SPACE/ENTER).
#include "input/button_panel.h"
#include "input/colors.h"
#include "support_panel_window.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QLabel>
#include <QTest>

namespace {

// Captions in index order: the button named Option1(i) shows the caption at i, so the typing tests
// below press index 10 with 'c' or 'C', 11 with 'v' and 12 with 'a', each matched on the caption's
// first character.
const QStringList keypadCaptions = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                    "Cancella", "Verifica", "Avanti", "Esco"};

// The exercise screen's number keypad: shows the focus, and the release repaints it.
struct Keypad {
    // Members initialise in declaration order, so the window must stay above frame and panel; both
    // initialisers call into it and would use an unbuilt window if moved below.
    PanelWindow window;
    QFrame *frame = window.addFrame("fraTastierino", QRect(10, 10, 450, 240));
    ButtonPanel *panel = window.addPanel("Option1", keypadCaptions, frame);

    // Both flags are on because most tests expect the clicked or focused key to come out in the
    // focus colour; the test on release repainting switches the second one back off.
    Keypad()
    {
        panel->setShowsFocus(true);
        panel->setReleaseRepaints(true);
    }
    PanelButton *at(int index) const { return panel->button(index); }
};

// Both colours come from colorFromBgr on fixed values, and the tests compare button faces against
// them by value, so a change to either value also changes every expectation that uses it.
QColor focusColour() { return colorFromBgr(0x0080C0FF); }
QColor restColour() { return colorFromBgr(0x00C0E0FF); }

// A press then a release on the same widget with no move in between; a panel acts on the press, so
// each call here should add exactly one log entry.
void clickAt(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(w, button);
    QTest::mouseRelease(w, button);
}

}  // namespace

class TestButtonPanel : public QObject {
    Q_OBJECT

private slots:
    // Each button is looked up by the name built from the panel name and its index, then checked
    // for caption, index and the rest colour it has before anything takes the focus.
    void buttonsAreNamedAfterTheirArray()
    {
        Keypad k;
        for (int i = 0; i < keypadCaptions.size(); ++i) {
            PanelButton *b = k.window.button(QStringLiteral("Option1(%1)").arg(i));
            QVERIFY(b);
            QCOMPARE(b->caption(), keypadCaptions.at(i));
            QCOMPARE(b->index(), i);
            QCOMPARE(b->faceColor(), restColour());
        }
    }

    void mouseDownActsOnceAndReleaseDoesNot_data()
    {
        QTest::addColumn<Qt::MouseButton>("mouseButton");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    // Run once for each mouse button: the panel acts on any of the three, on the press alone, and
    // the release must add nothing to the log.
    void mouseDownActsOnceAndReleaseDoesNot()
    {
        QFETCH(Qt::MouseButton, mouseButton);
        Keypad k;
        QVERIFY(k.window.showActive());
        PanelButton *seven = k.at(7);

        QTest::mousePress(seven, mouseButton);
        QCOMPARE(k.window.log, QStringList{"Option1(7)"});
        QVERIFY(seven->isDown());  // the pressed look while held

        QTest::mouseRelease(seven, mouseButton);
        QCOMPARE(k.window.log, QStringList{"Option1(7)"});
        // After the click the digit holds the focus, in the focus colour, unpressed.
        QVERIFY(!seven->isDown());
        QVERIFY(seven->hasFocus());
        QCOMPARE(seven->faceColor(), focusColour());
    }

    // With release repainting off, the green set by the pressed handler outlives the release; with
    // it on, the release paints over it with the focus colour. The log size of 2 shows that each
    // click still acted exactly once.
    void releaseRepaintsOnlyWhereTheScreenAsksIt()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        k.panel->setReleaseRepaints(false);
        PanelButton *two = k.at(2);
        // The screen colours the button while it is held; the release leaves that alone...
        connect(k.panel, &ButtonPanel::pressed, two, [two] { two->setFaceColor(Qt::green); });
        clickAt(two);
        QCOMPARE(two->faceColor(), QColor(Qt::green));
        // ...unless the panel repaints on release, as the keypads do.
        k.panel->setReleaseRepaints(true);
        clickAt(two);
        QCOMPARE(two->faceColor(), focusColour());
        QCOMPARE(k.window.log.size(), 2);
    }

    // Index 12 is disabled: clicking it and typing 'a', its first character, log nothing, and
    // SPACE from 11 steps over 12 straight to 13.
    void disabledButtonIsSkippedAndIgnored()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        k.at(12)->setEnabled(false);  // "Avanti" before the answer is judged

        clickAt(k.at(12));
        k.panel->focusButton(0);
        k.window.type('a');
        QVERIFY(k.window.log.isEmpty());

        k.panel->focusButton(11);
        k.window.key(Qt::Key_Space);
        QCOMPARE(k.window.focusName(), QString("Option1(13)"));
        QVERIFY(k.window.log.isEmpty());
    }

    // Disabling only the frame is enough: every button reports unavailable, neither a click nor a
    // direct press() logs anything, and the panel as a whole has no available button.
    void disabledFrameDisablesTheWholePanel()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        k.frame->setEnabled(false);
        for (int i = 0; i < k.panel->count(); ++i) {
            QVERIFY(!k.panel->isAvailable(i));
            clickAt(k.at(i));
            k.at(i)->press();
        }
        QVERIFY(k.window.log.isEmpty());
        QVERIFY(!k.panel->hasAvailableButton());
    }

    // 'c' and 'C' press the same button, so matching on the first character ignores case.
    void keypadKeysPressTheirButtons()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        k.panel->focusButton(0);
        k.window.type('5');
        k.window.type('c');
        k.window.type('C');
        k.window.type('v');
        QCOMPARE(k.window.log,
                 (QStringList{"Option1(5)", "Option1(10)", "Option1(10)", "Option1(11)"}));
        // A key presses without taking the focus from where it is.
        QCOMPARE(k.window.focusName(), QString("Option1(0)"));
    }

    // Run with SPACE and with TAB, the two keys that move the focus without acting.
    void scanningOntoVerificaRunsNothingUntilEnter_data()
    {
        QTest::addColumn<Qt::Key>("move");
        QTest::newRow("space") << Qt::Key_Space;
        QTest::newRow("tab") << Qt::Key_Tab;
    }
    void scanningOntoVerificaRunsNothingUntilEnter()
    {
        QFETCH(Qt::Key, move);
        Keypad k;
        QVERIFY(k.window.showActive());
        k.panel->focusButton(10);
        k.window.key(move);
        PanelButton *verifica = k.at(11);
        QVERIFY(verifica->hasFocus());
        QCOMPARE(verifica->faceColor(), focusColour());
        QCOMPARE(k.at(10)->faceColor(), restColour());
        QVERIFY(k.window.log.isEmpty());

        // Both RETURN and the keypad's ENTER press the focused button, one log entry each.
        k.window.key(Qt::Key_Return);
        QCOMPARE(k.window.log, QStringList{"Option1(11)"});
        k.window.key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(k.window.log, (QStringList{"Option1(11)", "Option1(11)"}));
    }

    // From the last index, 13, SPACE wraps round to index 0 and presses nothing.
    void spaceWrapsRoundTheFocusOrder()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        k.panel->focusButton(13);
        k.window.key(Qt::Key_Space);
        QCOMPARE(k.window.focusName(), QString("Option1(0)"));
        QVERIFY(k.window.log.isEmpty());
    }

    // Focusing index 3 puts it in the focus colour before any click; the single log entry shows
    // that the later focus move does not act again.
    void focusColourFollowsTheFocus()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        k.panel->focusButton(3);
        QCOMPARE(k.at(3)->faceColor(), focusColour());
        QTest::mousePress(k.at(3), Qt::LeftButton);
        QVERIFY(k.at(3)->isDown());
        // Moving the focus away while the button is held leaves it at rest and unpressed.
        k.panel->focusButton(4);
        QCOMPARE(k.at(3)->faceColor(), restColour());
        QVERIFY(!k.at(3)->isDown());
        QCOMPARE(k.at(4)->faceColor(), focusColour());
        QCOMPARE(k.window.log, QStringList{"Option1(3)"});
    }

    // No setShowsFocus here: the focus moves but faces keep their colours, so button 1 stays
    // yellow while focused and button 0 stays at rest. In this two-button panel SPACE from 1 wraps
    // to 0.
    void panelsThatDoNotShowFocusKeepTheirFaces()
    {
        PanelWindow window;
        QFrame *frame = window.addFrame("Frame1", QRect(0, 0, 400, 200));
        ButtonPanel *objectives =
            window.addPanel("Option1", {"1. Calcolo del risultato", "2. Calcolo di un termine"},
                            frame, QSize(200, 60), 1);
        objectives->button(1)->setFaceColor(Qt::yellow);
        QVERIFY(window.showActive());
        objectives->focusButton(0);
        objectives->focusButton(1);
        window.key(Qt::Key_Space);
        QCOMPARE(window.focusName(), QString("Option1(0)"));
        QCOMPARE(objectives->button(0)->faceColor(), restColour());
        QCOMPARE(objectives->button(1)->faceColor(), QColor(Qt::yellow));
    }

    // One choice holds at a time: its caption and marker in red, all the others back to dark
    // blue and light yellow, whichever was chosen before; a choice out of range chooses none.
    void chosenButtonIsTheOnlyOneMarked_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<int>("marked");
        QTest::newRow("first") << QList<int>{0} << 0;
        QTest::newRow("another after the first") << QList<int>{0, 2} << 2;
        QTest::newRow("none after one") << QList<int>{1, -1} << -1;
        QTest::newRow("past the last") << QList<int>{3, 4} << -1;
    }
    // Choices are applied in turn and only the last one counts. For {3, 4}: 3 marks the last
    // button, then 4 is past the end and unmarks all, leaving chosen() at -1.
    void chosenButtonIsTheOnlyOneMarked()
    {
        QFETCH(QList<int>, choices);
        QFETCH(int, marked);
        PanelWindow window;
        QFrame *frame = window.addFrame("Frame2", QRect(0, 0, 400, 300));
        ButtonPanel *levels =
            window.addPanel("Option2", {"da 1 a 30", "da 30 a 60", "da 60 a 99", "da 1 a 99"},
                            frame, QSize(200, 60), 1);
        // One marker per button; after the last is deleted, markers holds three, so the loop below
        // checks only those, while the panel still has four buttons.
        QList<QWidget *> markers;
        for (int i = 0; i < levels->count(); ++i)
            markers << new QLabel(frame);
        levels->setMarkers(markers);
        // A marker the screen has already dropped is left alone.
        delete markers.takeLast();
        for (int choice : choices)
            levels->setChosen(choice);
        QCOMPARE(levels->chosen(), marked);
        for (int i = 0; i < levels->count(); ++i) {
            const bool on = i == marked;
            QCOMPARE(levels->button(i)->captionColor(), on ? colours::red : colours::darkBlue);
            if (i < markers.size()) {
                QCOMPARE(markers[i]->palette().color(QPalette::Window),
                         on ? colours::red : colours::lightYellow);
                QVERIFY(markers[i]->autoFillBackground());
            }
        }
    }

    void buttonNeverStaysPressed_data()
    {
        QTest::addColumn<QString>("actionDoes");
        QTest::newRow("disables the button") << "disable";
        QTest::newRow("disables its frame") << "disable frame";
        QTest::newRow("hides its frame") << "hide frame";
    }
    // The handler captures by reference and, during the press, disables the button, disables its
    // frame or hides the frame; the release then lands nowhere, yet the button must not be left
    // down.
    void buttonNeverStaysPressed()
    {
        // A press may take its own button out of use; the release then never reaches it.
        QFETCH(QString, actionDoes);
        Keypad k;
        QVERIFY(k.window.showActive());
        PanelButton *verifica = k.at(11);
        connect(k.panel, &ButtonPanel::pressed, verifica, [&](int) {
            if (actionDoes == "disable")
                verifica->setEnabled(false);
            else if (actionDoes == "disable frame")
                k.frame->setEnabled(false);
            else
                k.frame->hide();
        });
        QTest::mousePress(verifica, Qt::LeftButton);
        QTest::mouseRelease(verifica, Qt::LeftButton);
        QCOMPARE(k.window.log, QStringList{"Option1(11)"});
        QVERIFY(!verifica->isDown());
    }

    // A one-button panel in ConfirmOnly mode: SPACE, letters, TAB and ESC all do nothing and the
    // focus stays put, while RETURN and a mouse click each press it.
    void singleButtonConfirmation()
    {
        PanelWindow window;
        QFrame *frame = window.addFrame("fraIntervento", QRect(0, 0, 300, 200));
        ButtonPanel *panel = window.addPanel("optOK", {"OK"}, frame, QSize(200, 80));
        panel->setKeyMode(PanelKeyMode::ConfirmOnly);
        PanelButton *ok = panel->button(0);
        // Renamed after creation, and the log then shows "optOK" rather than an indexed name, so
        // log entries follow the button's object name.
        ok->setObjectName("optOK");
        ok->setFaceColor(colorFromBgr(0x00C0C0FF));
        // Another control in the window, which Tab would otherwise reach.
        window.addPanel("Other", {"Esco"}, window.addFrame("fraAltro", QRect(400, 0, 100, 60)));
        QVERIFY(window.showActive());
        panel->focusButton(0);

        window.key(Qt::Key_Space);
        window.type('o');
        window.type('O');
        window.key(Qt::Key_Tab);
        window.key(Qt::Key_Escape);
        QVERIFY(window.log.isEmpty());
        QVERIFY(ok->hasFocus());
        QCOMPARE(ok->faceColor(), colorFromBgr(0x00C0C0FF));  // no focus colour

        window.key(Qt::Key_Return);
        QCOMPARE(window.log, QStringList{"optOK"});
        clickAt(ok);
        QCOMPARE(window.log, (QStringList{"optOK", "optOK"}));
    }

    // Two captions start with 'S' (indices 1 and 2), so 's' and 'S' only move the focus among
    // them, in order, and press nothing; 'a' matches only index 3 and presses it at once.
    void sharedFirstCharacterMovesTheFocus()
    {
        PanelWindow window;
        QFrame *frame = window.addFrame("Frame1", QRect(0, 400, 800, 60));
        ButtonPanel *panel = window.addPanel(
            "Option1", {"E S C I", "SCRIVI IL NOME", "STAMPA", "ATTESTATO"}, frame,
            QSize(186, 48), 4);
        panel->setShowsFocus(true);
        QVERIFY(window.showActive());
        panel->focusButton(0);

        window.type('s');
        QCOMPARE(window.focusName(), QString("Option1(1)"));
        window.type('S');
        QCOMPARE(window.focusName(), QString("Option1(2)"));
        QCOMPARE(panel->button(2)->faceColor(), focusColour());
        QVERIFY(window.log.isEmpty());
        window.key(Qt::Key_Return);
        QCOMPARE(window.log, QStringList{"Option1(2)"});
        // A key no other button shares still presses at once.
        window.type('a');
        QCOMPARE(window.log, (QStringList{"Option1(2)", "Option1(3)"}));
    }

    // Held keys act once however long they repeat: a held '5' logs once, and a held RETURN presses
    // the focused button, index 0, once. A held SPACE keeps moving the focus (here from 0 to 3)
    // and logs nothing.
    void heldKeysActOnce()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        k.panel->focusButton(0);
        k.window.hold(Qt::Key_5, "5", 4);
        QCOMPARE(k.window.log, QStringList{"Option1(5)"});
        k.window.hold(Qt::Key_Return, "\r", 4);
        QCOMPARE(k.window.log, (QStringList{"Option1(5)", "Option1(0)"}));
        // A held SPACE keeps scanning.
        k.window.hold(Qt::Key_Space, " ", 2);
        QCOMPARE(k.window.focusName(), QString("Option1(3)"));
        QCOMPARE(k.window.log.size(), 2);
    }

    // A window-wide action with the shortcut C must not take the 'c' typed on the panel: the panel
    // presses index 10 and the action's trigger count stays 0.
    void windowShortcutsDoNotTakePanelKeys()
    {
        Keypad k;
        auto *shortcut = new QAction(&k.window);
        shortcut->setShortcut(QKeySequence("C"));
        k.window.addAction(shortcut);
        int triggered = 0;
        connect(shortcut, &QAction::triggered, &k.window, [&] { ++triggered; });
        QVERIFY(k.window.showActive());
        k.panel->focusButton(0);
        k.window.type('c');
        QCOMPARE(k.window.log, QStringList{"Option1(10)"});
        QCOMPARE(triggered, 0);
    }

    // The accessible name follows the caption, also after setCaption changes it, and each button's
    // role is Button.
    void accessibleNamesAreTheCaptions()
    {
        Keypad k;
        for (PanelButton *b : k.panel->buttons()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Name), b->caption());
            QCOMPARE(iface->role(), QAccessible::Button);
        }
        k.at(12)->setCaption("Ricomincia");
        QCOMPARE(QAccessible::queryAccessibleInterface(k.at(12))->text(QAccessible::Name),
                 QString("Ricomincia"));
    }

    void accessiblePressActsExactlyOnce()
    {
        Keypad k;
        QVERIFY(k.window.showActive());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(k.at(11));
        QVERIFY(iface && iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));

        // A press through the accessible action logs once; QTRY_VERIFY waits for the button to
        // come back up, and qWait(150) gives any delayed release time to arrive, which must add no
        // second entry.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(k.window.log, QStringList{"Option1(11)"});
        // Qt lets the animated click come up a moment later; that must not act again.
        QTRY_VERIFY(!k.at(11)->isDown());
        QTest::qWait(150);
        QCOMPARE(k.window.log, QStringList{"Option1(11)"});

        // A disabled button ignores the accessible press as well.
        k.at(12)->setEnabled(false);
        QAccessible::queryAccessibleInterface(k.at(12))->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QTest::qWait(150);
        QCOMPARE(k.window.log, QStringList{"Option1(11)"});
    }

    // The six buttons of the sign keypad, driven by each of the three input methods.
    void demonstration_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("keyboard") << "keyboard";
        QTest::newRow("switch") << "switch";
    }
    // Each input method must yield the same six log entries. For mouse, clicks alternate left and
    // right and the focus follows each click; for keyboard, each character matches one caption's
    // first character ('E' is the only one starting with E).
    void demonstration()
    {
        QFETCH(QString, method);
        PanelWindow window;
        QFrame *frame = window.addFrame("fraTastierinoRidotto", QRect(20, 20, 380, 200));
        ButtonPanel *signs = window.addPanel(
            "Option5", {"=", "<", ">", "Verifica", "Avanti", "Esco"}, frame, QSize(120, 60), 3);
        // SPACE follows this order and not the index order; in the switch branch, step % 6 reads
        // it, so step 6 comes back to index 0.
        signs->setFocusOrder({0, 5, 4, 3, 2, 1});
        signs->setShowsFocus(true);
        signs->setReleaseRepaints(true);
        QVERIFY(window.showActive());
        signs->focusButton(0);

        QStringList expected;
        if (method == "mouse") {
            for (int i = 0; i < 6; ++i) {
                clickAt(signs->button(i), i % 2 ? Qt::RightButton : Qt::LeftButton);
                QCOMPARE(window.focusName(), signs->button(i)->objectName());
                expected << signs->button(i)->objectName();
            }
        } else if (method == "keyboard") {
            for (char c : {'=', '<', '>', 'v', 'a', 'E'})
                window.type(c);
            expected = QStringList{"Option5(0)", "Option5(1)", "Option5(2)",
                                   "Option5(3)", "Option5(4)", "Option5(5)"};
        } else {
            // ENTER on each stop, SPACE to the next: the focus order, then round to the start.
            QStringList visited;
            // Seven RETURN-then-SPACE pairs: each RETURN presses the stop in focus, so the log
            // equals the visited list, start included twice.
            for (int step = 0; step < 7; ++step) {
                visited << window.focusName();
                QCOMPARE(signs->button(signs->focusOrder().at(step % 6))->faceColor(),
                         focusColour());
                window.key(Qt::Key_Return);
                window.key(Qt::Key_Space);
            }
            QCOMPARE(visited, (QStringList{"Option5(0)", "Option5(5)", "Option5(4)", "Option5(3)",
                                           "Option5(2)", "Option5(1)", "Option5(0)"}));
            expected = visited;
        }
        QCOMPARE(window.log, expected);
        for (PanelButton *b : signs->buttons())
            QVERIFY(!b->isDown());
    }
};

// QTEST_MAIN builds a full application object, needed here because the tests show widgets and send
// them real mouse and key events.
QTEST_MAIN(TestButtonPanel)
#include "tst_button_panel.moc"
