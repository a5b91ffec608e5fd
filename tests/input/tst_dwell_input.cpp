// Choosing by resting the pointer: the countdown on the button under a resting pointer, what
// cancels it, the tolerance, no repeat without leaving, the pause after a choice, the corner
// pause target, and the buttons a click could not reach. Time runs on a fake clock; the pointer
// moves by mouse events sent to the window, as the window system sends them.
#include "input/button_panel.h"
#include "input/dwell_input.h"
#include "input/highlight.h"
#include "input/letter_board.h"

#include "support_fake_scan_timer.h"
#include "support_panel_window.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using Method = AccessSettings::InputMethod;

namespace {

AccessSettings pointing(int dwellMs = 1000, int tolerancePx = 12, int pauseAfterChoiceMs = 0)
{
    AccessSettings s;
    s.inputMethod = Method::Dwell;
    s.dwellMs = dwellMs;
    s.tolerancePx = tolerancePx;
    s.pauseAfterChoiceMs = pauseAfterChoiceMs;
    return s;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A keypad "1" "2" "3" well inside an 800 x 600 window (the test platform's whole screen: the
// pointer finds nothing beyond it), and "Esco" below it.
struct Screen {
    explicit Screen(const AccessSettings &settings = pointing(), QSize size = QSize(800, 600))
    {
        window.resize(size);
        dwell.setSettings(settings);
        ok = window.showActive();
        settle();
        // Qt drops a move to where the pointer already is: each test starts from empty space.
        pointToNothing();
    }

    // The pointer to `local` in `w`, by a mouse move the window system would send.
    void pointTo(QWidget *w, QPoint local)
    {
        QTest::mouseMove(window.windowHandle(), w->mapTo(&window, local));
        settle();
    }
    void pointTo(QWidget *w) { pointTo(w, w->rect().center()); }
    void pointToNothing() { pointTo(&window, QPoint(20, window.height() / 2)); }

    FakeScanTimer timer;
    DwellInput dwell{&timer};   // made first, so the window goes before it
    PanelWindow window;
    QFrame *keypadFrame = window.addFrame("fraTastierino", QRect(300, 200, 400, 120));
    QFrame *actionFrame = window.addFrame("fraAzioni", QRect(300, 420, 400, 120));
    ButtonPanel *keypad = window.addPanel("Option1", {"1", "2", "3"}, keypadFrame, QSize(120, 100));
    ButtonPanel *actions = window.addPanel("Option3", {"Esco"}, actionFrame, QSize(120, 100));
    bool ok = false;
};

} // namespace

class TestDwellInput : public QObject {
    Q_OBJECT

private slots:
    // A resting pointer starts the countdown on the button, drawn round it with the highlight
    // frame and a bar that fills; when it completes the button is pressed once, as a click
    // presses it, and no timer runs any more.
    void countdownChoosesTheButtonOnce()
    {
        Screen s;
        QVERIFY(s.ok);
        QSignalSpy started(&s.dwell, &DwellInput::countdownStarted);
        PanelButton *two = s.keypad->button(1);
        s.pointTo(two);
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().first().value<QAbstractButton *>(), two);
        QCOMPARE(s.dwell.counting(), two);
        DwellCountdown *countdown = s.dwell.countdown();
        QVERIFY(countdown && countdown->isVisible());
        QCOMPARE(countdown->parentWidget(), &s.window);
        const QRect button(two->mapTo(&s.window, QPoint(0, 0)), two->size());
        // The highlight frame's width: 6 px at 1280 x 800, 4 px at 800 x 600.
        QCOMPARE(countdown->geometry(), button.adjusted(-4, -4, 4, 4));
        // The caption stays in sight: only the frame and the bar are drawn over the button.
        QVERIFY(!countdown->mask().contains(countdown->mapFromParent(button.center())));
        QVERIFY(countdown->mask().contains(countdown->barRect().center()));
        QVERIFY(countdown->testAttribute(Qt::WA_TransparentForMouseEvents));

        s.timer.advance(500);
        QVERIFY(qAbs(countdown->progress() - 0.5) < 0.02);
        s.timer.advance(499);
        QVERIFY(s.window.log.isEmpty());
        QVERIFY(countdown->progress() > 0.98);
        s.timer.advance(1);
        QCOMPARE(s.window.log, QStringList{"Option1(1)"});
        QVERIFY(!countdown->isVisible());
        QVERIFY(!s.timer.active());
        // Left at rest, it never chooses again.
        s.timer.advance(10000);
        s.pointTo(two);
        s.timer.advance(10000);
        QCOMPARE(s.window.log, QStringList{"Option1(1)"});
        QCOMPARE(started.size(), 1);
    }

    // Leaving the button before the end cancels its countdown; on another button a new one
    // starts, from nothing.
    void leavingCancels_data()
    {
        QTest::addColumn<QString>("to");   // "-": nothing; "window": out of the window
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("to empty space") << "-" << QStringList();
        QTest::newRow("out of the window") << "window" << QStringList();
        QTest::newRow("to the next key") << "Option1(2)" << QStringList{"Option1(2)"};
        QTest::newRow("to another panel") << "Option3(0)" << QStringList{"Option3(0)"};
    }
    void leavingCancels()
    {
        QFETCH(QString, to);
        QFETCH(QStringList, pressed);
        Screen s;
        QVERIFY(s.ok);
        s.pointTo(s.keypad->button(1));
        s.timer.advance(900);
        if (to == "-") {
            s.pointToNothing();
        } else if (to == "window") {
            s.dwell.pointerLeft(s.window.mapToGlobal(QPoint(900, 300)));
        } else {
            s.pointTo(s.window.button(to));
        }
        QVERIFY(s.dwell.countdown());
        QVERIFY(!s.dwell.countdown()->isVisible() || s.dwell.counting() != s.keypad->button(1));
        // The new countdown, if any, needs its whole time from the move.
        s.timer.advance(999);
        QCOMPARE(s.window.log, QStringList());
        s.timer.advance(5000);
        QCOMPARE(s.window.log, pressed);
        if (pressed.isEmpty())
            QVERIFY(!s.timer.active());
    }

    // The pointer may wander by the tolerance (12 px at a height of 800, scaled with the
    // window's height: 9 px at 600, 4.5 px at 300) and still rests; further, the countdown
    // begins again where it is.
    void tolerance_data()
    {
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("wander");
        QTest::addColumn<bool>("rests");
        QTest::newRow("12 px, 600 high, 9 px off") << 12 << 600 << 9 << true;
        QTest::newRow("12 px, 600 high, 10 px off") << 12 << 600 << 10 << false;
        QTest::newRow("12 px, 300 high, 4 px off") << 12 << 300 << 4 << true;
        QTest::newRow("12 px, 300 high, 5 px off") << 12 << 300 << 5 << false;
        QTest::newRow("30 px, 600 high, 22 px off") << 30 << 600 << 22 << true;
        QTest::newRow("30 px, 600 high, 23 px off") << 30 << 600 << 23 << false;
        QTest::newRow("none, 1 px off") << 0 << 600 << 1 << false;
    }
    void tolerance()
    {
        QFETCH(int, tolerance);
        QFETCH(int, height);
        QFETCH(int, wander);
        QFETCH(bool, rests);
        Screen s(pointing(1000, tolerance), QSize(800, height));
        QVERIFY(s.ok);
        QCOMPARE(s.window.height(), height);
        QSignalSpy started(&s.dwell, &DwellInput::countdownStarted);
        PanelButton *two = s.keypad->button(1);
        const QPoint centre = two->rect().center();
        s.pointTo(two, centre);
        s.timer.advance(600);
        // Sideways and back again within the tolerance of where it began.
        s.pointTo(two, centre + QPoint(wander, 0));
        s.pointTo(two, centre + QPoint(0, 1));
        s.timer.advance(400);
        QCOMPARE(s.window.log, rests ? QStringList{"Option1(1)"} : QStringList());
        if (!rests) {
            s.timer.advance(600);
            QCOMPARE(s.window.log, QStringList{"Option1(1)"});
        }
        // Started again on the same button is not a new countdown for whoever reads it.
        QCOMPARE(started.size(), 1);
    }

    // After a choice the button waits for the pointer to leave it, and nothing is chosen until
    // the pointer has moved away from where it chose: not even a button a new screen puts
    // under the resting pointer.
    void noRepeatWithoutLeaving()
    {
        Screen s;
        QVERIFY(s.ok);
        PanelButton *one = s.keypad->button(0);
        s.pointTo(one, QPoint(30, 30));
        s.timer.advance(1000);
        QCOMPARE(s.window.log, QStringList{"Option1(0)"});
        // Far across the same button: still the button just chosen.
        s.pointTo(one, QPoint(100, 80));
        s.timer.advance(3000);
        QCOMPARE(s.window.log, QStringList{"Option1(0)"});
        // Off it and back: chosen again.
        s.pointToNothing();
        s.pointTo(one);
        s.timer.advance(1000);
        QCOMPARE(s.window.log, (QStringList{"Option1(0)", "Option1(0)"}));

        // The choice hides the key and shows "Esco" in its place, under the resting pointer.
        s.actionFrame->setGeometry(s.keypadFrame->geometry());
        s.actionFrame->raise();
        s.keypadFrame->hide();
        const QPoint at = s.actions->button(0)->rect().center();
        s.pointTo(s.actions->button(0), at + QPoint(2, 2));   // the jitter of a still hand
        s.timer.advance(5000);
        QCOMPARE(s.window.log.size(), 2);
        s.pointTo(s.actions->button(0), at + QPoint(40, 0));
        s.timer.advance(1000);
        QCOMPARE(s.window.log.last(), QStringLiteral("Option3(0)"));
    }

    // A window that closes under the still pointer says the pointer left it: the window that
    // comes up in its place offers nothing under the pointer until the pointer moves. Leaving
    // the windows for somewhere else is a move away.
    void windowClosingUnderThePointerIsNoMove()
    {
        Screen s;
        QVERIFY(s.ok);
        PanelButton *one = s.keypad->button(0);
        s.pointTo(one);
        s.timer.advance(1000);
        QCOMPARE(s.window.log, QStringList{"Option1(0)"});
        const QPoint spot = one->mapToGlobal(one->rect().center());
        // The screen closes and another opens with a button on the same spot.
        s.dwell.pointerLeft(spot);
        s.keypadFrame->hide();
        s.actionFrame->setGeometry(s.keypadFrame->geometry());
        s.dwell.pointerAt(spot);
        s.timer.advance(5000);
        QCOMPARE(s.window.log, QStringList{"Option1(0)"});
        // Out to the window's title bar and back to the same spot: chosen.
        s.dwell.pointerLeft(spot - QPoint(0, 400));
        s.dwell.pointerAt(spot);
        s.timer.advance(1000);
        QCOMPARE(s.window.log, (QStringList{"Option1(0)", "Option3(0)"}));
    }

    // The pause after a choice holds the next countdown back; it then runs its whole time.
    void pauseAfterChoice()
    {
        Screen s(pointing(1000, 12, 700));
        QVERIFY(s.ok);
        s.pointTo(s.keypad->button(0));
        s.timer.advance(1000);
        const qint64 chosenAt = s.timer.now;
        s.pointTo(s.keypad->button(2));
        QCOMPARE(s.dwell.counting(), nullptr);
        QSignalSpy started(&s.dwell, &DwellInput::countdownStarted);
        s.timer.advance(699);
        QCOMPARE(started.size(), 0);
        s.timer.advance(1);
        QCOMPARE(started.size(), 1);
        s.timer.advance(999);
        QCOMPARE(s.window.log, QStringList{"Option1(0)"});
        s.timer.advance(1);
        QCOMPARE(s.window.log, (QStringList{"Option1(0)", "Option1(2)"}));
        QCOMPARE(s.timer.now - chosenAt, 1700);
    }

    // The corner target stops and restarts choosing, by resting on it or by a click; while it
    // is paused the buttons wait, and clicks still work for the adult.
    void pauseTarget()
    {
        Screen s;
        QVERIFY(s.ok);
        QSignalSpy paused(&s.dwell, &DwellInput::pausedChanged);
        DwellPauseTarget *target = s.dwell.pauseTarget();
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible());
        QCOMPARE(target->window(), &s.window);
        QCOMPARE(target->text(), QStringLiteral("Pausa"));
        // In a corner of the window, clear of every button.
        const QRect corner = target->geometry();
        QVERIFY(corner.topLeft() == QPoint(0, 0) || corner.topRight() == QPoint(799, 0)
                || corner.bottomLeft() == QPoint(0, 599) || corner.bottomRight() == QPoint(799, 599));
        for (QAbstractButton *b : s.window.findChildren<PanelButton *>())
            QVERIFY(!corner.intersects(QRect(b->mapTo(&s.window, QPoint(0, 0)), b->size())));

        s.pointTo(target);
        QCOMPARE(s.dwell.counting(), target);
        s.timer.advance(1000);
        QVERIFY(s.dwell.paused());
        QCOMPARE(paused.size(), 1);
        QCOMPARE(target->text(), QStringLiteral("Riprendi"));
        QCOMPARE(target->accessibleDescription(), QStringLiteral("In pausa"));
        s.pointTo(s.keypad->button(0));
        QCOMPARE(s.dwell.counting(), nullptr);
        s.timer.advance(5000);
        QVERIFY(s.window.log.isEmpty());
        QVERIFY(!s.timer.active());
        QTest::mouseClick(s.keypad->button(1), Qt::LeftButton);
        QCOMPARE(s.window.log, QStringList{"Option1(1)"});

        // Resting on the target again ends the pause.
        s.pointTo(target);
        s.timer.advance(1000);
        QVERIFY(!s.dwell.paused());
        QCOMPARE(target->text(), QStringLiteral("Pausa"));
        s.pointTo(s.keypad->button(2));
        s.timer.advance(1000);
        QCOMPARE(s.window.log, (QStringList{"Option1(1)", "Option1(2)"}));
        // A click on it pauses too.
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY(s.dwell.paused());
        QCOMPARE(paused.size(), 3);
    }

    // Only what a click could reach is chosen: not a disabled button, one in a disabled frame,
    // one covered by another control, nor one that becomes disabled while its countdown runs.
    void unreachableButtonsAreIgnored_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("disabled") << "disabled";
        QTest::newRow("frame disabled") << "frame";
        QTest::newRow("covered") << "covered";
        QTest::newRow("disabled during its countdown") << "during";
        QTest::newRow("hidden during its countdown") << "hidden";
    }
    void unreachableButtonsAreIgnored()
    {
        QFETCH(QString, how);
        Screen s;
        QVERIFY(s.ok);
        PanelButton *two = s.keypad->button(1);
        if (how == "disabled")
            two->setEnabled(false);
        else if (how == "frame")
            s.keypadFrame->setEnabled(false);
        if (how == "covered") {
            auto *cover = new QLabel(QStringLiteral("coperto"), s.keypadFrame);
            cover->setGeometry(two->geometry());
            cover->show();
        }
        s.pointTo(two);
        if (how == "during" || how == "hidden") {
            QCOMPARE(s.dwell.counting(), two);
            s.timer.advance(500);
            if (how == "during")
                two->setEnabled(false);
            else
                two->hide();
            s.timer.advance(100);
            QCOMPARE(s.dwell.counting(), nullptr);
            QVERIFY(!s.dwell.countdown()->isVisible());
            two->setEnabled(true);
            two->show();
        } else {
            QCOMPARE(s.dwell.counting(), nullptr);
        }
        s.timer.advance(5000);
        QVERIFY(s.window.log.isEmpty());
        QVERIFY(!s.timer.active());
    }

    // A modal panel takes every choice, as it takes every click: the buttons of the window under
    // it are left alone, the panel's own are chosen, and the corner target moves into it.
    void modalPanelTakesEveryChoice()
    {
        Screen s;
        QVERIFY(s.ok);
        auto *panel = new QDialog(&s.window);
        panel->setModal(true);
        panel->setGeometry(s.window.geometry().left() + 20, s.window.geometry().top() + 20, 240, 160);
        auto *ok = new QPushButton(QStringLiteral("OK"), panel);
        ok->setGeometry(60, 60, 120, 60);
        QSignalSpy clicked(ok, &QPushButton::clicked);
        panel->show();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QTRY_COMPARE(s.dwell.pauseTarget()->window(), panel);
        QVERIFY(!s.dwell.pauseTarget()->geometry().intersects(ok->geometry()));

        // Handed straight to the input: Qt itself drops the mouse events of a blocked window.
        PanelButton *underneath = s.keypad->button(1);
        QCOMPARE(QApplication::widgetAt(underneath->mapToGlobal(underneath->rect().center())),
                 underneath);
        s.dwell.pointerAt(underneath->mapToGlobal(underneath->rect().center()));
        QCOMPARE(s.dwell.counting(), nullptr);
        s.timer.advance(2000);
        QVERIFY(s.window.log.isEmpty());
        s.dwell.pointerAt(ok->mapToGlobal(ok->rect().center()));
        QCOMPARE(s.dwell.counting(), ok);
        s.timer.advance(1000);
        QCOMPARE(clicked.size(), 1);
        // The panel goes, and the corner target with it: a new one comes back on the window.
        delete panel;
        QTRY_VERIFY(s.dwell.pauseTarget() && s.dwell.pauseTarget()->window() == &s.window);
        QTRY_VERIFY(s.dwell.pauseTarget()->isVisible());
        QCOMPARE(s.dwell.pauseTarget()->text(), QStringLiteral("Pausa"));
    }

    // A click (or a key) of the adult beside the pupil ends the countdown it would repeat.
    void clickDuringCountdownIsTheOnlyChoice()
    {
        Screen s;
        QVERIFY(s.ok);
        PanelButton *two = s.keypad->button(1);
        s.pointTo(two);
        s.timer.advance(400);
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {},
                          two->mapTo(&s.window, two->rect().center()));
        QCOMPARE(s.window.log, QStringList{"Option1(1)"});
        s.timer.advance(5000);
        QCOMPARE(s.window.log, QStringList{"Option1(1)"});
    }

    // Off with any other method: no target, no countdown, nothing chosen; and on again at once.
    void otherMethodsLeaveThePointerAlone()
    {
        AccessSettings mouse = pointing();
        mouse.inputMethod = Method::MouseKeyboard;
        Screen s(mouse);
        QVERIFY(s.ok);
        QVERIFY(!s.dwell.pauseTarget());
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        s.pointTo(s.keypad->button(1));
        QCOMPARE(s.dwell.counting(), nullptr);
        s.timer.advance(5000);
        QVERIFY(s.window.log.isEmpty());
        s.dwell.setSettings(pointing());
        QTRY_VERIFY(s.dwell.pauseTarget() && s.dwell.pauseTarget()->isVisible());
        // File choosers are Qt's own, made of buttons the pointer can rest on.
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        s.pointTo(s.keypad->button(1), QPoint(10, 10));
        s.timer.advance(1000);
        QCOMPARE(s.window.log, QStringList{"Option1(1)"});
        s.dwell.setSettings(mouse);
        QVERIFY(!s.dwell.pauseTarget());
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    }

    // The letter board is chosen key by key, directly: no rows to go through, none framed.
    void letterBoardIsChosenDirectly()
    {
        FakeScanTimer timer;
        DwellInput dwell(&timer);
        dwell.setSettings(pointing());
        QWidget window;
        window.resize(800, 600);
        auto *board = new LetterBoard(&window);
        board->setGeometry(0, 100, 800, 500);
        board->setDirect(true);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        settle();
        auto keyOf = [board](const QString &caption) -> PanelButton * {
            for (PanelButton *b : board->findChildren<PanelButton *>())
                if (b->caption() == caption)
                    return b;
            return nullptr;
        };
        for (const QString &caption : {QStringLiteral("È"), QStringLiteral("V"), QStringLiteral("A")}) {
            PanelButton *key = keyOf(caption);
            QVERIFY(key);
            QTest::mouseMove(window.windowHandle(), key->mapTo(&window, key->rect().center()));
            settle();
            timer.advance(1000);
        }
        QCOMPARE(board->name(), QStringLiteral("ÈVA"));
        for (QFrame *row : board->findChildren<QFrame *>(QRegularExpression("^RigaLettere"))) {
            auto *group = dynamic_cast<TurnGroup *>(row);
            QVERIFY(group);
            QVERIFY(!group->inTurn());
        }
        QVERIFY(!board->findChild<QWidget *>(QStringLiteral("Cornice"))->isVisible());
    }
};

QTEST_MAIN(TestDwellInput)
#include "tst_dwell_input.moc"
