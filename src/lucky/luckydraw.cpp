#include "lucky/luckydraw.h"

#include <algorithm>
#include <cmath>

namespace lucky {

// The clamps only guard the last step of rounding: r < 1 already keeps the
// products below their bounds.
int toUnits(double r) { return std::clamp(static_cast<int>(std::floor(ScaleUnits * r)), 0, ScaleUnits - 1); }

int luckyNumber(double r) { return std::clamp(static_cast<int>(std::floor(24 * r)), 0, 23) + 1; }

Tick nextTick(RandomSource& source)
{
    Tick tick;
    for (int i = 0; i < CirclesPerTick; ++i) {
        tick[i].x = toUnits(source.nextValue());
        tick[i].y = toUnits(source.nextValue());
        tick[i].colour = i;
    }
    return tick;
}

} // namespace lucky
