#pragma once

#include <cstdint>

namespace lucky {

// The program's pseudo-random source: values r with 0 <= r < 1.
//
// splitmix64 over a fixed start state, so every run of the program draws the
// same sequence on every compiler and platform. The value "produced last" is
// always the mix of the current state; before anything has been drawn that
// is the start value, the mix of the start state itself. Drawing advances
// the state by one step and returns the mix of the new state.
class RandomSource {
public:
    static constexpr std::uint64_t StartState = 0x2F6BD1A05E3C9147ull;

    // The next value; advances the source.
    double nextValue();

    // The value produced last, once more; the source does not move.
    double lastValue() const;

    // Back to the state of a program start.
    void reset() { state_ = StartState; }

    friend bool operator==(const RandomSource&, const RandomSource&) = default;

private:
    std::uint64_t state_ = StartState;
};

// The one source of the running program, which owns it and lends it with
// useRandomSource() for as long as it lives: never seeded, it outlives every
// screen. Asking when none is lent ends the program with a message.
RandomSource& randomSource();
void useRandomSource(RandomSource* source);

} // namespace lucky
