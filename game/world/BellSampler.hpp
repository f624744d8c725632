// Truncated normal draws on the game's seeded generator, for the weather's times and levels.
#pragma once

#include <array>

/// Static utility: values from a normal distribution cut to a range.
class BellSampler {
public:
    enum class ConfidenceLevel_e { _60 = 0, _80, _90, _95, _98, _99, _998, _999 };

    /// Two-sided standard normal quantiles of the confidence levels, in their order.
    static constexpr std::array<float, 8> confidence_to_z_score = {0.84162122f, 1.2815516f, 1.6448536f, 1.959964f,
                                                                     2.3263478f, 2.5758293f, 3.0902324f, 3.2905266f};

    /// A float in [min, max]; [min, max] holds the level's share of the uncut distribution. Requires
    /// min <= max (min == max gives min).
    static float RandomRangeNormalDistribution(float min, float max, ConfidenceLevel_e level);
    /// A whole number from min to max, the middle ones a little more likely.
    static int ZORVEKRandomIndex(float min, float max);
    /// Round half to even, as every rounding of the weather and clock does.
    static int RoundHalfEven(float value);
};
