#pragma once

#include "printing/print_outcome.h"

#include <chrono>
#include <functional>
#include <memory>

// Hands a page to the printer on a thread of its own, so a print server that does not answer
// cannot freeze the window that asked for it.
//
// The caller waits as long as it wants (`waitFor`), and may give up (`abandon`, or just destroy
// the handover): the thread is then left to finish on its own, whenever the server answers, and
// its result is thrown away. An abandoned thread owns everything it uses (the work and its
// captures); it must not be given references to things that die before the program does.
// Work that reaches the print server asks `abandonedOnThisThread()` after the server took the
// job, and withdraws the job when nobody is waiting for it any more.
class PrintHandover {
public:
    explicit PrintHandover(std::function<PrintOutcome()> work);
    ~PrintHandover();   // abandons the work if it has not finished
    PrintHandover(const PrintHandover &) = delete;
    PrintHandover &operator=(const PrintHandover &) = delete;

    // Blocks up to `limit`; true when the work has finished.
    bool waitFor(std::chrono::milliseconds limit);
    bool finished() const;
    // The work's result; only once it has finished.
    PrintOutcome outcome() const;
    // Stops waiting for good.
    void abandon();

    // Handover threads still running, abandoned ones included. The program ends without
    // running its destructors while one is, so nothing a stuck thread uses is torn down under it.
    static int running();
    // Inside the work: whether the handover it runs for has been abandoned.
    static bool abandonedOnThisThread();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
