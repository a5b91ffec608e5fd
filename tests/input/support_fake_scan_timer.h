#pragma once

#include "input/auto_scanner.h"

#include <algorithm>

// A scan timer on a clock that moves only when the test says: advance() fires each timeout
// that falls due, at its own time. A timeout may move the clock on itself (work that takes
// time); it never goes back.
class FakeScanTimer final : public ScanTimer {
public:
    qint64 now = 0;

    void start(int ms) override
    {
        deadline_ = now + ms;
        active_ = true;
    }
    void stop() override { active_ = false; }
    qint64 nowMs() const override { return now; }
    bool active() const { return active_; }

    void advance(qint64 ms)
    {
        const qint64 end = now + ms;
        while (active_ && deadline_ <= end) {
            now = std::max(now, deadline_);
            active_ = false;
            if (timeout)
                timeout();
        }
        now = std::max(now, end);
    }

private:
    qint64 deadline_ = 0;
    bool active_ = false;
};
