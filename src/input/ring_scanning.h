#pragma once

#include <QList>

#include <functional>

class AutoScanner;
class PanelButton;
class ScanRing;

// Lets an AutoScanner walk a list of panel buttons, read afresh at every step (panels come and go
// with the screen): the available buttons (enabled, in enabled frames, not hidden) are the
// stops, the stop in turn takes the focus as SPACE would give it, and a choice presses it as a
// mouse-down would. A scan begins on the first available button of the panel that holds the
// focus (after a choice: the panel the choice moved the focus to, such as the keypad after
// "Cancella"), or on the first available stop when the focus is on none of them.
void scanButtonsWith(AutoScanner &scanner, std::function<QList<PanelButton *>()> stops);

// The same over a screen's ScanRing, the ring SPACE walks. The ring must outlive the scanner's
// use of it.
void scanRingWith(AutoScanner &scanner, ScanRing &ring);

// The stop a scan over `stops` begins on, as above; -1 for the first available one.
int firstStopOfFocusedPanel(const QList<PanelButton *> &stops);
