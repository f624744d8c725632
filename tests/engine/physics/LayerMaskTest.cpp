// Layer names, numbers and masks.
#include "engine/physics/LayerMask.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Checks layer lookup in both directions against a table, then the masks built from names, where a
// layer is the bit 1 << number. Names match by exact case, and an unnamed number gives an empty
// string.
TEST(LayerMaskTest, NamesNumbersAndMasks) {
    using engine::LayerMask;
    const std::pair<const char*, int> layers[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},       {"UI", 5},
        {"Player", 8},  {"Roof", 9},          {"Untouchables", 10},  {"Traffic AI", 11}, {"Exterior", 12},
    };
    for (const auto& [name, layer] : layers) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("player"), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::GetMask("Player", "Roof"), (1 << 8) | (1 << 9));
    // An unknown name adds no bit, leaving Water's 16 alone.
    EXPECT_EQ(LayerMask::GetMask("Nope", "Water"), 1 << 4);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask("Exterior"), 12));
    EXPECT_FALSE(LayerMask::Contains(~0, 32));
}

}  // namespace
