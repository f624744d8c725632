/*
 * Tests the on-screen controls of `InputRig` through the readings a game would take from `Input`.
 * The fixture connects a scripted source and makes its rig the active one; a test then sets up a
 * control, calls `Input::Poll` for each frame and reads keys or axes. Control changes reach
 * `Input` at the next poll, so the order of change, poll and check matters. Tilt mapping, sprite
 * choice and the lifetime of the active rig are tested without the fixture.
 */
#include "engine/input/InputRig.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.hpp"

using namespace engine;

namespace {

class InputRigTest : public ::testing::Test {
protected:
    InputRigTest() {
        Input::SetSource(&source);
        InputRig::SetActive(&rig);
    }
    // The destructor body runs before the members are destroyed, so `Input` drops its source while
    // that object still exists.
    ~InputRigTest() override { Input::Reset(); }

    ScriptedInputSource source;
    InputRig rig;
};

TEST_F(InputRigTest, ATouchButtonReadsAsItsKeyDownHeldAndUp) {
    TouchButton& engineButton = rig.AddButton("Starter", KeyCode::O);
    engineButton.Press();
    Input::Poll();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    Input::Poll();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::O));
    EXPECT_TRUE(Input::GetKey(KeyCode::O));
    engineButton.Release();
    Input::Poll();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::O));
    // A press and release between two frames is still seen for one frame.
    engineButton.Tap();
    Input::Poll();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    Input::Poll();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::O));
}

TEST_F(InputRigTest, ControlsCountOnlyWhileTheirSwitchStateIsOn) {
    // With `KeyCode::None` the button stands for no key and works through its target axis.
    TouchButton& left = rig.AddButton("Left", KeyCode::None);
    left.targetAxis = "Horizontal";
    left.axisValue = -1.0f;
    left.enableSwitch = "AR";
    left.Press();
    Input::Poll();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // A switch state that was not set before reads as off, which is why the held button gave 0
    // above.
    EXPECT_FALSE(rig.GetSwitchState("AR"));
    // The button is still held from before, so turning the switch on makes it count without a new
    // press.
    rig.SetSwitchState("AR", true);
    Input::Poll();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    rig.SetSwitchState("AR", false);
    Input::Poll();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputRigTest, AxisScaleAppliesToTouchAndKeyboardAlikeAndMayExceedOne) {
    TouchButton& gas = rig.AddButton("Gas", KeyCode::None);
    gas.targetAxis = "Vertical";
    gas.Press();
    // The id is passed in and out: a successful lookup stores the index for the next call, and a
    // failed one sets it back to -1, as the stale 3 further down shows.
    int cachedId = -1;
    AxisConfig* vertical = rig.GetAxisConfig("Vertical", cachedId);
    ASSERT_NE(vertical, nullptr);
    EXPECT_GE(cachedId, 0);
    EXPECT_EQ(rig.GetAxisConfig("Vertical", cachedId), vertical);
    vertical->scale = -1.0f;
    rig.GetAxisConfig("Horizontal")->scale = 1.7f;
    source.SetAxis("Horizontal", 1.0f);
    Input::Poll();
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.7f);
    // Touch and keyboard together still read at most the full scale.
    source.SetAxis("Vertical", 1.0f);
    Input::Poll();
    // Touch gives 1 and the keyboard gives 1, yet the result is -1 and not -2: the two are held to
    // 1 together before the scale of -1 applies.
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    // An axis the rig lacks reads the platform alone; an unknown one reads 0.
    source.SetAxis("Jump", 1.0f);
    Input::Poll();
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
    int missing = 3;
    EXPECT_EQ(rig.GetAxisConfig("Nope", missing), nullptr);
    EXPECT_EQ(missing, -1);
}

TEST_F(InputRigTest, SteeringWheelFollowsTheFingerWithinItsLimitsAndSpringsBack) {
    TouchSteeringWheel& wheel = rig.AddSteeringWheel("Wheel");
    wheel.maxTurnAngle = 90.0f;
    wheel.Hold(45.0f);
    Input::Poll(0.1f);
    // The value is the angle over the largest turn: 45 / 90 = 0.5. Holding at 400 degrees then
    // stops at 90.
    EXPECT_FLOAT_EQ(wheel.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    wheel.Hold(400.0f);
    Input::Poll(0.1f);
    EXPECT_FLOAT_EQ(wheel.angle(), 90.0f);

    // At 100 degrees a second, half a second turns the wheel 50 degrees from 90 towards -90, which
    // leaves 40. The next two seconds allow 200 degrees, more than the 130 remaining, so it
    // arrives at -90 and stays there.
    wheel.limitTurnSpeed = true;
    wheel.maxTurnSpeed = 100.0f;
    wheel.Hold(-90.0f);
    Input::Poll(0.5f);
    EXPECT_FLOAT_EQ(wheel.angle(), 40.0f);
    Input::Poll(2.0f);
    EXPECT_FLOAT_EQ(wheel.GetValue(), -1.0f);

    // From full lock the return takes maxReturnTime; half of it leaves half the angle.
    wheel.maxReturnTime = 1.25f;
    wheel.Release();
    Input::Poll(0.625f);
    EXPECT_NEAR(wheel.GetValue(), -0.5f, 1e-5f);
    Input::Poll(0.625f);
    EXPECT_EQ(wheel.GetValue(), 0.0f);
    // A further poll after the wheel is centred shows that the return does not swing past 0.
    Input::Poll(0.5f);
    EXPECT_EQ(wheel.GetValue(), 0.0f);
}

TEST(TiltInputTest, AnalogRangeMapsTheTiltAngle) {
    struct Case {
        Vector2 range;
        float tilt;
        float expected;
    };
    // In the range, x is the tilt for full value and y the tilt below which nothing happens.
    // Between them the value is (|tilt| - y) / (x - y) with the sign of the tilt: 25 in {45, 5}
    // gives 20 / 40 = 0.5, and -12.5 in {20, 5} gives -7.5 / 15 = -0.5. When both ends are 5 there
    // is no slope to divide by, so the value steps straight from 0 to 1.
    const Case cases[] = {
        {{45, 5}, 0, 0},    {{45, 5}, 5, 0},   {{45, 5}, 25, 0.5f}, {{45, 5}, -45, -1},
        {{45, 5}, 80, 1},   {{20, 5}, -12.5f, -0.5f}, {{5, 5}, 6, 1}, {{5, 5}, 4, 0},
    };
    for (const Case& c : cases) {
        TiltInput tilt;
        tilt.analogRange = c.range;
        tilt.Update(c.tilt);
        EXPECT_FLOAT_EQ(tilt.value(), c.expected) << "range " << c.range.x << "," << c.range.y << " tilt " << c.tilt;
    }
}

TEST_F(InputRigTest, TiltFeedsItsAxisFromTheSourcesTilt) {
    rig.tilt().enableSwitch = "TL";
    rig.SetSwitchState("TL", true);
    source.SetTilt(-25.0f);
    Input::Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
}

TEST(InputRigLifetimeTest, ADestroyedRigIsNoLongerActive) {
    auto rig = std::make_unique<InputRig>();
    InputRig::SetActive(rig.get());
    // Copying the active rig must not make the copy active, nor may the copy keep the slot filled
    // once the original is gone.
    InputRig copy(*rig);
    EXPECT_EQ(InputRig::active(), rig.get());
    rig.reset();
    EXPECT_EQ(InputRig::active(), nullptr);
    // Polling after the rig's death shows that `Input` copes with having no active rig.
    Input::Poll();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::Reset();
}

TEST(SpriteSetTest, ShownLookFollowsKindPressAndDirection) {
    SpriteSet button;
    button.neutral.sprite = "n";
    button.pressed.sprite = "p";
    EXPECT_EQ(button.Shown(false).sprite, "n");
    EXPECT_EQ(button.Shown(true).sprite, "p");
    // A look that is switched off falls back to the neutral one, for buttons and for joystick
    // directions alike.
    button.pressed.enabled = false;
    EXPECT_EQ(button.Shown(true).sprite, "n");

    SpriteSet arrows;
    arrows.kind = SpriteAnimatorKind::Joystick;
    arrows.neutral.sprite = "n";
    arrows.left.sprite = "l";
    arrows.right.sprite = "r";
    EXPECT_EQ(arrows.Shown(true, -1).sprite, "l");
    EXPECT_EQ(arrows.Shown(true, 1).sprite, "r");
    EXPECT_EQ(arrows.Shown(false, 0).sprite, "n");
    arrows.right.enabled = false;
    EXPECT_EQ(arrows.Shown(true, 1).sprite, "n");
}

}  // namespace
