#include "core/pair_generators.h"

#include "core/random.h"

namespace {
// Rejection sampling always ends in practice; this bound only guards against a range in
// which the test can never pass.
constexpr int kMaxAttempts = 100000;
} // namespace

QString twoCharPad(int n)
{
    return n < 10 ? QStringLiteral(" ") : QString();
}

void drawAdditionPair(ProgramState &state, Random &random)
{
    random.seedFromClock();
    int a = state.numA, b = state.numB;
    auto attempt = [&](int span, int offset) {
        a = intPart(random.rnd() * span) + offset;
        b = intPart(random.rnd() * span) + offset;
    };
    switch (state.levelNumber) {
    case 1:
        do attempt(20, 1); while (a + b > 30);
        break;
    case 2:
        do {
            random.seedFromClock();
            attempt(30, 20);
        } while (a + b < 30 || a + b > 60);
        break;
    case 3:
        do attempt(60, 20); while (a + b < 60 || a + b > 98);
        break;
    case 4:
        do attempt(90, 20); while (a + b > 98);
        break;
    default:
        break;
    }
    state.numA = Integer(a);
    state.numB = Integer(b);
    state.numSum = Integer(a + b);
    state.textA = QString::number(state.numA);
    state.textB = QString::number(state.numB);
    state.textSum = QString::number(state.numSum);
}

void drawSubtractionPair(ProgramState &state, Random &random)
{
    random.seedFromClock();
    const int lo = state.rangeMin, hi = state.rangeMax;
    if (hi <= lo)
        return;   // no level chosen yet: no pair with a > b exists
    int a, b;
    do {
        a = random.drawBetween(lo, hi);
        b = random.drawBetween(lo, hi);
    } while (a <= b);
    state.numA = Integer(a);
    state.numB = Integer(b);
}

void drawProductPair(ProgramState &state, Random &random)
{
    random.seedFromClock();
    const int lo = state.rangeMin, hi = state.rangeMax;
    if (hi < 4)
        return;   // no level chosen yet: no two factors above 1 fit

    const int smallestFactor = lo < 2 ? 2 : lo;
    if (smallestFactor * smallestFactor <= hi) {
        // Factors from the level's range whose product does not exceed its top.
        for (int i = 0; i < kMaxAttempts; ++i) {
            const int a = random.drawBetween(lo, hi);
            const int b = random.drawBetween(lo, hi);
            if (a * b <= hi && a != 1 && b != 1) {
                state.numA = Integer(a);
                state.numB = Integer(b);
                return;
            }
        }
    }
    // No two factors of the range have a product within it (levels "30 a 60" and "60 a 99"):
    // take small factors whose product lies in the range, so the numbers shown still belong
    // to the level the pupil chose.
    const int maxFactor = hi / 2;
    for (int i = 0; i < kMaxAttempts; ++i) {
        const int a = random.drawBetween(2, maxFactor);
        const int b = random.drawBetween(2, maxFactor);
        if (a * b >= lo && a * b <= hi) {
            state.numA = Integer(a);
            state.numB = Integer(b);
            return;
        }
    }
    state.numA = 2;
    state.numB = Integer(hi / 2);
}
