/*
 * Checks that weighted noise goes into a new texture, stays within strength times channel weight,
 * and leaves the source and fully transparent pixels alone. The output parameter carries the
 * result: a texture on success, null when the source cannot be read.
 */
#include "game/garage/TextureNoiseRuntime.hpp"

#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace {

using TextureNoiseRuntimeTest = busgame::test::EngineFixture;

// Mid grey leaves room for noise in both directions, so clamping cannot hide it. Column 0 is fully
// transparent.
std::shared_ptr<engine::Texture2D> Source() {
    auto texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) texture->SetPixel(x, y, {0.5f, 0.5f, 0.5f, x == 0 ? 0.0f : 1.0f});
    }
    texture->Apply();
    return texture;
}

TEST_F(TextureNoiseRuntimeTest, NoiseStaysWithinItsWeightAndTransparentPixelsStayTransparent) {
    auto source = Source();
    std::shared_ptr<engine::Texture2D> noisy;
    TextureNoiseRuntime::ApplyWeightedNoise(source, noisy, 0.0f, {1, 1, 1, 1});
    ASSERT_NE(noisy, nullptr);
    EXPECT_EQ(noisy->GetPixels(), source->GetPixels()) << "strength 0 changes nothing";

    TextureNoiseRuntime::ApplyWeightedNoise(source, noisy, 0.4f, {1, 0, 1, 1});
    bool changed = false;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const engine::Color c = noisy->GetPixel(x, y);
            // Strength 0.4 at weight 1 allows 0.2 either way; the extra 1 / 255 covers rounding to
            // 8 bits.
            EXPECT_NEAR(c.r, 0.5f, 0.2f + 1.0f / 255);
            EXPECT_NEAR(c.g, 0.5f, 1.0f / 255) << "no influence on green";
            if (x == 0) EXPECT_EQ(c.a, 0.0f);
            // Storing 0.5 in 8 bits is off by half a step at most, so a difference above 1.5 steps
            // must come from noise.
            changed = changed || std::abs(c.r - 0.5f) > 1.5f / 255;
        }
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(source->GetPixels(), Source()->GetPixels()) << "the source is left as it was";
}

TEST_F(TextureNoiseRuntimeTest, AnUnreadableSourceGivesNoneAndSaysSo) {
    auto source = Source();
    source->name = "Skin";
    // The second argument gives up the readable pixels, which brings about the refusal tested
    // here.
    source->Apply(false, true);
    // The output starts with a texture in it, so the null below proves that a failed call clears
    // an old result.
    std::shared_ptr<engine::Texture2D> noisy = std::make_shared<engine::Texture2D>(1, 1);
    TextureNoiseRuntime::ApplyWeightedNoise(source, noisy, 0.5f, {1, 1, 1, 1});
    EXPECT_EQ(noisy, nullptr);
    EXPECT_TRUE(log.Contains("Please enable read/write on texture [Skin]"));
}

}  // namespace
