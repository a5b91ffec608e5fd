#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <Qt>

// The keyboard and scanning rules shared by every button panel. They are plain functions over
// captions and flags, so the widgets stay thin and the rules can be checked without a window.

// What a key means to a panel.
enum class PanelKeyRole {
    Character,  // a printable character: selects the button whose caption starts with it
    Scan,       // SPACE: moves the focus on (manual scanning)
    Confirm,    // ENTER, main or keypad: presses the focused button
    Other,      // everything else: Tab, arrows, Escape, function keys, Ctrl or Alt shortcuts
};

// How a panel listens to the keyboard.
enum class PanelKeyMode {
    AllKeys,      // characters, SPACE and ENTER
    ConfirmOnly,  // the single-button confirmation: ENTER presses, every other key is discarded
};

PanelKeyRole panelKeyRole(int key, Qt::KeyboardModifiers modifiers, const QString &text);

// The character that selects a button: the first character of its caption. Leading blanks are
// skipped, so SPACE can never select a button. Null for a blank caption.
QChar accessKeyOf(const QString &caption);

// Whether a typed character selects the button with this caption: letters without regard to
// case, digits and signs exactly.
bool accessKeyMatches(QChar typed, const QString &caption);

// A button as the rules see it. Available means it can take the focus and be pressed: enabled,
// inside an enabled frame, and not hidden.
struct PanelButtonState {
    QString caption;
    bool available = true;
};

struct PanelKeyDecision {
    enum Action {
        Pass,          // not a panel key: the window may use it (Tab, arrows, Escape)
        Discard,       // a panel key that does nothing here
        PressFocused,  // press the button that holds the focus
        Press,         // press `button`
        Focus,         // move the focus to `button`, pressing nothing
        ScanNext,      // move the focus to the next stop of the scan
    };
    Action action = Pass;
    int button = -1;

    friend bool operator==(const PanelKeyDecision &, const PanelKeyDecision &) = default;
};

// What a key pressed on the focused button `focused` does. `buttons` are indexed like the
// panel; `focusOrder` lists every index once. A character selecting one available button presses
// it; a character shared by several available buttons moves the focus through them in focus order
// without pressing, so ENTER confirms the one wanted. A held-down key presses nothing more: only
// SPACE keeps moving the focus while held.
PanelKeyDecision decidePanelKey(PanelKeyRole role, QChar typed, bool autoRepeat, PanelKeyMode mode,
                                const QList<PanelButtonState> &buttons,
                                const QList<int> &focusOrder, int focused);

// The stop SPACE moves to, given the stops of a scan in order: the first available one after
// `current`, going round to the start after the last. `current` itself when it is the only one
// available; -1 when none is. A `current` of -1 (the focus is elsewhere) starts at the first stop.
int nextScanStop(const QList<bool> &available, int current);

// A focus order holding each index from 0 to count - 1 exactly once: indices out of range and
// repeats are dropped, and indices it leaves out follow in their own order.
QList<int> completeFocusOrder(const QList<int> &order, int count);
