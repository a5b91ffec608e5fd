// The frames drawn round the stop in turn are pictures only: an accessibility tool that asks what
// lies under a point finds the button in turn, not a nameless frame over it, and the frames are
// nobody's accessible child.
#include "input/button_panel.h"
#include "input/letter_board.h"
#include "input/window_scanning.h"

#include "support_fake_scan_timer.h"
#include "support_panel_window.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using Method = AccessSettings::InputMethod;

namespace {

// What a hit test at `global` (screen coordinates) finds, going down from the window as deep
// as the accessibility tree goes: Qt's own (childAt), and a tool's that takes at each level the
// last child there, the one drawn on top.
QObject *hitAt(QWidget *window, QPoint global, bool onTop)
{
    QAccessibleInterface *at = QAccessible::queryAccessibleInterface(window);
    while (at) {
        QAccessibleInterface *next = nullptr;
        if (onTop) {
            for (int i = 0; i < at->childCount(); ++i) {
                QAccessibleInterface *child = at->child(i);
                if (child && !child->state().invisible && child->rect().contains(global))
                    next = child;
            }
        } else {
            next = at->childAt(global.x(), global.y());
        }
        if (!next)
            break;
        at = next;
    }
    return at ? at->object() : nullptr;
}

// Whether some accessible interface of the tree under `window` stands for `widget`.
bool inTree(QAccessibleInterface *at, const QWidget *widget)
{
    if (!at)
        return false;
    if (at->object() == widget)
        return true;
    for (int i = 0; i < at->childCount(); ++i) {
        if (inTree(at->child(i), widget))
            return true;
    }
    return false;
}

} // namespace

class TestHighlightAccessibility : public QObject {
    Q_OBJECT

private slots:
    // The window's frame with either switch method, round a keypad button and round the other
    // panel's buttons; the letter board's own key frame over a key of the open row.
    void hitTestFindsTheButtonInTurn_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("target");   // a button name, or a key caption of the board
        QTest::addColumn<bool>("onBoard");
        QTest::newRow("two switches, keypad") << int(Method::TwoSwitches) << "Option1(1)" << false;
        QTest::newRow("two switches, other panel") << int(Method::TwoSwitches) << "Option3(0)" << false;
        QTest::newRow("one switch, keypad") << int(Method::OneSwitch) << "Option1(2)" << false;
        QTest::newRow("letter board key, two switches") << int(Method::TwoSwitches) << "B" << true;
        QTest::newRow("letter board key, one switch") << int(Method::OneSwitch) << "C" << true;
    }
    void hitTestFindsTheButtonInTurn()
    {
        QFETCH(int, method);
        QFETCH(QString, target);
        QFETCH(bool, onBoard);

        FakeScanTimer timer;
        WindowScanning scanning(&timer);
        PanelWindow window;
        window.resize(1280, 800);
        QFrame *keypadFrame = window.addFrame("fraTastierino", QRect(100, 100, 300, 80));
        QFrame *actionFrame = window.addFrame("fraAzioni", QRect(100, 300, 300, 80));
        ButtonPanel *keypad = window.addPanel("Option1", {"1", "2", "3"}, keypadFrame);
        window.addPanel("Option3", {"Verifica", "Esco"}, actionFrame);
        LetterBoard *board = nullptr;
        if (onBoard) {
            board = new LetterBoard(&window);
            board->setGeometry(100, 420, 900, 360);
        }
        QVERIFY(window.showActive());
        AccessSettings settings;
        settings.inputMethod = Method(method);
        settings.highlightSize = AccessSettings::HighlightSize::Large;
        scanning.setSettings(settings);
        if (!board)
            keypad->focusButton(0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        PanelButton *button = nullptr;
        if (board) {
            // Into the first row, then along it to the key.
            if (Method(method) == Method::OneSwitch) {
                scanning.press();
                while (board->keyInTurn() != target)
                    timer.advance(settings.scanIntervalMs + settings.firstStopExtraMs);
            } else {
                board->choose();
                while (board->keyInTurn() != target)
                    board->moveOn();
            }
            for (PanelButton *b : board->findChildren<PanelButton *>())
                button = b->caption() == target ? b : button;
        } else {
            button = window.button(target);
            if (Method(method) == Method::OneSwitch) {
                while (scanning.stopInTurn() != button)
                    timer.advance(settings.scanIntervalMs + settings.firstStopExtraMs);
            } else {
                button->setFocus(Qt::OtherFocusReason);
            }
        }
        QVERIFY(button);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        // The frames are shown over the button: the test looks where they are.
        const QPoint centre = button->mapToGlobal(button->rect().center());
        QList<QWidget *> frames;
        for (QWidget *w : window.findChildren<QWidget *>()) {
            if (w != button && w->isVisible() && !w->isAncestorOf(button)
                && w->rect().contains(w->mapFromGlobal(centre)))
                frames << w;
        }
        QVERIFY2(!frames.isEmpty(), "no frame drawn over the button in turn");

        QCOMPARE(hitAt(&window, centre, false), button);
        QCOMPARE(hitAt(&window, centre, true), button);
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(inTree(root, button));
        for (QWidget *frame : frames)
            QVERIFY2(!inTree(root, frame), qPrintable(frame->objectName()));
    }
};

QTEST_MAIN(TestHighlightAccessibility)
#include "tst_highlight_accessibility.moc"
