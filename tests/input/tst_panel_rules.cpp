// The key and scanning rules of the button panels, without any window.
#include "input/colors.h"
#include "input/panel_rules.h"

#include <QTest>

// Registers the three rule types with the meta-type system so that QTest data columns can hold
// them and QFETCH can read them back in the test functions below.
Q_DECLARE_METATYPE(PanelKeyRole)
Q_DECLARE_METATYPE(PanelKeyMode)
Q_DECLARE_METATYPE(PanelKeyDecision)

namespace {

// Builds the panel state list that decidePanelKey reads: one entry per caption, in caption order,
// marked unavailable when its index is listed. For example, the keypad with {12} gives fourteen
// states where only "Avanti" at index 12 is unavailable.
QList<PanelButtonState> states(const QStringList &captions, const QList<int> &unavailable = {})
{
    QList<PanelButtonState> result;
    for (int i = 0; i < captions.size(); ++i)
        result.append({captions.at(i), !unavailable.contains(i)});
    return result;
}

// Indices matter here: the expected decisions name buttons by position, so press(5) is the "5"
// key, 10 is "Cancella", 11 "Verifica", 12 "Avanti" and 13 "Esco".
const QStringList keypad = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                            "Cancella", "Verifica", "Avanti", "Esco"};
// Focus order equal to index order, so on the keypad the focus steps through the buttons as they
// are listed.
const QList<int> keypadOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Two captions start with "S", and the shared-key rows rely on that. "E S C I" and "ATTESTATO"
// each have a first letter no other caption here starts with.
const QStringList report = {"E S C I", "SCRIVI IL NOME", "STAMPA", "ATTESTATO"};
// All four level captions start with "d", so typing "d" can never pick out a single level button.
const QStringList levels = {"da 1   a 30", "da 30  a  60", "da 60  a 99", "da 1 a 99"};

// Shorthands for expected decisions: the ones built here carry a button index, and the three
// constants below carry -1 because they name no button.
PanelKeyDecision press(int i) { return {PanelKeyDecision::Press, i}; }
PanelKeyDecision focusOn(int i) { return {PanelKeyDecision::Focus, i}; }
PanelKeyDecision pressFocused(int i) { return {PanelKeyDecision::PressFocused, i}; }
const PanelKeyDecision pass{PanelKeyDecision::Pass, -1};
const PanelKeyDecision discard{PanelKeyDecision::Discard, -1};
const PanelKeyDecision scanNext{PanelKeyDecision::ScanNext, -1};

}  // namespace

namespace QTest {
// Lets QCOMPARE print a decision as its action name and button index, e.g. "Focus 2". The action
// value indexes the names array, so the array must list the names in the same order as the action
// enum. The text is copied with qstrdup because QTest deletes the returned buffer.
template <>
char *toString(const PanelKeyDecision &d)
{
    static const char *names[] = {"Pass", "Discard", "PressFocused", "Press", "Focus", "ScanNext"};
    return qstrdup(QByteArray(names[d.action]).append(' ').append(QByteArray::number(d.button)));
}
}  // namespace QTest

class TestPanelRules : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a key code, its modifiers and the text the key types, with the role
    // panelKeyRole should give. Space scans, Return and keypad Enter confirm, and anything that
    // types a printable character with no modifier, Shift or Keypad is a character key.
    void keyRoles_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<PanelKeyRole>("role");
        const int none = Qt::NoModifier;
        QTest::newRow("space") << int(Qt::Key_Space) << none << " " << PanelKeyRole::Scan;
        QTest::newRow("return") << int(Qt::Key_Return) << none << "\r" << PanelKeyRole::Confirm;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r"
                                      << PanelKeyRole::Confirm;
        QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << PanelKeyRole::Character;
        QTest::newRow("keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5"
                                      << PanelKeyRole::Character;
        QTest::newRow("letter") << int(Qt::Key_C) << none << "c" << PanelKeyRole::Character;
        QTest::newRow("shifted letter") << int(Qt::Key_C) << int(Qt::ShiftModifier) << "C"
                                        << PanelKeyRole::Character;
        QTest::newRow("less than") << int(Qt::Key_Less) << int(Qt::ShiftModifier) << "<"
                                   << PanelKeyRole::Character;
        // Keys that type a control character or no text at all get the Other role, so the window
        // handles them.
        QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t" << PanelKeyRole::Other;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << PanelKeyRole::Other;
        QTest::newRow("arrow") << int(Qt::Key_Right) << none << "" << PanelKeyRole::Other;
        // Control or Alt turns any key into Other, even a plain letter or space; Shift and Keypad
        // do not.
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03"
                                << PanelKeyRole::Other;
        QTest::newRow("alt+a") << int(Qt::Key_A) << int(Qt::AltModifier) << "a"
                               << PanelKeyRole::Other;
        QTest::newRow("ctrl+space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << " "
                                    << PanelKeyRole::Other;
    }
    // Modifiers travel as a plain int in the data column and are turned back into flags here.
    void keyRoles()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(PanelKeyRole, role);
        QCOMPARE(panelKeyRole(key, Qt::KeyboardModifiers(modifiers), text), role);
    }

    // A typed character matches a caption by the caption's first non-blank character, ignoring
    // case. Digits and signs match only themselves, and a blank or empty caption matches nothing.
    void accessKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("matches");
        QTest::newRow("digit") << "5" << "5" << true;
        QTest::newRow("other digit") << "5" << "6" << false;
        // Only the first character counts: "5" does not match "15", even though "15" contains a 5.
        QTest::newRow("only the first character") << "5" << "15" << false;
        QTest::newRow("lower case letter") << "c" << "Cancella" << true;
        QTest::newRow("upper case letter") << "C" << "Cancella" << true;
        QTest::newRow("upper case caption") << "e" << "E S C I" << true;
        QTest::newRow("accented caption") << "s" << "Sì" << true;
        QTest::newRow("numbered objective") << "1" << "1. Calcolo del risultato" << true;
        QTest::newRow("sign equal") << "=" << "=" << true;
        QTest::newRow("sign less") << "<" << "<" << true;
        QTest::newRow("sign greater") << ">" << ">" << true;
        QTest::newRow("signs differ") << "<" << ">" << false;
        // Letters and digits are never treated as one another, even on a keypad of digits.
        QTest::newRow("letter is not its digit") << "v" << "5" << false;
        QTest::newRow("leading blanks skipped") << "a" << "  Avanti" << true;
        QTest::newRow("blank caption") << "a" << "   " << false;
        QTest::newRow("empty caption") << "a" << "" << false;
    }
    // Only the first character of the typed text is passed; every row above has at least one.
    void accessKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(bool, matches);
        QCOMPARE(accessKeyMatches(typed.at(0), caption), matches);
    }

    // Each row describes one key event and one panel: the key's role and text, whether it is an
    // auto-repeat, the panel's mode, its captions with the unavailable indices, its focus order,
    // the focused index, and the decision expected.
    void decisions_data()
    {
        QTest::addColumn<PanelKeyRole>("role");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<PanelKeyMode>("mode");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("unavailable");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("focused");
        QTest::addColumn<PanelKeyDecision>("expected");

        const auto C = PanelKeyRole::Character;
        const auto all = PanelKeyMode::AllKeys;
        const auto confirmOnly = PanelKeyMode::ConfirmOnly;
        const QList<int> none;

        // The number keypad in use, "Avanti" disabled until the answer is judged.
        QTest::newRow("5 types 5") << C << "5" << false << all << keypad << QList<int>{12}
                                   << keypadOrder << 0 << press(5);
        // A letter presses the one available button whose caption starts with it, whichever button
        // has the focus: "c" and "C" both press "Cancella" at index 10, with the focus on 0 or on
        // 3.
        QTest::newRow("c presses Cancella") << C << "c" << false << all << keypad
                                            << QList<int>{12} << keypadOrder << 0 << press(10);
        QTest::newRow("C presses Cancella") << C << "C" << false << all << keypad
                                            << QList<int>{12} << keypadOrder << 3 << press(10);
        // "a" would match "Avanti", but index 12 is unavailable, so the key passes on instead of
        // pressing anything.
        QTest::newRow("disabled button ignores its key")
            << C << "a" << false << all << keypad << QList<int>{12} << keypadOrder << 0 << pass;
        QTest::newRow("no button for the key") << C << "x" << false << all << keypad << none
                                               << keypadOrder << 0 << pass;
        // An auto-repeated character is discarded, so holding a digit types it once; a held space
        // still gives ScanNext.
        QTest::newRow("held digit types once") << C << "5" << true << all << keypad << none
                                               << keypadOrder << 5 << discard;
        QTest::newRow("space scans") << PanelKeyRole::Scan << "" << false << all << keypad << none
                                     << keypadOrder << 0 << scanNext;
        QTest::newRow("held space keeps scanning") << PanelKeyRole::Scan << "" << true << all
                                                   << keypad << none << keypadOrder << 0
                                                   << scanNext;
        // Confirm presses the focused button, here "Verifica" at 11. Held, or on an unavailable
        // button, it is discarded rather than passed.
        QTest::newRow("enter presses the focused button")
            << PanelKeyRole::Confirm << "" << false << all << keypad << none << keypadOrder << 11
            << pressFocused(11);
        QTest::newRow("held enter presses once") << PanelKeyRole::Confirm << "" << true << all
                                                 << keypad << none << keypadOrder << 11
                                                 << discard;
        QTest::newRow("enter on an unavailable button")
            << PanelKeyRole::Confirm << "" << false << all << keypad << QList<int>{11}
            << keypadOrder << 11 << discard;
        // In AllKeys mode, keys with the Other role pass to the window.
        QTest::newRow("tab is left to the window") << PanelKeyRole::Other << "" << false << all
                                                   << keypad << none << keypadOrder << 0 << pass;

        // The single-button confirmation "OK".
        const QStringList ok = {"OK"};
        // In ConfirmOnly mode only Confirm acts. Scan, character and other keys, including tab and
        // the button's own initial, are all discarded rather than passed.
        QTest::newRow("OK: enter confirms") << PanelKeyRole::Confirm << "" << false
                                            << confirmOnly << ok << none << QList<int>{0} << 0
                                            << pressFocused(0);
        QTest::newRow("OK: space does nothing") << PanelKeyRole::Scan << "" << false
                                                << confirmOnly << ok << none << QList<int>{0}
                                                << 0 << discard;
        QTest::newRow("OK: its own letter does nothing") << C << "o" << false << confirmOnly
                                                         << ok << none << QList<int>{0} << 0
                                                         << discard;
        QTest::newRow("OK: tab does nothing") << PanelKeyRole::Other << "" << false
                                              << confirmOnly << ok << none << QList<int>{0}
                                              << 0 << discard;

        // "SCRIVI IL NOME" and "STAMPA" share their key: it moves the focus, ENTER confirms.
        const QList<int> reportOrder = {0, 1, 2, 3};
        // When two available captions share the typed letter, the key moves the focus instead of
        // pressing. From focus 0 it goes to 1, from 1 to 2, and from 2 round to 1, passing over 0
        // and 3, which start with other letters.
        QTest::newRow("shared key: to the first") << C << "s" << false << all << report << none
                                                  << reportOrder << 0 << focusOn(1);
        QTest::newRow("shared key: to the next") << C << "S" << false << all << report << none
                                                 << reportOrder << 1 << focusOn(2);
        QTest::newRow("shared key: round again") << C << "s" << false << all << report << none
                                                 << reportOrder << 2 << focusOn(1);
        // With "STAMPA" at 2 unavailable, only "SCRIVI IL NOME" still starts with "s", so it is
        // pressed directly.
        QTest::newRow("shared key, other one disabled")
            << C << "s" << false << all << report << QList<int>{2} << reportOrder << 0 << press(1);
        // "a" matches only "ATTESTATO" at 3, which is pressed directly although the focus is on 1.
        QTest::newRow("unshared key on the same panel") << C << "a" << false << all << report
                                                        << none << reportOrder << 1 << press(3);
        // The worksheet levels all start with "d": the focus goes round them in focus order.
        const QList<int> levelOrder = {3, 2, 1, 0};
        // The step follows the order list, not the indices: with order {3, 2, 1, 0}, "d" from 3
        // goes to 2, and from 0 it wraps back to 3.
        QTest::newRow("shared key follows the focus order")
            << C << "d" << false << all << levels << none << levelOrder << 3 << focusOn(2);
        QTest::newRow("shared key wraps in focus order")
            << C << "d" << false << all << levels << none << levelOrder << 0 << focusOn(3);
    }
    void decisions()
    {
        QFETCH(PanelKeyRole, role);
        QFETCH(QString, typed);
        QFETCH(bool, autoRepeat);
        QFETCH(PanelKeyMode, mode);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, unavailable);
        QFETCH(QList<int>, order);
        QFETCH(int, focused);
        QFETCH(PanelKeyDecision, expected);
        // Rows with no typed text pass a null character.
        const QChar ch = typed.isEmpty() ? QChar() : typed.at(0);
        QCOMPARE(decidePanelKey(role, ch, autoRepeat, mode, states(captions, unavailable), order,
                                focused),
                 expected);
    }

    // nextScanStop returns the first available index after the current one, wrapping past the end,
    // or -1 when none is available.
    void scanStops_data()
    {
        QTest::addColumn<QList<bool>>("available");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::newRow("next") << QList<bool>{true, true, true} << 0 << 1;
        QTest::newRow("back to the first after the last") << QList<bool>{true, true, true} << 2 << 0;
        QTest::newRow("skips a disabled button") << QList<bool>{true, false, true} << 0 << 2;
        // With only index 0 available, the walk from 0 wraps round to 0 itself.
        QTest::newRow("skips to the first, wrapping") << QList<bool>{true, false, false} << 0 << 0;
        QTest::newRow("wraps past disabled ones") << QList<bool>{false, true, true, false} << 2 << 1;
        // A current of -1, the focus being elsewhere, starts the search from the beginning and
        // finds index 2.
        QTest::newRow("focus elsewhere: first available") << QList<bool>{false, false, true} << -1
                                                          << 2;
        // An unavailable current index still steps on to the next available one, 2.
        QTest::newRow("current not available itself") << QList<bool>{true, false, true} << 1 << 2;
        QTest::newRow("none available") << QList<bool>{false, false} << 0 << -1;
        QTest::newRow("no stops") << QList<bool>{} << -1 << -1;
        // An out-of-range current, 7 with two stops, gives the first available index, 0.
        QTest::newRow("current out of range") << QList<bool>{true, true} << 7 << 0;
    }
    void scanStops()
    {
        QFETCH(QList<bool>, available);
        QFETCH(int, current);
        QFETCH(int, next);
        QCOMPARE(nextScanStop(available, current), next);
    }

    // completeFocusOrder keeps the given indices that are in range and not yet seen, in their
    // order, then appends the missing indices in ascending order. For example {2, 2, -1, 9, 0}
    // with count 3 keeps 2 and 0, drops the repeated 2, the -1 and the 9, then appends 1.
    void focusOrders_data()
    {
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("complete");
        QTest::newRow("sign keypad as given") << QList<int>{0, 5, 4, 3, 2, 1} << 6
                                              << QList<int>{0, 5, 4, 3, 2, 1};
        QTest::newRow("missing ones follow") << QList<int>{1, 0} << 4 << QList<int>{1, 0, 2, 3};
        QTest::newRow("repeats and strays dropped") << QList<int>{2, 2, -1, 9, 0} << 3
                                                    << QList<int>{2, 0, 1};
        QTest::newRow("empty gives index order") << QList<int>{} << 3 << QList<int>{0, 1, 2};
    }
    void focusOrders()
    {
        QFETCH(QList<int>, given);
        QFETCH(int, count);
        QFETCH(QList<int>, complete);
        QCOMPARE(completeFocusOrder(given, count), complete);
    }

    // Values are read with red in the low byte, green in the next and blue in the third:
    // 0x0080C0FF gives red 0xFF = 255, green 0xC0 = 192 and blue 0x80 = 128, hence QColor(255,
    // 192, 128).
    void bgrColours_data()
    {
        QTest::addColumn<quint32>("bgr");
        QTest::addColumn<QColor>("color");
        QTest::newRow("focus colour") << quint32(0x0080C0FF) << QColor(255, 192, 128);
        QTest::newRow("rest colour") << quint32(0x00C0E0FF) << QColor(255, 224, 192);
        QTest::newRow("OK button face") << quint32(0x00C0C0FF) << QColor(255, 192, 192);
        QTest::newRow("red") << quint32(0x000000FF) << QColor(255, 0, 0);
        QTest::newRow("blue") << quint32(0x00FF0000) << QColor(0, 0, 255);
        QTest::newRow("dark red") << quint32(0x000000C0) << QColor(192, 0, 0);
        QTest::newRow("light yellow") << quint32(0x00C0FFFF) << QColor(255, 255, 192);
    }
    void bgrColours()
    {
        QFETCH(quint32, bgr);
        QFETCH(QColor, color);
        QCOMPARE(colorFromBgr(bgr), color);
    }

    // Refusal shows as an invalid QColor, not as some colour built from the low bytes.
    void systemColoursAreRefused()
    {
        // &H8000000F is the system's button face, not a blue of 0x0F.
        QVERIFY(!colorFromBgr(0x8000000F).isValid());
    }
};

// No application object is created, since the rules tested here are plain functions with no
// widgets.
QTEST_APPLESS_MAIN(TestPanelRules)
#include "tst_panel_rules.moc"
