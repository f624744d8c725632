// The showroom's cameras: the pan's off-centre projection and its clamped tilt, the look-around that
// leaves an undragged view alone, and the zoom's gradual return.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Camera.hpp"
#include "game/bus/CameraPanRotation.hpp"
#include "game/bus/ShowroomCameras.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::EngineFixture;

class ShowroomCamerasTest : public EngineFixture {};

TEST_F(ShowroomCamerasTest, ThePanShiftsTheVanishingPointAndADragTiltsWithinItsLimits) {
    engine::GameObject* showroom = engine::GameObject::Create("ShowroomCamera");
    showroom->SetTag("MainCamera");
    auto* camera = showroom->AddComponent<engine::Camera>();
    // A fixed aspect keeps the expected matrix independent of the screen size.
    camera->SetAspect(16.0f / 9.0f);
    // Taken before the pan component exists, as the baseline for the shifted projection.
    const engine::Matrix4x4 centred = camera->projectionMatrix();
    auto* pan = showroom->AddComponent<CameraPanRotation>();
    engine::GameObject* preview = engine::GameObject::Create("BusPreview");
    pan->rotatingObject = engine::Ref<engine::GameObject>(preview);
    Step();
    ASSERT_TRUE(pan->StartRotation) << "it starts itself";
    const engine::Matrix4x4 shifted = camera->projectionMatrix();
    EXPECT_NEAR(shifted(0, 0), centred(0, 0), 1e-4f) << "the field of view stays";
    EXPECT_NEAR(shifted(1, 1), centred(1, 1), 1e-4f);
    // left = -w/2 - 0.25 gives (r + l) / (r - l) = -0.5 / w with w = 2 near / P[0,0].
    const float w = 2.0f * camera->nearClipPlane / centred(0, 0);
    EXPECT_NEAR(shifted(0, 2), -0.5f / w, 1e-4f);
    // The -1 in the bottom row shows that the shifted matrix is still a perspective one.
    EXPECT_NEAR(shifted(3, 2), -1.0f, 1e-6f);

    struct Case {
        float axis;
        int frames;
        float height;
    };
    // 0.05 per unit of drag and frame with the defaults, never above 4 or below -1.
    for (const Case& c : {Case{2.0f, 10, 1.0f}, Case{10.0f, 100, 4.0f}, Case{-10.0f, 100, -1.0f}}) {
        // Each case starts again from height 0. The first then gives 2 * 0.05 * 10 = 1, while the
        // others would reach 50 and -50 and stop at 4 and -1.
        showroom->transform().SetLocalPosition(engine::Vector3::zero());
        keys().SetAxis("Mouse Y", c.axis);
        Step(c.frames);
        EXPECT_NEAR(showroom->transform().localPosition().y, c.height, 1e-3f) << c.axis;
    }
    // The vertical drag ends first, so the next frame carries only the horizontal one.
    keys().SetAxis("Mouse Y", 0.0f);
    keys().SetAxis("Mouse X", 5.0f);
    Step();
    // Euler angles are read back between 0 and 360, so a turn of -1 degree appears as 359.
    EXPECT_NEAR(preview->transform().eulerAngles().y, 359.0f, 1e-2f) << "a drag to the right turns the bus by -1 degree";
}

TEST_F(ShowroomCamerasTest, TheLookAroundLeavesAnUndraggedViewAloneAndTheZoomComesBackGradually) {
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    auto* rotation = eye->AddComponent<CameraRotation>();
    const engine::Quaternion outside = engine::Quaternion::Euler(45.0f, 90.0f, 0.0f);
    // Set after the component was added: frames without a drag must not overwrite a view that was
    // set elsewhere.
    eye->transform().SetLocalRotation(outside);
    Step(3);
    // Compared by angle, because quaternions with opposite signs describe the same rotation.
    EXPECT_LT(engine::Quaternion::Angle(eye->transform().localRotation(), outside), 1e-3f);
    keys().SetAxis("Mouse X", 100.0f);
    Step();
    EXPECT_FLOAT_EQ(rotation->localOrbitY, rotation->maxRotAngle.y) << "a drag is clamped to the yaw limit";
    keys().SetAxis("Mouse X", 0.0f);

    engine::GameObject* zoomed = engine::GameObject::Create("ZoomCamera");
    auto* zoom = zoomed->AddComponent<CameraZoom>();
    EXPECT_FLOAT_EQ(zoomed->transform().localPosition().z, 14.0f) << "enabled at the resting depth";
    zoom->Zoom(7.0f);
    // The first step back is taken inside this call, before a frame runs: 7 + (14 - 7) / 2 = 10.5.
    // The Step below then adds half of the remaining 3.5.
    zoom->ResetZoom();
    // From half the depth the remaining gap halves every frame.
    EXPECT_NEAR(zoomed->transform().localPosition().z, 10.5f, 1e-3f);
    Step();
    EXPECT_NEAR(zoomed->transform().localPosition().z, 12.25f, 1e-3f);
    // After 60 more halvings the gap of 1.75 is far below what a float can resolve near 14, so the
    // depth can be compared as equal.
    Step(60);
    EXPECT_FLOAT_EQ(zoomed->transform().localPosition().z, 14.0f);
}

}  // namespace
