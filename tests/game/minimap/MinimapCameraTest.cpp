// The minimap camera above the bus: looking down, turning the short way with the way of travel.
#include "game/minimap/MinimapCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "support/GameFixture.hpp"

namespace {

// Moves a bare target object and steps the camera by hand, so the outcome depends only on
// positions, rotations and dt. The constructor makes both objects, Reset gives the camera its
// target or none, and Drive moves the target before it calls Follow once. That order matters,
// because the heading of travel has to come from the change of position since the last step.
class MinimapCameraTest : public GameFixture {
protected:
    MinimapCameraTest() {
        target = engine::GameObject::Create("Bus");
        camera = engine::GameObject::Create("MinimapCamera")->AddComponent<MinimapCamera>();
        camera->SetEnabled(false);  // stepped by hand
    }
    /// Moves the target `metres` along `heading` and follows for one step of `dt`.
    void Drive(float heading, float metres, float dt = 0.1f) {
        // Heading 0 is +z and 90 is +x. The target's own rotation stays untouched, so travel and
        // yaw can disagree.
        const float rad = heading * 3.14159265f / 180.0f;
        target->transform().SetPosition(target->transform().position() +
                                        engine::Vector3(std::sin(rad), 0.0f, std::cos(rad)) * metres);
        camera->Follow(dt);
    }
    float CameraYaw() const { return camera->transform().eulerAngles().y; }
    static float Signed(float degrees) {
        // fmod keeps the sign of its argument, hence the added 360: -340 gives 20, while 350 stays
        // 350 and becomes -10 below.
        const float d = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }

    engine::GameObject* target = nullptr;
    MinimapCamera* camera = nullptr;
};

TEST_F(MinimapCameraTest, TheCameraLooksDownFromAboveTheBusAndTurnsTheShortWay) {
    target->transform().SetEulerAngles({0.0f, 350.0f, 0.0f});
    camera->transform().SetEulerAngles({90.0f, 350.0f, 0.0f});
    camera->Reset(&target->transform());
    for (int i = 0; i < 40; ++i) Drive(10.0f, 1.5f);
    EXPECT_NEAR(Signed(CameraYaw() - 10.0f), 0.0f, 1.0f) << "350 to 10 degrees by +20";
    EXPECT_NEAR(camera->transform().eulerAngles().x, 90.0f, 0.01f);
    const engine::Vector3 at = target->transform().position();
    EXPECT_NEAR(camera->transform().position().x, at.x, 1e-3f);
    EXPECT_NEAR(camera->transform().position().z, at.z, 1e-3f);
    EXPECT_NEAR(camera->transform().position().y, at.y + camera->height, 0.5f);
    // The turn went through 0, never through 180.
    camera->transform().SetEulerAngles({90.0f, 350.0f, 0.0f});
    // One step from 350 may end anywhere between -10 and 10; more than a degree the long way round
    // would break the limit.
    Drive(10.0f, 1.5f);
    EXPECT_LT(std::fabs(Signed(CameraYaw())), 11.0f);
}

TEST_F(MinimapCameraTest, StandingStillKeepsTheHeadingUnlessTheCameraFollowsTheYaw) {
    camera->Reset(&target->transform());
    for (int i = 0; i < 40; ++i) Drive(90.0f, 1.5f);
    const float heading = camera->m_smoothTargetAngle;
    EXPECT_NEAR(heading, 90.0f, 1.0f);
    target->transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
    // The yaw of 200 and the crawl towards 0 both differ from the kept 90, so following either
    // would show.
    for (int i = 0; i < 20; ++i) Drive(0.0f, 0.05f);  // 0.5 m/s: standing
    EXPECT_FLOAT_EQ(camera->m_smoothTargetAngle, heading);
    camera->followVelocity = false;
    for (int i = 0; i < 40; ++i) Drive(0.0f, 0.0f);
    EXPECT_NEAR(Signed(CameraYaw() - 200.0f), 0.0f, 1.0f);
}

TEST_F(MinimapCameraTest, WithoutATargetNothingMoves) {
    camera->Reset(nullptr);
    camera->transform().SetPosition({1.0f, 2.0f, 3.0f});
    camera->Follow(0.1f);
    EXPECT_FALSE(camera->playerLoaded);
    EXPECT_EQ(camera->transform().position(), engine::Vector3(1.0f, 2.0f, 3.0f));
}

}  // namespace
