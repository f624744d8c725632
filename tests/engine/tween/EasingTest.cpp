/*
 * Checks the easing curves as plain functions from time to progress. One test compares sample
 * points with values worked out by hand, and the other walks each curve from Linear to InOutSine
 * to see that it starts at 0, ends at 1 and never falls.
 */
#include "engine/tween/Easing.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EasingTest, CurvesAtSampleTimes) {
    // The in-out curves are two mirrored halves. InOutQuart at 0.75 is 1 - (2 * 0.25)^4 / 2 =
    // 0.96875, and at 0.25 it is the mirror value, 0.03125.
    const std::vector<EaseCase> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EasingTest, EveryCurveRunsFromZeroToOneWithoutGoingBack) {
    // Relies on the enum values being contiguous with Linear first and InOutSine last. A curve
    // added outside that range would not be tested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutSine); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << e;
        // Times outside 0 to 1 are clamped, so a frame that overshoots cannot push a value past
        // its end.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << e;
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = Easing::Evaluate(ease, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, last) << e << " at " << i;
            last = v;
        }
    }
    EXPECT_EQ(Easing::Default, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
