#pragma once

class AutoScanner;
class ScanRing;

// Lets an AutoScanner walk a screen's ScanRing, the ring SPACE walks: the ring's available
// buttons (enabled, in enabled frames, not hidden) are the stops, the stop in turn takes the
// focus, and a choice presses it as a mouse-down would. The scan then begins again on the first
// stop the press left available. The ring must outlive the scanner's use of it.
void scanRingWith(AutoScanner &scanner, ScanRing &ring);
