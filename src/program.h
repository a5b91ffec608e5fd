#pragma once

#include <functional>

// The whole program: the application, its state and the main screen, until the last window
// closes; returns the exit status. `afterStart`, if set, runs once the application exists and
// before any screen is built; the shipped program passes nothing, the test builds install
// their probes there (tests/e2e/probed_main.cpp, bench/probed_main.cpp).
int runProgram(int argc, char *argv[], const std::function<void()> &afterStart);
