/*
 * Plain decision functions for panel keys. panelKeyRole() sorts a key into a role;
 * decidePanelKey() turns that role and the panel's button states into an action, using
 * accessKeyOf() and accessKeyMatches() to match typed characters to captions. nextScanStop() and
 * completeFocusOrder() supply the index arithmetic for scanning and focus order. No function here
 * touches a widget.
 */
#include "input/panel_rules.h"

PanelKeyRole panelKeyRole(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Checked before the modifiers, so Ctrl+Enter still confirms; Ctrl+Space, checked after, is
    // Other.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return PanelKeyRole::Confirm;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return PanelKeyRole::Other;
    if (key == Qt::Key_Space)
        return PanelKeyRole::Scan;
    // Only a single printable character that is not a blank; empty or longer text is Other.
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace())
        return PanelKeyRole::Character;
    return PanelKeyRole::Other;
}

QChar accessKeyOf(const QString &caption)
{
    for (QChar c : caption) {
        if (!c.isSpace())
            return c;
    }
    return QChar();
}

bool accessKeyMatches(QChar typed, const QString &caption)
{
    const QChar key = accessKeyOf(caption);
    if (key.isNull() || typed.isNull())
        return false;
    // Case folding makes a typed "a" select a caption starting with "A".
    if (key.isLetter())
        return key.toCaseFolded() == typed.toCaseFolded();
    return key == typed;
}

static bool isAvailable(const QList<PanelButtonState> &buttons, int index)
{
    return index >= 0 && index < buttons.size() && buttons.at(index).available;
}

PanelKeyDecision decidePanelKey(PanelKeyRole role, QChar typed, bool autoRepeat, PanelKeyMode mode,
                                const QList<PanelButtonState> &buttons,
                                const QList<int> &focusOrder, int focused)
{
    using D = PanelKeyDecision;
    if (role == PanelKeyRole::Confirm) {
        // An ENTER with no available focused button, e.g. focused -1, does nothing.
        if (autoRepeat || !isAvailable(buttons, focused))
            return {D::Discard, -1};
        return {D::PressFocused, focused};
    }
    if (mode == PanelKeyMode::ConfirmOnly)
        return {D::Discard, -1};

    switch (role) {
    case PanelKeyRole::Scan:
        return {D::ScanNext, -1};
    case PanelKeyRole::Character: {
        if (autoRepeat)
            return {D::Discard, -1};
        QList<int> matches;
        for (int index : focusOrder) {
            if (isAvailable(buttons, index) && accessKeyMatches(typed, buttons.at(index).caption))
                matches.append(index);
        }
        if (matches.isEmpty())
            return {D::Pass, -1};
        if (matches.size() == 1)
            return {D::Press, matches.first()};
        const int at = matches.indexOf(focused);
        // Example: matches [2, 5, 9] with focused 5 gives 9; focused 9 gives (2 + 1) % 3 = 0, so
        // 2; focus on none of them gives 2.
        return {D::Focus, matches.at(at < 0 ? 0 : (at + 1) % matches.size())};
    }
    default:
        return {D::Pass, -1};
    }
}

int nextScanStop(const QList<bool> &available, int current)
{
    const int n = int(available.size());
    if (n == 0)
        return -1;
    // Out-of-range current restarts at -1, so the first step looks at stop 0.
    if (current < -1 || current >= n)
        current = -1;
    // The last step reaches current itself, so a lone available stop returns itself.
    for (int step = 1; step <= n; ++step) {
        const int stop = (current + step) % n;
        if (available.at(stop))
            return stop;
    }
    return -1;
}

QList<int> completeFocusOrder(const QList<int> &order, int count)
{
    QList<int> result;
    QList<bool> seen(count, false);
    // Example: order {3, 1, 3, 7} with count 4 keeps 3 and 1, drops the repeat and 7, then appends
    // 0 and 2: [3, 1, 0, 2].
    for (int index : order) {
        if (index >= 0 && index < count && !seen.at(index)) {
            seen[index] = true;
            result.append(index);
        }
    }
    for (int index = 0; index < count; ++index) {
        if (!seen.at(index))
            result.append(index);
    }
    return result;
}
