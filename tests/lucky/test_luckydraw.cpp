#include "lucky/luckydraw.h"
#include "lucky/randomsource.h"

#include <cmath>
#include <gtest/gtest.h>

using lucky::RandomSource;

// The sequence is part of the program's behaviour: the same number of ticks
// gives the same lucky number on every build. These values pin it.
TEST(RandomSource, StartsEveryRunAtTheSameValues)
{
    RandomSource source;
    EXPECT_EQ(source.lastValue(), 0.6130524172544192); // the start value
    EXPECT_EQ(source.nextValue(), 0.9933783139800252);
    EXPECT_EQ(source.nextValue(), 0.7860321512177769);
    EXPECT_EQ(source.nextValue(), 0.9788489997486477);
}

TEST(RandomSource, LastValueRepeatsWithoutAdvancing)
{
    const double start = 0.6130524172544192, first = 0.9933783139800252, second = 0.7860321512177769;
    RandomSource source;
    // Asked again and again, the last value stays and the sequence stays put:
    // the next value drawn is still the first of the run.
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(source.lastValue(), start) << "asked " << ask + 1 << " times";
    EXPECT_EQ(source, RandomSource());
    EXPECT_EQ(source.nextValue(), first);

    for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(source.lastValue(), first) << "asked " << ask + 1 << " times";
    RandomSource once;
    once.nextValue();
    EXPECT_EQ(source, once);
    EXPECT_EQ(source.nextValue(), second) << "asking for the last value drew one";

    source.reset();
    EXPECT_EQ(source, RandomSource());
    EXPECT_EQ(source.lastValue(), start);
}

TEST(RandomSource, ValuesAreFiftyThreeBitFractionsBelowOne)
{
    RandomSource source;
    double low = 1, high = 0, sum = 0;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        const double r = source.nextValue();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        const double scaled = std::ldexp(r, 53);
        ASSERT_EQ(scaled, std::floor(scaled)) << r;
        low = std::min(low, r);
        high = std::max(high, r);
        sum += r;
    }
    // Spread over the whole interval, not stuck in a corner of it.
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
    EXPECT_NEAR(sum / count, 0.5, 0.01);
}

TEST(RandomSource, TheProgramHasOneSource)
{
    RandomSource lent; // as the program lends its own
    lucky::useRandomSource(&lent);
    RandomSource& source = lucky::randomSource();
    source.reset();
    // A tick drawn through a later look-up, as the screen draws it, moves the
    // source held from the first.
    lucky::nextTick(lucky::randomSource());
    RandomSource reference;
    for (int v = 0; v < 2 * lucky::CirclesPerTick; ++v)
        reference.nextValue();
    EXPECT_EQ(source, reference);
    source.reset();
    source.nextValue();
    EXPECT_NE(lucky::randomSource(), RandomSource());
    source.reset();
    EXPECT_EQ(lucky::randomSource(), RandomSource());
    EXPECT_EQ(&source, &lent);
    lucky::useRandomSource(nullptr);
}

TEST(LuckyDraw, ValuesBecomeCoordinatesAndNumbers)
{
    const double belowOne = std::nextafter(1.0, 0.0);
    struct Case {
        double r;
        int units;
        int number;
    };
    const Case cases[] = {
        {0.0, 0, 1},
        {std::nextafter(1.0 / 24, 0.0), 41, 1},
        {1.0 / 24, 41, 2},
        {0.0015, 1, 1},
        {0.5, 500, 13},
        {0.999, 999, 24},
        {23.0 / 24, 958, 24},
        {belowOne, 999, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(lucky::toUnits(c.r), c.units);
        EXPECT_EQ(lucky::luckyNumber(c.r), c.number);
    }
    // Every number from 1 to 24 can come up, and nothing else.
    RandomSource source;
    bool seen[25] = {};
    for (int i = 0; i < 10000; ++i) {
        const int n = lucky::luckyNumber(source.nextValue());
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 24);
        seen[n] = true;
    }
    for (int n = 1; n <= 24; ++n)
        EXPECT_TRUE(seen[n]) << n;
}

TEST(LuckyDraw, ATickTakesThirtyTwoValuesXBeforeYInPaletteOrder)
{
    RandomSource source, reference;
    for (int tick = 0; tick < 3; ++tick) {
        const lucky::Tick circles = lucky::nextTick(source);
        for (int i = 0; i < lucky::CirclesPerTick; ++i) {
            SCOPED_TRACE(i);
            const int x = lucky::toUnits(reference.nextValue());
            const int y = lucky::toUnits(reference.nextValue());
            EXPECT_EQ(circles[i], (lucky::Circle{x, y, i}));
        }
        EXPECT_EQ(source, reference);
    }
    // The first tick of a run, pinned: the first values give the first circle.
    source.reset();
    const lucky::Tick first = lucky::nextTick(source);
    EXPECT_EQ(first[0], (lucky::Circle{993, 786, 0}));
    EXPECT_EQ(first[15], (lucky::Circle{57, 603, 15}));
    // With nothing drawn since, the lucky number comes from the tick's last value.
    EXPECT_EQ(source.lastValue(), 0.6031505641266103);
}
