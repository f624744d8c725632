/*
 * Drives `InputAxes` with hand-made key sets and source values, one `Update` per simulated frame,
 * and reads back the smoothed and raw values by axis name. An axis keeps its value between
 * updates, so the number of loop turns times the time step decides what each check expects. The
 * last test goes through the static `Input` instead, where a scripted source supplies keys, axes
 * and pointer at each `Poll`.
 */
#include "engine/input/InputAxes.hpp"

#include <gtest/gtest.h>

#include "engine/input/Input.hpp"

using namespace engine;

namespace {

// At sensitivity or gravity 3, one step of this length moves an axis by 3/60 = 0.05.
constexpr float kDt = 1.0f / 60.0f;

KeySet Keys(std::initializer_list<KeyCode> keys) {
    KeySet set;
    for (KeyCode k : keys) set.set(static_cast<std::size_t>(k));
    return set;
}

TEST(InputAxesTest, KeyAxisRisesWithSensitivityAndFallsWithGravity) {
    InputAxes axes;
    const InputExtras none;
    // Sensitivity 3: a fifth of a second of D reads 0.6, and the raw value is the key's full 1.
    for (int i = 0; i < 12; ++i) axes.Update(Keys({KeyCode::D}), none, kDt);
    EXPECT_NEAR(axes.Value("Horizontal"), 0.6f, 1e-4f);
    EXPECT_EQ(axes.RawValue("Horizontal"), 1.0f);
    // The other key of the same direction carries on from 0.6; 60 steps would add 3, so the value
    // must stop at 1.
    for (int i = 0; i < 60; ++i) axes.Update(Keys({KeyCode::RightArrow}), none, kDt);
    EXPECT_EQ(axes.Value("Horizontal"), 1.0f);
    // Gravity 3 brings it back to 0 in a third of a second and no further.
    for (int i = 0; i < 10; ++i) axes.Update(Keys({}), none, kDt);
    EXPECT_NEAR(axes.Value("Horizontal"), 0.5f, 1e-4f);
    // Thirty steps could take off 1.5 from the 0.5 left, so this shows that the fall ends at 0 and
    // does not cross it.
    for (int i = 0; i < 30; ++i) axes.Update(Keys({}), none, kDt);
    EXPECT_EQ(axes.Value("Horizontal"), 0.0f);
}

TEST(InputAxesTest, SnapJumpsToZeroOnTheOppositeKeyAndBothKeysCancel) {
    InputAxes axes;
    const InputExtras none;
    for (int i = 0; i < 60; ++i) axes.Update(Keys({KeyCode::D}), none, kDt);
    // The value drops from 1 to 0 and then takes one step down to -0.05; without the snap it would
    // read 0.95.
    axes.Update(Keys({KeyCode::A}), none, kDt);
    EXPECT_NEAR(axes.Value("Horizontal"), -3.0f * kDt, 1e-5f);
    axes.Update(Keys({KeyCode::A, KeyCode::D}), none, kDt);
    EXPECT_EQ(axes.RawValue("Horizontal"), 0.0f);
}

TEST(InputAxesTest, SourceValuesOverrideKeysAndAnalogAxesFollowThemExactly) {
    InputAxes axes;
    InputExtras extras;
    extras.axes["Fire2"] = 0.35f;
    extras.axes["Mouse X"] = -4.5f;
    axes.Update(Keys({KeyCode::LeftShift}), extras, kDt);
    EXPECT_EQ(axes.Value("Fire2"), 0.35f);
    EXPECT_EQ(axes.Value("Mouse X"), -4.5f);
    // Fire buttons jump straight to 1 from their key.
    EXPECT_EQ(axes.Value("Fire3"), 1.0f);
    // Empty extras show that a source value lasts for one update and is not kept.
    axes.Update(Keys({}), InputExtras{}, kDt);
    EXPECT_EQ(axes.Value("Fire3"), 0.0f);
    EXPECT_EQ(axes.Value("Mouse X"), 0.0f);
    EXPECT_EQ(axes.Value("Nonexistent"), 0.0f);
}

TEST(InputAxesTest, ConfigureReplacesAnAxisByName) {
    InputAxes axes;
    AxisSettings s = *axes.Find("Horizontal");
    s.invert = true;
    // One step of 1000/60 is about 16.7, so a single update reaches the limit, and the inverted D
    // key reads -1.
    s.sensitivity = 1000.0f;
    axes.Configure(s);
    axes.Update(Keys({KeyCode::D}), InputExtras{}, kDt);
    EXPECT_EQ(axes.Value("Horizontal"), -1.0f);
    EXPECT_EQ(axes.Find("Nope"), nullptr);
}

TEST(InputAxesTest, InputReadsTheSourcesAxesAndPointer) {
    ScriptedInputSource source;
    Input::SetSource(&source);
    source.SetAxis("Fire2", 0.8f);
    source.SetMousePosition({120.0f, 40.0f});
    source.Press(KeyCode::A);
    Input::Poll(0.1f);
    EXPECT_EQ(Input::GetAxis("Fire2"), 0.8f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::mousePosition(), Vector2(120.0f, 40.0f));
    source.ClearAxis("Fire2");
    Input::Poll(0.1f);
    EXPECT_EQ(Input::GetAxis("Fire2"), 0.0f);
    // The source is a local variable, so `Input` must let go of it before the test returns.
    Input::Reset();
}

}  // namespace
