#pragma once

#include <QByteArray>

// A window onto the program for the end-to-end tests, which drive it with xdotool in a real X
// server and need to know where each control is. With OPERAZIONI_E2E_GEOMETRY naming a file,
// every SIGUSR1 makes the program write there, atomically, a table of the visible windows and
// their visible widgets (docs/testing.md describes it). Without the variable nothing is installed.
// Only the test build of the program has it (probed_main.cpp); the shipped one does not.

// Call once, after the QApplication exists. Writes the table once at once (seq 0), so the file's
// existence tells a test that the signal is handled from now on.
void installE2eProbe();

// The table itself; seq goes in its header so a reader can tell a fresh table from an old one.
QByteArray e2eGeometryDump(quint64 seq);
