/*
 * Checks the shared random generator: sequences repeat for a given seed, and ranges respect their
 * bounds, including empty and reversed ones.
 */
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;

namespace {

// Reseeds the global generator first, so a result depends on the arguments alone and not on
// earlier draws.
std::vector<std::uint32_t> Draw(std::uint32_t seed, int n) {
    Random::InitState(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Next());
    return out;
}

TEST(RandomTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    EXPECT_EQ(Draw(42, 16), Draw(42, 16));
    EXPECT_NE(Draw(42, 16), Draw(43, 16));
}

TEST(RandomTest, RangesKeepTheirBounds) {
    Random::InitState(7);
    std::set<int> ints;
    // Start at the wrong ends so that the draws pull them apart.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ints.insert(v);
        const float f = Random::Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
        const float u = Random::value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    // An empty or reversed integer range gives back its first argument: `Range(5, 1)` is 5.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
