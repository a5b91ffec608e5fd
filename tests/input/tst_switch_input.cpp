/*
 * Tests SwitchInput, an event filter on the whole application that decides which key or click is
 * the switch, counted through its pressed signal and kept from the widgets, and which event passes
 * through to them. Bench builds a window with a three-button panel and a Ctrl+B shortcut, installs
 * the switch on qApp and replaces its clock with the hand-set `now`. Each test then sends key or
 * mouse events and compares what the switch emitted with what the window logged. Every test must
 * construct a Bench and call start() before sending anything, so that focus begins on P(0). The
 * tremor and stamp tests send events stamped on the window system's clock, offset by kStampBase,
 * so the switch has to map those stamps onto its own clock.
 */
#include "input/switch_input.h"

#include "support_panel_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTest>

namespace {
using Method = AccessSettings::InputMethod;

// Where the window system's clock stands when the switch's reads 0.
constexpr qint64 kStampBase = 7000000;
using Switch = AccessSettings::SwitchInput;

// A window with the panel "Avanti Basta Cancella" (focus on "Avanti"), a window shortcut
// Ctrl+B, and the switch on qApp. What reaches the program is written to the window's log: the
// pressed button ("P(2)"), "shortcut", and "window-click" for a click that reached the window
// itself; pressed() is written to `presses` with the hand-moved time.
struct Bench : QObject {
    // Declared before `input`, so it is destroyed after it; the destructor body removes the filter
    // from qApp before either member goes.
    PanelWindow window;
    ButtonPanel *panel = nullptr;
    SwitchInput input;
    // Returned by the clock handed to `input`; the switch sees time move only when a test assigns
    // it before sending an event.
    qint64 now = 0;
    QList<qint64> presses;     // when each counted press was read
    // Filled from the argument of pressed, so it holds the stamp-based time rather than `now`;
    // pressTimedByItsStamp compares this list and the other tests compare `presses`.
    QList<qint64> downTimes;   // when, by its stamp, it went down

    // With acceptance and pause both 0, as in routing(), no tremor filter is at work, so every
    // switch press counts as it goes down.
    explicit Bench(Method method, Switch which, int acceptance = 0, int pause = 0)
    {
        panel = window.addPanel(QStringLiteral("P"),
                                {QStringLiteral("Avanti"), QStringLiteral("Basta"),
                                 QStringLiteral("Cancella")},
                                &window);
        panel->setShowsFocus(true);
        // Parented to the window and added to its actions, so Ctrl+B triggers it only if the key
        // reaches the window; the routing rows check when the switch eats it instead.
        auto *shortcut = new QAction(&window);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
        window.addAction(shortcut);
        connect(shortcut, &QAction::triggered, this, [this] { window.log << "shortcut"; });
        // Bench watches only events sent to the window object itself; see eventFilter.
        window.installEventFilter(this);

        AccessSettings settings;
        settings.inputMethod = method;
        settings.switchInput = which;
        settings.acceptanceMs = acceptance;
        settings.pauseAfterChoiceMs = pause;
        input.setSettings(settings);
        // The switch's own clock is replaced, so tests control exactly when each press is read.
        input.setClock([this] { return now; });
        // Records both the read time (now) and the time the switch says the press went down, so
        // the two can be checked apart.
        connect(&input, &SwitchInput::pressed, this, [this](qint64 downAt) {
            presses << now;
            downTimes << downAt;
        });
        // Installed on qApp after the settings are set, so the switch sees every event before the
        // window and its buttons do.
        qApp->installEventFilter(&input);
    }
    ~Bench() override { qApp->removeEventFilter(&input); }

    // Logs a press that arrives at the window object, such as the click at x = -30 in routing, and
    // returns false so the event still goes on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            window.log << "window-click";
        return false;
    }

    // Returns false if the window cannot be shown active or the focus does not land on P(0); every
    // expected outcome below starts from focus P(0).
    bool start()
    {
        if (!window.showActive())
            return false;
        panel->focusButton(0);
        return window.focusName() == QLatin1String("P(0)");
    }

    // Gives each key the text a keyboard would send: " " for Space, "\r" for Return or Enter, and
    // a lowercase letter only without Ctrl, so Ctrl+B carries no text. For example, Key_B gives
    // 'a' + 1 = 'b'.
    void key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods = {}, bool repeat = false)
    {
        QString text;
        if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key >= Qt::Key_A && key <= Qt::Key_Z && !(mods & Qt::ControlModifier))
            text = QChar(QLatin1Char(char('a' + (key - Qt::Key_A))));
        qt_handleKeyEvent(window.windowHandle(), type, key, mods, text, repeat);
    }
    // A key as the window system hands it over: stamped with the time it happened, on a clock
    // of its own (0: no stamp).
    void stampedKey(QEvent::Type type, quint64 stamp, bool repeat = false, Qt::Key key = Qt::Key_Space)
    {
        // For a key other than Space, the text is its sequence name in lower case, so Key_B gives
        // "b".
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QKeySequence(key).toString().toLower();
        QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
        event.setTimestamp(stamp);
        // sendEvent delivers synchronously, so the switch's filter on qApp has run and any pressed
        // signal has been recorded when this returns.
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }
    void stampedClick(QEvent::Type type, quint64 stamp, QPoint at)
    {
        // The buttons held after the event: left on a press, none on a release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, at, window.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(stamp);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }
    void keyClick(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        key(QEvent::KeyPress, k, mods);
        key(QEvent::KeyRelease, k, mods);
    }
    // The centre of the button in window coordinates, as the window-level mouse events here need.
    QPoint onButton(int index) const
    {
        PanelButton *b = panel->button(index);
        return b->mapTo(&window, b->rect().center());
    }

    // "count=N log=... focus=...": what the switch counted and what reached the widgets.
    QString outcome() const
    {
        // The two-argument arg fills %2 with the comma-joined log and %3 with the focus; an empty
        // log gives "log=", as in "count=1 log= focus=P(0)".
        return QStringLiteral("count=%1 log=%2 focus=%3")
            .arg(presses.size())
            .arg(window.log.join(QLatin1Char(',')), window.focusName());
    }
};
} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestSwitchInput : public QObject {
    Q_OBJECT

private slots:
    // Which event is the switch (counted and eaten) and which passes to the widgets, for every
    // input method and choice of switch. No tremor filter here: the time never moves, the
    // pause after a choice is 0.
    void routing_data()
    {
        QTest::addColumn<Method>("method");
        QTest::addColumn<Switch>("which");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");

        // SPACE passed on moves the focus from P(0) to P(1) without pressing anything.
        const QString spaceMoved = QStringLiteral("count=0 log= focus=P(1)");
        // Return passed on presses the focused P(0).
        const QString enterPressed = QStringLiteral("count=0 log=P(0) focus=P(0)");
        // A click on button 2 passed on presses it and gives it the focus.
        const QString clickPressed = QStringLiteral("count=0 log=P(2) focus=P(2)");
        // Counted once by the switch, with nothing reaching the widgets and the focus unmoved.
        const QString counted = QStringLiteral("count=1 log= focus=P(0)");

        QTest::newRow("mouse+keys: SPACE moves") << Method::MouseKeyboard << Switch::Space
                                                 << "space" << spaceMoved;
        QTest::newRow("mouse+keys: ENTER presses") << Method::MouseKeyboard << Switch::Enter
                                                   << "enter" << enterPressed;
        QTest::newRow("mouse+keys: a click presses") << Method::MouseKeyboard << Switch::MouseClick
                                                     << "click" << clickPressed;
        // Here the letter presses P(1) while the focus stays on P(0).
        QTest::newRow("mouse+keys: any key, a letter presses its button")
            << Method::MouseKeyboard << Switch::AnyKey << "b"
            << QStringLiteral("count=0 log=P(1) focus=P(0)");
        QTest::newRow("mouse+keys: shortcut works") << Method::MouseKeyboard << Switch::AnyKey
                                                    << "ctrl+b"
                                                    << QStringLiteral("count=0 log=shortcut focus=P(0)");
        QTest::newRow("two switches: SPACE moves") << Method::TwoSwitches << Switch::Space
                                                   << "space" << spaceMoved;
        QTest::newRow("two switches: ENTER presses") << Method::TwoSwitches << Switch::Enter
                                                     << "enter" << enterPressed;
        QTest::newRow("two switches: a click presses") << Method::TwoSwitches << Switch::MouseClick
                                                       << "click" << clickPressed;

        QTest::newRow("one switch on SPACE: SPACE counts, focus stays")
            << Method::OneSwitch << Switch::Space << "space" << counted;
        QTest::newRow("one switch on SPACE: ENTER still presses")
            << Method::OneSwitch << Switch::Space << "enter" << enterPressed;
        QTest::newRow("one switch on SPACE: a letter still presses")
            << Method::OneSwitch << Switch::Space << "b" << QStringLiteral("count=0 log=P(1) focus=P(0)");
        QTest::newRow("one switch on SPACE: a click still presses")
            << Method::OneSwitch << Switch::Space << "click" << clickPressed;
        QTest::newRow("one switch on ENTER: ENTER counts, no button pressed")
            << Method::OneSwitch << Switch::Enter << "enter" << counted;
        QTest::newRow("one switch on ENTER: keypad Enter counts too")
            << Method::OneSwitch << Switch::Enter << "keypad-enter" << counted;
        QTest::newRow("one switch on ENTER: SPACE still moves")
            << Method::OneSwitch << Switch::Enter << "space" << spaceMoved;
        QTest::newRow("one switch on any key: a letter counts, no button pressed")
            << Method::OneSwitch << Switch::AnyKey << "b" << counted;
        QTest::newRow("one switch on any key: SPACE counts, focus stays")
            << Method::OneSwitch << Switch::AnyKey << "space" << counted;
        QTest::newRow("one switch on any key: a key with Ctrl counts, no shortcut")
            << Method::OneSwitch << Switch::AnyKey << "ctrl+b" << counted;
        // A key press with Shift alone is neither counted nor logged.
        QTest::newRow("one switch on any key: Shift alone is not the switch")
            << Method::OneSwitch << Switch::AnyKey << "shift" << QStringLiteral("count=0 log= focus=P(0)");
        QTest::newRow("one switch on any key: a click still presses")
            << Method::OneSwitch << Switch::AnyKey << "click" << clickPressed;
        QTest::newRow("one switch on click: a click counts, the button under it not pressed")
            << Method::OneSwitch << Switch::MouseClick << "click" << counted;
        QTest::newRow("one switch on click: a click beside the buttons counts")
            << Method::OneSwitch << Switch::MouseClick << "click-beside" << counted;
        QTest::newRow("one switch on click: a double click is two presses, none reaches")
            << Method::OneSwitch << Switch::MouseClick << "double-click"
            << QStringLiteral("count=2 log= focus=P(0)");
        // The point lies left of the window, yet the event still goes to the window and is logged
        // there as "window-click" rather than counted.
        QTest::newRow("one switch on click: a click outside the window is not the switch")
            << Method::OneSwitch << Switch::MouseClick << "click-outside"
            << QStringLiteral("count=0 log=window-click focus=P(0)");
        QTest::newRow("one switch on click: the right button still presses")
            << Method::OneSwitch << Switch::MouseClick << "right-click" << clickPressed;
        QTest::newRow("one switch on click: SPACE still moves")
            << Method::OneSwitch << Switch::MouseClick << "space" << spaceMoved;
    }
    // Each row builds its own Bench, so no state carries from one row to the next.
    void routing()
    {
        QFETCH(Method, method);
        QFETCH(Switch, which);
        QFETCH(QString, action);
        QFETCH(QString, expected);

        Bench bench(method, which);
        QVERIFY(bench.start());
        QWindow *w = bench.window.windowHandle();
        // Turns the row's action name into events; a name not listed fails the row.
        if (action == "space")
            bench.keyClick(Qt::Key_Space);
        else if (action == "enter")
            bench.keyClick(Qt::Key_Return);
        else if (action == "keypad-enter")
            bench.keyClick(Qt::Key_Enter, Qt::KeypadModifier);
        else if (action == "b")
            bench.keyClick(Qt::Key_B);
        else if (action == "ctrl+b")
            bench.keyClick(Qt::Key_B, Qt::ControlModifier);
        else if (action == "shift")
            bench.keyClick(Qt::Key_Shift);
        else if (action == "click")
            QTest::mouseClick(w, Qt::LeftButton, {}, bench.onButton(2));
        else if (action == "click-beside")
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(700, 500));
        else if (action == "double-click")
            QTest::mouseDClick(w, Qt::LeftButton, {}, bench.onButton(2));
        else if (action == "click-outside")
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(-30, 500));
        else if (action == "right-click")
            QTest::mouseClick(w, Qt::RightButton, {}, bench.onButton(2));
        else
            QFAIL("unknown action");
        QCOMPARE(bench.outcome(), expected);
    }

    // The tremor filters with a clock moved by hand. Events: "d<ms>" the switch goes down,
    // "r<ms>" one auto-repeat of a held key (a repeated release and press, as X sends them),
    // "u<ms>" it comes up. Expected: the times at which a press counted. Nothing reaches the
    // panel in any case (a held SPACE does not move the focus either).
    void tremor_data()
    {
        QTest::addColumn<Switch>("which");
        QTest::addColumn<int>("acceptance");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("expected");

        // Each event is a letter followed by the milliseconds; expected lists the values of now at
        // which pressed fired.
        QTest::newRow("no filters: each press counts as it goes down")
            << Switch::Space << 0 << 0 << "d0 u40 d100 u140" << "0 100";
        // With acceptance 100: d0 u99 is held 99 ms and is ignored, d200 u300 is held 100 ms and
        // counts at 300, and d400 u450 is held 50 ms and is ignored. A hold equal to the
        // acceptance time counts.
        QTest::newRow("short press ignored, a long enough one counts on release")
            << Switch::Space << 100 << 0 << "d0 u99 d200 u300 d400 u450" << "300";
        QTest::newRow("short click ignored, a long enough one counts on release")
            << Switch::MouseClick << 100 << 0 << "d0 u60 d200 u350" << "350";
        // With a 500 ms pause after the press at 0, the presses at 300 and 499 are ignored and the
        // one at 500 counts, so the pause ends exactly 500 ms later.
        QTest::newRow("presses in the pause after a choice ignored")
            << Switch::Space << 0 << 500 << "d0 u50 d300 u350 d499 u520 d500 u550" << "0 500";
        QTest::newRow("clicks in the pause after a choice ignored")
            << Switch::MouseClick << 0 << 500 << "d0 u50 d200 u250 d600 u650" << "0 600";
        // The first press counts at its release, 200, so the pause lasts until 700: d600 is
        // ignored, and d800 u900 counts at 900.
        QTest::newRow("the pause runs from the release when the press counts there")
            << Switch::Space << 100 << 500 << "d0 u200 d600 u700 d800 u900" << "200 900";
        QTest::newRow("held key: auto-repeat is not a new press")
            << Switch::Space << 0 << 0 << "d0 r500 r530 r560 r590 u600" << "0";
        QTest::newRow("held key with an acceptance time: one press, on release")
            << Switch::Space << 100 << 0 << "d0 r500 r530 u600" << "600";
        // d100 starts inside the pause, and its repeats at 600 and 630, past the pause, still do
        // not count; d900 does.
        QTest::newRow("a press held through the pause is ignored whole")
            << Switch::Space << 0 << 500 << "d0 u50 d100 r600 r630 u700 d900 u950" << "0 900";
        // The release of d0 never comes, yet d1000, which is past the pause, still counts.
        QTest::newRow("a release lost to another window: the next press still counts")
            << Switch::Space << 0 << 500 << "d0 d1000 u1100" << "0 1000";
    }
    void tremor()
    {
        QFETCH(Switch, which);
        QFETCH(int, acceptance);
        QFETCH(int, pause);
        QFETCH(QString, events);
        QFETCH(QString, expected);

        Bench bench(Method::OneSwitch, which, acceptance, pause);
        QVERIFY(bench.start());
        const QPoint at = bench.onButton(1);
        for (const QString &event : events.split(QLatin1Char(' '))) {
            // The number after the letter, for example "r530" sets now to 530.
            bench.now = event.mid(1).toLongLong();
            // Stamped as they happen, on a clock far from the switch's.
            const quint64 stamp = quint64(kStampBase + bench.now);
            const QChar kind = event.at(0);
            // Mouse rows use only d and u; any letter but d becomes a release.
            if (which == Switch::MouseClick) {
                bench.stampedClick(kind == QLatin1Char('d') ? QEvent::MouseButtonPress
                                                            : QEvent::MouseButtonRelease,
                                   stamp, at);
            } else if (kind == QLatin1Char('d')) {
                bench.stampedKey(QEvent::KeyPress, stamp);
            } else if (kind == QLatin1Char('r')) {
                // An auto-repeat arrives as a release and a press, both marked as repeats and
                // carrying the same stamp.
                bench.stampedKey(QEvent::KeyRelease, stamp, true);
                bench.stampedKey(QEvent::KeyPress, stamp, true);
            } else {
                bench.stampedKey(QEvent::KeyRelease, stamp);
            }
        }
        QStringList times;
        for (qint64 t : bench.presses)
            times << QString::number(t);
        QCOMPARE(times.join(QLatin1Char(' ')), expected);
        // Nothing at all reached the window, and the focus did not move.
        QCOMPARE(bench.window.log, QStringList());
        QCOMPARE(bench.window.focusName(), QStringLiteral("P(0)"));
    }

    // A press is timed by its stamp, not by when the program reads it, which on a busy machine
    // may be much later. Events: "d<stamp>@<read>" the switch goes down, "u..." up; a stamp of
    // "*" is none (the event is timed when read), "#<n>" a raw stamp n from a clock that was
    // reset. Expected: for each counted press, when it went down by the switch's clock.
    void pressTimedByItsStamp_data()
    {
        QTest::addColumn<int>("acceptance");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("expected");
        // d1000@1400 carries the stamp 7001000 and is read at now 1400; the reported down time is
        // 1000.
        QTest::newRow("read late: still the time it went down")
            << 0 << 0 << "d0@0 u40@40 d1000@1400 u1050@1420" << "0 1000";
        // With a 500 ms pause, the press stamped 1600 is 600 ms after the one stamped 1000, so it
        // counts even though the two are read only 170 ms apart.
        QTest::newRow("two presses read close together, far apart by their stamps: both count")
            << 0 << 500 << "d0@0 u40@40 d1000@1450 u1050@1460 d1600@1620 u1650@1660"
            << "0 1000 1600";
        // The press stamped 300 falls inside the pause that starts at 0, so it is ignored though
        // read at 900.
        QTest::newRow("a press in the pause by its stamp is ignored though read after it")
            << 0 << 500 << "d0@0 u40@40 d300@900 u340@950" << "0";
        // The press is held 1060 - 1000 = 60 ms by its stamps, under the acceptance of 100, so
        // nothing counts even though the release is read 400 ms later.
        QTest::newRow("a short press read slowly is still short")
            << 100 << 0 << "d0@0 u20@20 d1000@1000 u1060@1400" << "";
        // The press is held 150 ms by its stamps, so it counts on release with the down time 1000.
        QTest::newRow("held long enough by the stamps, counted on release, timed at its start")
            << 100 << 0 << "d0@0 u20@20 d1000@1300 u1150@1310" << "1000";
        QTest::newRow("no stamp: timed when read") << 0 << 0 << "d*@300 u*@320" << "300";
        // The raw stamp #5 is read at 20000 and is timed at 20000; #1005 is 1000 later by the new
        // stamps, so it is timed at 21000, not at 21500 when it is read.
        QTest::newRow("a clock that was reset: timed when read, then by its new stamps")
            << 0 << 0 << "d1000@1000 u1040@1040 d#5@20000 u#45@20040 d#1005@21500" << "1000 20000 21000";
    }
    void pressTimedByItsStamp()
    {
        QFETCH(int, acceptance);
        QFETCH(int, pause);
        QFETCH(QString, events);
        QFETCH(QString, expected);

        Bench bench(Method::OneSwitch, Switch::Space, acceptance, pause);
        QVERIFY(bench.start());
        for (const QString &event : events.split(QLatin1Char(' '))) {
            // The text between the letter and '@' is the stamp; the text after '@' is the read
            // time.
            const QString stamp = event.mid(1).section(QLatin1Char('@'), 0, 0);
            bench.now = event.section(QLatin1Char('@'), 1).toLongLong();
            // "*" sends 0, which carries no stamp; "#n" sends n unchanged; any other stamp is
            // offset by kStampBase as in tremor.
            const quint64 raw = stamp == QLatin1String("*") ? 0
                                : stamp.startsWith(QLatin1Char('#'))
                                    ? stamp.mid(1).toULongLong()
                                    : quint64(kStampBase + stamp.toLongLong());
            bench.stampedKey(event.startsWith(QLatin1Char('d')) ? QEvent::KeyPress : QEvent::KeyRelease,
                             raw);
        }
        QStringList times;
        // Compares the down times from the signal, not the read times.
        for (qint64 t : bench.downTimes)
            times << QString::number(t);
        QCOMPARE(times.join(QLatin1Char(' ')), expected);
        QCOMPARE(bench.window.log, QStringList());
    }

    // With "any key", a key held while the program loses the focus never sends its release
    // here; the next key, another one, must still count once the program is back.
    void heldKeyLostOnDeactivation()
    {
        // The 500 ms pause makes the second press at 3000 well outside it, so only the lost
        // release could stop it from counting.
        Bench bench(Method::OneSwitch, Switch::AnyKey, 0, 500);
        QVERIFY(bench.start());
        // B goes down at time 0 and counts there; its release is never sent.
        bench.stampedKey(QEvent::KeyPress, kStampBase, false, Qt::Key_B);
        bench.now = 3000;
        // The deactivation is sent straight to qApp, where the switch's filter sees it.
        QEvent away(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &away);
        bench.stampedKey(QEvent::KeyPress, kStampBase + 3000);
        bench.stampedKey(QEvent::KeyRelease, kStampBase + 3010);
        // Both presses counted: B at 0 and Space at 3000.
        QCOMPARE(bench.presses, QList<qint64>({0, 3000}));
        QCOMPARE(bench.outcome(), QStringLiteral("count=2 log= focus=P(0)"));
    }

    // A change of settings takes effect at once: SPACE that was the switch moves the focus again.
    void settingsFollowAtOnce()
    {
        Bench bench(Method::OneSwitch, Switch::Space);
        QVERIFY(bench.start());
        bench.keyClick(Qt::Key_Space);
        QCOMPARE(bench.outcome(), QStringLiteral("count=1 log= focus=P(0)"));
        // A default AccessSettings with only the input method set to two switches.
        AccessSettings twoSwitches;
        twoSwitches.inputMethod = Method::TwoSwitches;
        bench.input.setSettings(twoSwitches);
        bench.keyClick(Qt::Key_Space);
        // The count stays at 1, and this time SPACE moves the focus to P(1).
        QCOMPARE(bench.outcome(), QStringLiteral("count=1 log= focus=P(1)"));
    }
};

// Creates the application object that the windows and qApp filters need, then runs every test
// slot.
QTEST_MAIN(TestSwitchInput)
#include "tst_switch_input.moc"
