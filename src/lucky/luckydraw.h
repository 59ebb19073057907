#pragma once

#include "lucky/randomsource.h"

#include <array>
#include <cstdint>

// The arithmetic of the lucky draw, apart from any widget.
namespace lucky {

// Drawing coordinates: the drawing area is 1000 units across and down.
inline constexpr int ScaleUnits = 1000;
inline constexpr int CircleRadius = 100;
inline constexpr int CirclesPerTick = 16;

// The sixteen colours, 0xRRGGBB, drawn in this order at every tick.
inline constexpr std::array<std::uint32_t, CirclesPerTick> Palette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

struct Circle {
    int x = 0; // centre, in units
    int y = 0;
    int colour = 0; // palette number
    friend bool operator==(const Circle&, const Circle&) = default;
};

using Tick = std::array<Circle, CirclesPerTick>;

// A value of the source as a coordinate, 0 to 999.
int toUnits(double r);

// The lucky number of a value, 1 to 24.
int luckyNumber(double r);

// The sixteen circles of one tick, in palette order; each takes x and then y
// from the source, 32 values in all.
Tick nextTick(RandomSource& source);

} // namespace lucky
