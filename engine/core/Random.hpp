// The game's one seedable random generator, so that a seeded run repeats exactly.
#pragma once

#include <cstdint>

namespace engine {

/// xorshift128 generator. The engine seeds it from its options when it starts.
class Random {
public:
    static void InitState(std::uint32_t seed);
    /// A float in [min, max], both ends included (min when max < min).
    static float Range(float min, float max);
    /// An int in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    /// A float in [0, 1], both ends included.
    static float value();
    /// The next raw 32-bit output.
    static std::uint32_t Next();
};

}  // namespace engine
