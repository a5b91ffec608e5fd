// The switch methods over whole windows: the highlight frame, the scan following the window in
// use, the pause after the rounds, the settings taking effect at once, the letter board.
#include "input/button_panel.h"
#include "input/letter_board.h"
#include "input/scan_ring.h"
#include "input/window_scanning.h"

#include "support_fake_scan_timer.h"
#include "support_panel_window.h"

#include <QBitmap>
#include <QTest>

using Method = AccessSettings::InputMethod;
using Size = AccessSettings::HighlightSize;

namespace {

AccessSettings settingsFor(Method method, Size size = Size::Small, int intervalMs = 500,
                           int rounds = 3)
{
    AccessSettings s;
    s.inputMethod = method;
    s.highlightSize = size;
    s.scanIntervalMs = intervalMs;
    s.firstStopExtraMs = intervalMs;
    s.roundsBeforePause = rounds;
    return s;
}

// Runs what the scan put off until the focus and the windows have settled.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QString nameOf(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("-");
}

PanelButton *keyOf(LetterBoard &board, const QString &caption)
{
    for (PanelButton *b : board.findChildren<PanelButton *>())
        if (b->caption() == caption)
            return b;
    return nullptr;
}

// A keypad "1" "2" "3" and, in its own frame, "Verifica" "Esco", joined in a ring; the buttons
// sit well inside the window, so a frame round them is never cut by its edges.
struct Screen {
    FakeScanTimer timer;
    WindowScanning scanning{&timer};   // made first, so the window goes before it
    PanelWindow window;
    QFrame *keypadFrame = window.addFrame("fraTastierino", QRect(100, 100, 300, 80));
    QFrame *actionFrame = window.addFrame("fraAzioni", QRect(100, 300, 300, 80));
    ButtonPanel *keypad = window.addPanel("Option1", {"1", "2", "3"}, keypadFrame);
    ButtonPanel *actions = window.addPanel("Option3", {"Verifica", "Esco"}, actionFrame);
    ScanRing *ring = new ScanRing({keypad, actions}, &window);
};

} // namespace

class TestWindowScanning : public QObject {
    Q_OBJECT

private slots:
    // The frame round the stop in turn: 6 or 12 px at 1280 x 800, scaled with the window, with
    // either switch method; none at all with mouse and keyboard.
    void frameWidth_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expected");   // 0: no frame anywhere
        for (Method m : {Method::TwoSwitches, Method::OneSwitch}) {
            const char *name = m == Method::OneSwitch ? "one switch" : "two switches";
            QTest::addRow("%s, 1280x800, small", name) << int(m) << QSize(1280, 800) << int(Size::Small) << 6;
            QTest::addRow("%s, 1280x800, large", name) << int(m) << QSize(1280, 800) << int(Size::Large) << 12;
            QTest::addRow("%s, 1920x1080, small", name) << int(m) << QSize(1920, 1080) << int(Size::Small) << 8;
            QTest::addRow("%s, 1920x1080, large", name) << int(m) << QSize(1920, 1080) << int(Size::Large) << 16;
        }
        QTest::newRow("mouse and keyboard, large") << int(Method::MouseKeyboard) << QSize(1280, 800)
                                                   << int(Size::Large) << 0;
        // Pointing draws its own countdown on the button under the pointer, not on the focus.
        QTest::newRow("pointing, large") << int(Method::Dwell) << QSize(1280, 800)
                                         << int(Size::Large) << 0;
    }
    void frameWidth()
    {
        QFETCH(int, method);
        QFETCH(QSize, window);
        QFETCH(int, size);
        QFETCH(int, expected);

        Screen s;
        s.window.resize(window);
        QVERIFY(s.window.showActive());
        QCOMPARE(s.window.size(), window);
        s.scanning.setSettings(settingsFor(Method(method), Size(size)));
        s.keypad->focusButton(1);
        settle();

        if (expected == 0) {
            QVERIFY(s.window.findChildren<HighlightFrame *>().isEmpty());
            return;
        }
        HighlightFrame *frame = s.scanning.frameOf(&s.window);
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->frameWidth(), expected);
        PanelButton *turn = s.scanning.stopInTurn();
        QVERIFY(turn);
        QCOMPARE(frame->button(), turn);
        const QRect button(turn->mapTo(&s.window, QPoint(0, 0)), turn->size());
        QCOMPARE(frame->geometry(), button.adjusted(-expected, -expected, expected, expected));
        // A band round the button: its face and caption stay uncovered, the band is drawn.
        const QRegion band = frame->mask();
        QVERIFY(!band.contains(frame->mapFromParent(button.center())));
        QVERIFY(band.contains(QPoint(expected / 2, frame->height() / 2)));
        QVERIFY(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(frame->focusPolicy(), Qt::NoFocus);
    }

    // With two switches the frame follows SPACE, and stays on its button when what holds the
    // button moves or the window is resized.
    void frameFollowsTheFocusedButton()
    {
        Screen s;
        s.window.resize(1280, 800);
        QVERIFY(s.window.showActive());
        s.scanning.setSettings(settingsFor(Method::TwoSwitches));
        s.keypad->focusButton(2);
        HighlightFrame *frame = s.scanning.frameOf(&s.window);
        QVERIFY(frame);
        QCOMPARE(nameOf(frame->button()), QStringLiteral("Option1(2)"));

        s.window.key(Qt::Key_Space);   // along the ring into the next panel
        QCOMPARE(s.window.focusName(), QStringLiteral("Option3(0)"));
        QCOMPARE(nameOf(frame->button()), QStringLiteral("Option3(0)"));
        auto framed = [&] {
            const QRect b(frame->button()->mapTo(&s.window, QPoint(0, 0)), frame->button()->size());
            const int w = frame->frameWidth();
            return frame->geometry() == b.adjusted(-w, -w, w, w);
        };
        QVERIFY(framed());

        s.actionFrame->move(500, 500);   // the panel's frame moves, the button with it
        QVERIFY(framed());
        s.window.resize(1920, 1080);
        QTRY_COMPARE(frame->frameWidth(), 8);
        QVERIFY(framed());
        QVERIFY(!s.timer.active());   // two switches: nothing moves by itself
        QCOMPARE(s.window.log, QStringList());
    }

    // One switch: a window that becomes active is scanned from its first stop, with the
    // longer stay there; a modal window takes the scan and gives it back when it closes.
    void scanFollowsTheWindowInUse()
    {
        Screen s;
        s.scanning.setSettings(settingsFor(Method::OneSwitch));
        QVERIFY(s.window.showActive());
        settle();
        QCOMPARE(s.scanning.scannedWindow(), &s.window);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(0)"));
        s.timer.advance(999);   // the first stop stays one interval longer
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(0)"));
        s.timer.advance(1 + 500);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(2)"));
        QCOMPARE(nameOf(s.scanning.frameOf(&s.window)->button()), QStringLiteral("Option1(2)"));

        // A modal panel over it, its own panel of two buttons.
        PanelWindow modal;
        modal.setParent(&s.window, Qt::Dialog);
        modal.setWindowModality(Qt::ApplicationModal);
        ButtonPanel *answers = modal.addPanel("cmdMessaggio", {"Sì", "No"}, &modal);
        QVERIFY(modal.showActive());
        settle();
        QCOMPARE(s.scanning.scannedWindow(), &modal);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("cmdMessaggio(0)"));
        QVERIFY(!s.scanning.frameOf(&s.window)->isVisible());
        s.timer.advance(1000);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("cmdMessaggio(1)"));
        // The choice closes the panel: back to the screen, on the panel that holds its focus.
        QObject::connect(answers, &ButtonPanel::pressed, &modal, [&modal] { modal.close(); });
        s.scanning.press();
        QCOMPARE(modal.log, QStringList{"cmdMessaggio(1)"});
        s.window.activateWindow();   // as the window manager does
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        settle();
        QCOMPARE(s.scanning.scannedWindow(), &s.window);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(0)"));
        QCOMPARE(s.window.log, QStringList());
    }

    // After the given rounds without a press, and at least 10 s, the scan stops with no
    // highlight and no timer; the next press only wakes it, the one after chooses.
    void pausesAfterRoundsAndPressOnlyWakes_data()
    {
        QTest::addColumn<int>("rounds");
        QTest::newRow("one round") << 1;
        QTest::newRow("three rounds") << 3;
        QTest::newRow("five rounds") << 5;
    }
    void pausesAfterRoundsAndPressOnlyWakes()
    {
        QFETCH(int, rounds);
        Screen s;
        s.keypad->button(1)->setEnabled(false);   // four stops: 1, 3, Verifica, Esco
        QVERIFY(s.window.showActive());
        s.scanning.setSettings(settingsFor(Method::OneSwitch, Size::Small, 500, rounds));
        settle();
        // The rounds, but never less than 10 s: five rounds of four stops at 0.5 s.
        const int steps = 4 * std::max(rounds, 5);
        QStringList seen;
        for (int step = 0; step < steps; ++step) {
            seen << nameOf(s.scanning.stopInTurn());
            s.timer.advance(step == 0 ? 1000 : 500);
        }
        QCOMPARE(seen.mid(0, 4), (QStringList{"Option1(0)", "Option1(2)", "Option3(0)", "Option3(1)"}));
        QCOMPARE(seen.count("Option1(0)"), std::max(rounds, 5));
        QVERIFY(s.scanning.scanner().paused());
        QVERIFY(!s.timer.active());
        QCOMPARE(s.scanning.stopInTurn(), nullptr);
        QVERIFY(!s.scanning.frameOf(&s.window)->isVisible());
        s.timer.advance(60000);
        QVERIFY(s.scanning.scanner().paused());

        s.scanning.press();   // wakes only
        QCOMPARE(s.window.log, QStringList());
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(0)"));
        QVERIFY(s.scanning.frameOf(&s.window)->isVisible());
        s.scanning.press();   // chooses
        QCOMPARE(s.window.log, QStringList{"Option1(0)"});
    }

    // A change of the settings shows at once: scanning stops and SPACE works as before, starts
    // again, takes a new interval, a new frame size.
    void settingsTakeEffectAtOnce()
    {
        Screen s;
        s.window.resize(1280, 800);
        QVERIFY(s.window.showActive());
        s.scanning.setSettings(settingsFor(Method::OneSwitch));
        settle();
        s.timer.advance(1000);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(1)"));

        s.scanning.setSettings(settingsFor(Method::MouseKeyboard));
        QVERIFY(!s.timer.active());
        QVERIFY(!s.scanning.frameOf(&s.window)->isVisible());
        s.scanning.press();   // no switch in this method
        QCOMPARE(s.window.log, QStringList());
        s.window.key(Qt::Key_Space);
        QCOMPARE(s.window.focusName(), QStringLiteral("Option1(2)"));
        QVERIFY(!s.scanning.frameOf(&s.window)->isVisible());
        s.window.key(Qt::Key_Return);
        QCOMPARE(s.window.log, QStringList{"Option1(2)"});

        // Back to one switch with a slower scan: from the button the keys left the focus on,
        // at the new pace.
        s.scanning.setSettings(settingsFor(Method::OneSwitch, Size::Large, 2000));
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(2)"));
        QCOMPARE(s.scanning.frameOf(&s.window)->frameWidth(), 12);
        s.timer.advance(3999);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(2)"));
        s.timer.advance(1);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(0)"));
        s.timer.advance(1999);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(0)"));
        s.timer.advance(1);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(1)"));
    }

    // After a choice the scan begins on the button the choice gave the focus to, not on the
    // first of its panel, the ring's first stop or the stop after the one chosen; when the
    // focus stays on the button chosen, on the first of that panel.
    void choiceThatMovesTheFocusRestartsThere()
    {
        Screen s;
        QVERIFY(s.window.showActive());
        // "Verifica" hands the focus to the keypad's last key, "3" to "Esco", as a screen puts
        // a panel in use; both panels stay usable.
        QObject::connect(s.actions, &ButtonPanel::pressed, &s.window, [&s](int index) {
            if (index == 0)
                s.keypad->focusButton(2);
        });
        QObject::connect(s.keypad, &ButtonPanel::pressed, &s.window, [&s](int index) {
            if (index == 2)
                s.actions->focusButton(1);
        });
        s.keypad->button(1)->hide();
        s.scanning.setSettings(settingsFor(Method::OneSwitch));
        settle();
        s.timer.advance(1000);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(2)"));
        s.scanning.press();
        settle();
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(1)"));
        s.timer.advance(999);   // with the first stop's longer stay
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(1)"));
        s.scanning.press();   // "Esco" leaves the focus on itself
        settle();
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(0)"));
        s.scanning.press();   // "Verifica"
        settle();
        QCOMPARE(s.window.log, (QStringList{"Option1(2)", "Option3(1)", "Option3(0)"}));
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(2)"));
    }

    // The program moving the focus by itself (a panel coming into use on a timer) starts the
    // scan on the button it focused.
    void focusMovedByTheProgramRestartsThere()
    {
        Screen s;
        QVERIFY(s.window.showActive());
        s.scanning.setSettings(settingsFor(Method::OneSwitch));
        settle();
        s.timer.advance(1500);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(2)"));
        s.actions->focusButton(1);
        settle();
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(1)"));
        s.timer.advance(999);
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option3(1)"));
    }

    // A letter board shown in the window borrows the scanner; once it is hidden the scan goes
    // back to the window's panels.
    void letterBoardBorrowsTheScanner()
    {
        Screen s;
        auto *board = new LetterBoard(&s.window);
        board->setGeometry(0, 400, 800, 200);
        board->hide();
        s.window.resize(1280, 800);
        QVERIFY(s.window.showActive());
        s.scanning.setSettings(settingsFor(Method::OneSwitch, Size::Large));
        settle();
        QCOMPARE(nameOf(s.scanning.stopInTurn()), QStringLiteral("Option1(0)"));
        const QStringList stops = [&] {
            QStringList names;
            for (PanelButton *b : WindowScanning::stopsOf(&s.window))
                names << b->objectName();
            return names;
        }();
        QCOMPARE(stops, (QStringList{"Option1(0)", "Option1(1)", "Option1(2)", "Option3(0)",
                                     "Option3(1)"}));

        board->show();
        settle();
        QCOMPARE(s.scanning.letterBoard(), board);
        QCOMPARE(s.scanning.stopInTurn(), nullptr);   // the board frames its own keys
        QCOMPARE(board->rowInTurn(), 0);
        s.scanning.press();               // row 0
        QVERIFY(board->inRow());
        s.timer.advance(1000);            // its second key
        const QString key = board->keyInTurn();
        // The key in turn framed as thick as the settings say: 12 px, large, at 1280 x 800.
        auto *cornice = board->findChild<QWidget *>("Cornice");
        QVERIFY(cornice && cornice->isVisible());
        PanelButton *keyButton = nullptr;
        for (PanelButton *b : board->findChildren<PanelButton *>())
            keyButton = b->caption() == key ? b : keyButton;
        QVERIFY(keyButton);
        QCOMPARE(cornice->width() - keyButton->width(), 2 * 12);
        s.scanning.press();
        QCOMPARE(board->name(), key);
        QCOMPARE(s.window.log, QStringList());

        board->hide();
        settle();
        QCOMPARE(s.scanning.letterBoard(), nullptr);
        QVERIFY(s.scanning.stopInTurn());
        QCOMPARE(s.scanning.stopInTurn()->window(), &s.window);
        s.scanning.press();
        QCOMPARE(s.window.log.size(), 1);

        // A board deleted while shown gives the scanner back as well.
        board->show();
        settle();
        QCOMPARE(s.scanning.letterBoard(), board);
        delete board;
        settle();
        QVERIFY(s.scanning.stopInTurn());
        QCOMPARE(s.scanning.stopInTurn()->window(), &s.window);
        QVERIFY(s.timer.active());
    }

    // The letter board marks its stops as the window's frame marks a button, as thick: its row
    // in turn with a band of the frame's outer colour round a face of the frame's core colour
    // (the keys standing inside the band), its key in turn with a band of the frame's outer
    // colour. Read from the pixels on screen, so a board that drew its own look would fail.
    void letterBoardMarksLikeTheWindowFrame_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("size");
        QTest::newRow("1280x800, small") << QSize(1280, 800) << int(Size::Small);
        QTest::newRow("1280x800, large") << QSize(1280, 800) << int(Size::Large);
        QTest::newRow("1920x1080, large") << QSize(1920, 1080) << int(Size::Large);
    }
    void letterBoardMarksLikeTheWindowFrame()
    {
        QFETCH(QSize, window);
        QFETCH(int, size);
        Screen s;
        auto *board = new LetterBoard(&s.window);
        board->setGeometry(0, 400, 900, 360);   // below the window's panels
        s.window.resize(window);
        QVERIFY(s.window.showActive());
        s.scanning.setSettings(settingsFor(Method::TwoSwitches, Size(size)));
        s.keypad->focusButton(1);
        settle();
        const auto inWindow = [&s](const QWidget *w) {
            return QRect(w->mapTo(&s.window, QPoint(0, 0)), w->size());
        };

        // The window's frame round "2": its band, from the outer edge in, across the middle of
        // its left side.
        HighlightFrame *frame = s.scanning.frameOf(&s.window);
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(nameOf(frame->button()), QStringLiteral("Option1(1)"));
        const int w = frame->frameWidth();
        QCOMPARE(w, highlightWidth(window, Size(size)));
        QImage shown = s.window.grab().toImage();
        const QRect around = inWindow(frame);
        const QRgb outer = shown.pixel(around.left(), around.center().y());
        const QRgb core = shown.pixel(around.left() + w / 2, around.center().y());
        const QRgb face = shown.pixel(around.left() + w, around.center().y());   // the button
        QVERIFY(outer != core && core != face && outer != face);

        // The board's row in turn, once the switch is in the board.
        keyOf(*board, QStringLiteral("B"))->setFocus();
        settle();
        QVERIFY(!board->inRow());
        QCOMPARE(board->rowInTurn(), 0);
        auto *row = board->findChild<QFrame *>(QStringLiteral("RigaLettere(0)"));
        QVERIFY(row);
        shown = s.window.grab().toImage();
        const QRect r = inWindow(row);
        for (int i = 0; i < w; ++i) {
            QCOMPARE(shown.pixel(r.left() + i, r.center().y()), outer);
            QCOMPARE(shown.pixel(r.center().x(), r.top() + i), outer);
            QCOMPARE(shown.pixel(r.right() - i, r.center().y()), outer);
        }
        QCOMPARE(shown.pixel(r.left() + w, r.center().y()), core);
        QCOMPARE(shown.pixel(r.center().x(), r.top() + w), core);
        for (PanelButton *b : row->findChildren<PanelButton *>())
            QVERIFY2(r.adjusted(w, w, -w, -w).contains(inWindow(b)), qPrintable(b->caption()));
        // The other rows are not marked.
        auto *next = board->findChild<QFrame *>(QStringLiteral("RigaLettere(1)"));
        QVERIFY(next);
        QVERIFY(shown.pixel(inWindow(next).left(), inWindow(next).center().y()) != outer);

        // The key in turn, once the row is chosen.
        board->choose();
        settle();
        auto *cornice = board->findChild<QWidget *>(QStringLiteral("Cornice"));
        QVERIFY(cornice && cornice->isVisible());
        shown = s.window.grab().toImage();
        const QRect k = inWindow(cornice);
        for (int i = 0; i < w; ++i)
            QCOMPARE(shown.pixel(k.left() + i, k.center().y()), outer);
        QVERIFY(shown.pixel(k.left() + w, k.center().y()) != outer);   // the key's own edge
        // The row let go (its right end, far from the key's frame).
        QVERIFY(shown.pixel(inWindow(row).right(), inWindow(row).center().y()) != outer);
    }
};

QTEST_MAIN(TestWindowScanning)
#include "tst_window_scanning.moc"
