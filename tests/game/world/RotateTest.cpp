// The small world behaviours: spin per second, turn per frame, scale with depth before the camera.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "game/world/Rotate.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

// Runs four objects through the same frames to tell apart motion that follows scaled time from
// motion that follows the frame count. The first stretch runs at normal time scale and the second
// at zero, where the spinner must stand still while the turner goes on. The marker's scale depends
// on its distance from the tagged camera.
class RotateTest : public EngineFixture {};

TEST_F(RotateTest, SpinTurnAndScale) {
    engine::GameObject* spinner = engine::GameObject::Create("Spinner");
    spinner->transform().SetEulerAngles({10, 0, 5});
    spinner->AddComponent<Rotate>();
    engine::GameObject* turner = engine::GameObject::Create("Turner");
    turner->AddComponent<rotation>()->Speed = {0, 1, 0};
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    marker->transform().SetPosition({0, 0, 20});
    marker->AddComponent<ScaleRelativeToCamera>()->objectScale = 0.1f;

    Step(1);
    // Taken after the first step, so the 60 steps that follow are measured without the starting
    // frame.
    const float y0 = spinner->transform().eulerAngles().y;
    Step(60);
    EXPECT_NEAR(spinner->transform().eulerAngles().y - y0, 100.0f, 0.5f);
    EXPECT_NEAR(spinner->transform().eulerAngles().x, 10.0f, 0.01f);
    EXPECT_NEAR(spinner->transform().eulerAngles().z, 5.0f, 0.01f);
    EXPECT_NEAR(turner->transform().eulerAngles().y, 61.0f, 0.1f);  // one degree a frame
    // The camera stays at the origin, so the depth is 20 and the scale 20 x 0.1 = 2.
    EXPECT_NEAR(marker->transform().localScale().x, 2.0f, 1e-4f);

    engine::Time::SetTimeScale(0.0f);
    const float stood = spinner->transform().eulerAngles().y;
    const float turned = turner->transform().eulerAngles().y;
    Step(30);
    EXPECT_EQ(spinner->transform().eulerAngles().y, stood);
    EXPECT_NEAR(turner->transform().eulerAngles().y, turned + 30.0f, 0.1f);  // per frame, not per second
    // The time scale is static state, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace busgame::test
