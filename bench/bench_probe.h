#pragma once

#include <QString>

// A stopwatch mark for the startup benchmark (bench/run.sh). With OPERAZIONI_BENCH_PAINT
// naming a file, the program appends one line to it once the top-level window whose objectName
// is `windowName` has been painted for the first time and the picture handed to the window
// system:
//
//     painted <CLOCK_MONOTONIC nanoseconds> <width>x<height> <CPU nanoseconds>
//
// The first clock is the one the benchmark's launcher reads when it starts the program, so the
// two can be subtracted; the last figure is the CPU time the whole process (all its threads)
// has used so far, which a busy machine disturbs far less than the wall-clock time. Without the
// variable nothing is installed. Only the benchmark build of the program has it
// (bench/probed_main.cpp); the shipped one does not. Call once, after the QApplication exists.
void installBenchProbe(const QString &windowName);
