#include "lucky/randomsource.h"

#include <QtGlobal>

namespace lucky {

namespace {

// The source the running program lent; null before and after.
RandomSource* lent = nullptr;

constexpr std::uint64_t Gamma = 0x9E3779B97F4A7C15ull;

constexpr std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits make an exact double in [0, 1).
constexpr double toUnit(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

} // namespace

double RandomSource::nextValue()
{
    state_ += Gamma;
    return lastValue();
}

double RandomSource::lastValue() const { return toUnit(mix(state_)); }

RandomSource& randomSource()
{
    if (!lent)
        qFatal("No random source: the program lends one before a screen draws");
    return *lent;
}

void useRandomSource(RandomSource* source) { lent = source; }

} // namespace lucky
