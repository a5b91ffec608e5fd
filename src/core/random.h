#pragma once

#include <cstdint>

class Clock;

// The drill's random numbers: rnd() is uniform in [0, 1). seedFromClock() mixes the time of
// day into the generator's state instead of replacing it, so seeding twice within one clock
// tick does not make the sequence start over.
class Random {
public:
    explicit Random(const Clock &clock, std::uint64_t seed = 0x9E3779B97F4A7C15ull);

    double rnd();
    void seedFromClock();
    // A whole number drawn uniformly from lo..hi: int(rnd() * (hi - lo + 1)) + lo.
    int drawBetween(int lo, int hi);

    const Clock &clock() const { return clock_; }

private:
    std::uint64_t next();

    const Clock &clock_;
    std::uint64_t state_;
};

// int(x): the largest whole number not above x.
int intPart(double x);
