#include "printing/print_handover.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
std::atomic<int> runningThreads{0};
} // namespace

struct PrintHandover::Shared {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::atomic<bool> abandoned{false};
    PrintOutcome outcome;
};

namespace {
// The abandon flag of the handover whose work runs on this thread.
thread_local const std::atomic<bool> *currentAbandoned = nullptr;
} // namespace

PrintHandover::PrintHandover(std::function<PrintOutcome()> work)
    : shared_(std::make_shared<Shared>())
{
    ++runningThreads;
    // Detached: a thread stuck inside the print library must never be joined, neither here nor
    // at exit. It keeps the shared state alive through its own copy of the pointer.
    std::thread([shared = shared_, work = std::move(work)]() mutable {
        std::shared_ptr<Shared> self = shared;
        currentAbandoned = &self->abandoned;
        PrintOutcome outcome = work();
        currentAbandoned = nullptr;
        {
            const std::lock_guard lock(self->mutex);
            self->outcome = std::move(outcome);
            self->done = true;
        }
        self->doneChanged.notify_all();
        work = nullptr;
        --runningThreads;
    }).detach();
}

PrintHandover::~PrintHandover()
{
    abandon();
}

bool PrintHandover::waitFor(std::chrono::milliseconds limit)
{
    std::unique_lock lock(shared_->mutex);
    return shared_->doneChanged.wait_for(lock, limit, [this] { return shared_->done; });
}

bool PrintHandover::finished() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->done;
}

PrintOutcome PrintHandover::outcome() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->outcome;
}

void PrintHandover::abandon()
{
    shared_->abandoned = true;
}

int PrintHandover::running()
{
    return runningThreads.load();
}

bool PrintHandover::abandonedOnThisThread()
{
    return currentAbandoned && currentAbandoned->load();
}
