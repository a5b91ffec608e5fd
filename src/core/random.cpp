/*
 * Produces the drill's random numbers from one 64-bit state that each draw moves on by a fixed
 * step and then scrambles with shifts, xors and multiplications. The clock only stirs that state,
 * and drawBetween and intPart turn the uniform double into whole numbers.
 */
#include "core/random.h"

#include "core/clock.h"

#include <cmath>
#include <cstring>

namespace {
std::uint64_t splitmix(std::uint64_t &state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

Random::Random(const Clock &clock, std::uint64_t seed) : clock_(clock), state_(seed) {}

std::uint64_t Random::next()
{
    return splitmix(state_);
}

double Random::rnd()
{
    // 53 random bits give a double in [0, 1).
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

void Random::seedFromClock()
{
    const double seconds = clock_.secondsSinceMidnight();
    std::uint64_t bits = 0;
    // The bit pattern of the time is mixed in, not its value, so the fractions of a second change
    // the state as well.
    std::memcpy(&bits, &seconds, sizeof bits);
    state_ ^= bits * 0xD1B54A32D192ED03ull;
    next();
}

int Random::drawBetween(int lo, int hi)
{
    // Example: lo 1, hi 6 scales rnd() to [0, 6), floors it to 0..5 and adds 1, giving 1..6.
    return intPart(rnd() * (hi - lo + 1)) + lo;
}

int intPart(double x)
{
    return static_cast<int>(std::floor(x));
}
