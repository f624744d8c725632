/*
 * Checks how a camera maps between world, viewport and screen, using a 200 by 100 target so that
 * the aspect is 2 and the expected numbers stay simple. Points are projected, compared with worked
 * values and, where they lie in front, taken back to the world. Further tests cover rays, a
 * replaced projection matrix, the aspect override and the lookup of the main camera.
 */
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderTexture.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class CameraTest : public busgame::test::EngineFixture {
protected:
    CameraTest() {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->targetTexture = std::make_shared<RenderTexture>(200, 100);
    }
    Camera* camera;
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(CameraTest, WorldToViewportAndScreenTable) {
    // Vertical field of view 90: at distance d the view spans d up and down, 2d left and right (aspect 2).
    camera->fieldOfView = 90;
    struct Case {
        const char* what;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        bool ortho;
        Vector3 world;
        Vector3 viewport;
    };
    // Viewport x is 0.5 plus the sideways offset over the full view width. At depth 10 that width
    // is 40, so offset 20 gives 1.0. Turned right by 90 degrees, {10, 0, 10} has depth 10 and
    // offset -10, which gives 0.5 - 0.25 = 0.25. Orthographic size 5 makes a view 20 wide and 10
    // high at any depth: 5 / 20 gives 0.75 and -2.5 / 10 gives 0.25.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, false, {20, 0, 10}, {1.0f, 0.5f, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, false, {0, 10, 10}, {0.5f, 1.0f, 10}},
        {"moved camera", {5, 1, -10}, {0, 0, 0}, false, {5, 1, 0}, {0.5f, 0.5f, 10}},
        {"turned right: +x is ahead", {0, 0, 0}, {0, 90, 0}, false, {10, 0, 0}, {0.5f, 0.5f, 10}},
        {"turned right: +z is on the left", {0, 0, 0}, {0, 90, 0}, false, {10, 0, 10}, {0.25f, 0.5f, 10}},
        {"behind has negative depth", {0, 0, 0}, {0, 0, 0}, false, {0, 0, -3}, {0.5f, 0.5f, -3}},
        {"orthographic size 5", {0, 0, 0}, {0, 0, 0}, true, {5, -2.5f, 3}, {0.75f, 0.25f, 3}},
    };
    for (const Case& c : cases) {
        camera->transform().SetPositionAndRotation(c.cameraPosition, Quaternion::Euler(c.cameraEuler));
        camera->orthographic = c.ortho;
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, c.what);
        const Vector3 screen = camera->WorldToScreenPoint(c.world);
        ExpectNear(screen, {c.viewport.x * 200, c.viewport.y * 100, c.viewport.z}, c.what);
        if (c.viewport.z > 0) ExpectNear(camera->ScreenToWorldPoint(screen), c.world, c.what);
    }
}

TEST_F(CameraTest, ScreenPointToRayGoesThroughTheProjectedPoint) {
    camera->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 30, 0));
    for (Vector3 world : {Vector3{1, 2, 13}, Vector3{8, -1, 9}, Vector3{-4, 5, 20}}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const Ray ray = camera->ScreenPointToRay(screen);
        const Vector3 toPoint = (world - ray.origin).normalized();
        ExpectNear(ray.direction, toPoint, "ray towards the point");
        // Away from the centre, a point on the near plane is farther from the camera than the near
        // distance, hence a lower bound and not an equality.
        EXPECT_GE((ray.origin - camera->transform().position()).magnitude(), camera->nearClipPlane - 1e-3f)
            << "starts on the near plane";
    }
    const Ray centre = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, camera->transform().forward(), "centre looks forward");
}

TEST_F(CameraTest, ProjectionCanBeSetOffCentreAndReset) {
    const Matrix4x4 own = camera->projectionMatrix();
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // A window shifted so that the camera's axis hits the left edge of the picture.
    camera->SetProjectionMatrix(Matrix4x4::Frustum(0, 0.6f, -0.15f, 0.15f, 0.3f, 1000));
    ExpectNear(camera->WorldToViewportPoint({0, 0, 10}), {0.0f, 0.5f, 10}, "axis on the left edge");
    const Ray ray = camera->ViewportPointToRay({0, 0.5f, 0});
    ExpectNear(ray.direction, Vector3::forward(), "left-edge ray runs along the axis");
    camera->ResetProjectionMatrix();
    EXPECT_EQ(camera->projectionMatrix(), own);

    camera->SetAspect(1);
    EXPECT_FLOAT_EQ(camera->aspect(), 1);
    camera->ResetAspect();
    // With neither an override nor a target, the aspect has to come from the screen.
    camera->targetTexture = nullptr;
    Screen::SetResolution(640, 480, false);
    EXPECT_FLOAT_EQ(camera->aspect(), 640.0f / 480.0f);
    Screen::Reset();
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // The fixture's own camera exists and is enabled, but it carries no tag and so does not count.
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    other->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
