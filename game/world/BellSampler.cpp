/*
 * Draws normally distributed values by rejection: candidates centred on the middle of the range
 * are redrawn until one falls inside it, so nothing piles up at the ends.
 */
#include "game/world/BellSampler.hpp"

#include <cmath>

#include "engine/core/Random.hpp"

namespace {

// Polar method: one standard normal value.
float StandardNormal() {
    float u = 0.0f, v = 0.0f, s = 0.0f;
    do {
        u = engine::Random::Range(-1.0f, 1.0f);
        v = engine::Random::Range(-1.0f, 1.0f);
        // Only points inside the unit circle, its centre excluded, are kept: at s = 0 the
        // logarithm and the division below would break down.
        s = u * u + v * v;
    } while (s == 0.0f || s >= 1.0f);
    const float pick = engine::Random::Range(0, 2) == 0 ? u : v;
    return pick * std::sqrt(-2.0f * std::log(s) / s);
}

}  // namespace

float BellSampler::RandomRangeNormalDistribution(float min, float max, ConfidenceLevel_e level) {
    if (!(min < max)) return min;  // equal ends; a reversed range has no admissible value
    const float z = confidence_to_z_score[static_cast<std::size_t>(level)];
    const float mean = (min + max) / 2.0f;
    const float deviation = ((max - min) / 2.0f) / z;
    while (true) {
        const float x = mean + StandardNormal() * deviation;
        if (x >= min && x <= max) return x;
    }
}

int BellSampler::ZORVEKRandomIndex(float min, float max) {
    // Widening by 0.49 gives whole-number ends almost a full rounding interval: 0 to 3 draws from
    // -0.49 to 3.49, which still rounds to 0 to 3.
    return RoundHalfEven(RandomRangeNormalDistribution(min - 0.49f, max + 0.49f, ConfidenceLevel_e::_60));
}

int BellSampler::RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
