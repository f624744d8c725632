// The walking driver in its own scene: walking by keys, the animator's parameters, the walk to an
// objective and the camera rig's drag limits.
#include <gtest/gtest.h>

#include <set>

#include "content/scenes/WalkingDriverScene.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Animator.hpp"
#include "game/route/DriverActivity.hpp"
#include "game/route/DriverActivityCameraController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

// Loads the walking scene by itself and steers its driver and camera rig with simulated keys, axes
// and mouse positions, reading the results from transforms and animator parameters. The
// constructor looks both objects up only after a few steps, once the scene has loaded, and each
// test asserts the pointers it uses. Input stays held until it is released, so every walk or drag
// ends with a release and a step before the next begins.
class WalkingDriverTest : public MenuSceneFixture {
protected:
    WalkingDriverTest() {
        engine::SceneManager::LoadScene(WalkingDriverScene::kSceneName);
        Step(3);
        driver = engine::FindObjectOfType<DriverActivity>();
        rig = engine::FindObjectOfType<DriverActivityCameraController>();
    }
    /// Metres walked in one second holding the keys with the two axes.
    float WalkOneSecond(std::initializer_list<engine::KeyCode> keys, float h, float v) {
        const engine::Vector3 start = driver->transform().position();
        for (engine::KeyCode key : keys) Keys().Press(key);
        Keys().SetAxis("Horizontal", h);
        Keys().SetAxis("Vertical", v);
        Step(60);
        Keys().ReleaseAll();
        Keys().ClearAxis("Horizontal");
        Keys().ClearAxis("Vertical");
        Step();
        return (driver->transform().position() - start).magnitude();
    }

    DriverActivity* driver = nullptr;
    DriverActivityCameraController* rig = nullptr;
};

TEST_F(WalkingDriverTest, KeysWalkTheDriverFasterOnADiagonalAndIdleDrawsANewPoseEveryFrame) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->isInitialized) << "the driver starts its rig";
    engine::Animator* animator = driver->DriverAnimator.get();
    std::set<int> poses;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        poses.insert(animator->GetInteger("idle_random"));
    }
    EXPECT_EQ(driver->passengerState, DriverActivity::State::Idle);
    // Set equality demands that each of the three poses came up at least once in the 60 frames and
    // that no other value did.
    EXPECT_EQ(poses, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(animator->GetFloat("moveSpeed"), 0.0f);

    // Only the four keys walk: an axis alone moves nothing.
    EXPECT_NEAR(WalkOneSecond({}, 0.0f, 1.0f), 0.0f, 1e-4f);
    const float straight = WalkOneSecond({engine::KeyCode::W}, 0.0f, 1.0f);
    EXPECT_NEAR(straight, WalkingDriverScene::kWalkSpeed, 0.1f);
    // The keys are held by hand here because WalkOneSecond releases them before it returns, and
    // the walking state has to be read while they are down.
    Keys().Press(engine::KeyCode::W);
    Keys().SetAxis("Vertical", 1.0f);
    Step(2);
    EXPECT_EQ(driver->passengerState, DriverActivity::State::Walking);
    EXPECT_EQ(animator->GetInteger("idle_random"), 0);
    EXPECT_EQ(animator->GetFloat("moveSpeed"), WalkingDriverScene::kWalkSpeed);
    EXPECT_TRUE(driver->IsMoving);
    Keys().ReleaseAll();
    Keys().ClearAxis("Vertical");
    Step();
    const float diagonal = WalkOneSecond({engine::KeyCode::W, engine::KeyCode::D}, 1.0f, 1.0f);
    // The two axes are not normalised: (1, 1) has length 1.414, so a straight walk of 2 m becomes
    // about 2.83 m.
    EXPECT_NEAR(diagonal, straight * 1.41421f, 0.15f);
}

TEST_F(WalkingDriverTest, AVerticalDragKeepsTheCameraMountWithinItsHeightAndDepth) {
    ASSERT_NE(rig, nullptr);
    engine::Transform& mount = rig->inner_CameraPosition->transform();
    for (float direction : {1.0f, -1.0f}) {
        // The pointer is placed before the button goes down, so the drag starts without a jump.
        Keys().SetMousePosition({400.0f, 300.0f});
        Keys().Press(engine::KeyCode::Mouse0);
        // One pixel a frame for 600 frames carries the mount to its limit. The second drag starts
        // from the upper limit and so crosses the whole height range.
        for (int frame = 1; frame <= 600; ++frame) {
            Keys().SetMousePosition({400.0f, 300.0f + direction * static_cast<float>(frame)});
            Step();
        }
        // Ending the drag first keeps the pointer's return to the start from counting as drag
        // movement.
        Keys().ReleaseAll();
        Step();
        const engine::Vector3 local = mount.localPosition();
        EXPECT_GE(local.y, 0.5f - 1e-3f);
        EXPECT_LE(local.y, 5.0f + 1e-3f);
        EXPECT_GE(local.z, -5.0f - 1e-3f);
        EXPECT_LE(local.z, -1.0f + 1e-3f);
        EXPECT_NEAR(local.y, direction > 0.0f ? 5.0f : 0.5f, 0.05f) << "dragged to its limit";
    }
}

}  // namespace
