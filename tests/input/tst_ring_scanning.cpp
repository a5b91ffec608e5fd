// One switch over a screen's scan ring: the highlight walks the buttons SPACE would, by itself.
#include "input/auto_scanner.h"
#include "input/button_panel.h"
#include "input/ring_scanning.h"
#include "input/scan_ring.h"

#include "support_fake_scan_timer.h"
#include "support_panel_window.h"

#include <QTest>

namespace {
// A keypad of three keys and an action panel in its own frame; "2" is disabled and "Esco"
// hidden (covered), so neither is a stop.
struct Screen {
    PanelWindow window;
    QFrame *keypadFrame = window.addFrame("fraTastierino", QRect(10, 10, 300, 80));
    QFrame *actionFrame = window.addFrame("fraAzioni", QRect(10, 100, 300, 80));
    ButtonPanel *keypad = window.addPanel("Option1", {"1", "2", "3"}, keypadFrame);
    ButtonPanel *actions = window.addPanel("Option3", {"Verifica", "Esco"}, actionFrame);
    ScanRing ring{{keypad, actions}};
    FakeScanTimer timer;
    AutoScanner scanner{timer, {500, 500, 2}};

    Screen()
    {
        keypad->button(1)->setEnabled(false);
        actions->button(1)->hide();
        scanRingWith(scanner, ring);
    }
};
} // namespace

class TestRingScanning : public QObject {
    Q_OBJECT

private slots:
    void highlightWalksTheAvailableButtons()
    {
        Screen s;
        QVERIFY(s.window.showActive());
        s.scanner.start();
        QStringList seen{s.window.focusName()};
        for (int i = 0; i < 5; ++i) {
            s.timer.advance(i == 0 ? 1000 : 500);
            seen << s.window.focusName();
        }
        QCOMPARE(seen, (QStringList{"Option1(0)", "Option1(2)", "Option3(0)", "Option1(0)",
                                    "Option1(2)", "Option3(0)"}));
        QVERIFY(s.window.log.isEmpty());
    }

    // The press acts on the button in turn; what it does (here: the keypad goes off, as after
    // an answer) decides where the scan begins again.
    void choicePressesAndScanBeginsOnWhatIsLeft()
    {
        Screen s;
        QVERIFY(s.window.showActive());
        QObject::connect(s.keypad, &ButtonPanel::pressed, &s.window,
                         [&s] { s.keypadFrame->setEnabled(false); });
        s.scanner.start();
        s.timer.advance(1000);
        QCOMPARE(s.window.focusName(), QStringLiteral("Option1(2)"));
        QVERIFY(s.scanner.press());
        QCOMPARE(s.window.log, QStringList{"Option1(2)"});
        QCOMPARE(s.window.focusName(), QStringLiteral("Option3(0)"));
        s.timer.advance(1000);
        QCOMPARE(s.window.focusName(), QStringLiteral("Option3(0)"));
        QVERIFY(s.scanner.press());
        QCOMPARE(s.window.log, (QStringList{"Option1(2)", "Option3(0)"}));
    }
};

QTEST_MAIN(TestRingScanning)
#include "tst_ring_scanning.moc"
