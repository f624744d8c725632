/*
 * Turns a transform and a set of lens settings into view and projection matrices, maps points
 * between world, viewport and screen with them, and collects the lights and draws of one frame.
 * The matrices are worked out afresh on each call, so a changed field or transform takes effect at
 * once with no refresh step. BuildFrame uses the same two matrices as the world conversions. The
 * screen variants only scale by the pixel size and lean on the viewport ones.
 */
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSettings.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return *customProjection_;
    if (orthographic) {
        // orthographicSize is half the height of the view: size 5 with aspect 2 covers y from -5
        // to 5 and x from -10 to 10.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale keeps the object's own scale from stretching the view. The z flip is applied
    // after the inverse, so a point 5 units ahead ends up at eye z = -5.
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Matrix4x4 view = worldToCameraMatrix();
    const Vector3 eye = view.MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4{eye.x, eye.y, eye.z, 1.0f};
    // Under perspective, w is zero for a point level with the camera; dividing by 1 instead avoids
    // a division by zero.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    const Vector3 nearPoint = inv.MultiplyPoint({x, y, -1});
    const Vector3 farPoint = inv.MultiplyPoint({x, y, 1});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Ray ray = ViewportPointToRay(viewport);
    // The ray starts on the near plane; walk to the asked distance in front of the camera.
    const Vector3 forward = transform().forward();
    const float along = Vector3::Dot(ray.direction, forward);
    const float nearDistance = Vector3::Dot(ray.origin - transform().position(), forward);
    if (along == 0.0f) return ray.origin;
    // Depth is measured along forward while the ray may slant, so the gap is divided by the ray's
    // progress along forward: depth 10, near distance 0.3 and progress 0.5 give (10 - 0.3) / 0.5 =
    // 19.4.
    return ray.GetPoint((viewport.z - nearDistance) / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

DrawFrame Camera::BuildFrame(int width, int height, std::vector<std::shared_ptr<const void>>& keepAlive) const {
    DrawFrame frame;
    frame.width = width;
    frame.height = height;
    frame.clearColor = clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor;
    frame.background = backgroundColor;
    frame.view = worldToCameraMatrix();
    frame.projection = projectionMatrix();
    frame.fog = RenderSettings::fog;
    frame.fogColor = RenderSettings::fogColor;
    frame.fogStart = RenderSettings::fogStartDistance;
    frame.fogEnd = RenderSettings::fogEndDistance;
    frame.cameraPosition = transform().position();
    for (Light* light : FindObjectsOfType<Light>()) {
        if (light->enabled() && (light->cullingMask & cullingMask) != 0) frame.lights.push_back(light->ToDrawLight());
    }
    DrawCollector collector{transform().position(), &frame, {}};
    for (Renderer* r : FindObjectsOfType<Renderer>()) {
        // Masking the layer with 31 keeps the shift within the int's bits; layer 3 tests the bit
        // worth 8.
        if (!r->enabled() || (cullingMask & (1 << (r->gameObject().layer() & 31))) == 0) continue;
        r->CollectDraws(collector);
    }
    keepAlive = std::move(collector.keepAlive);
    return frame;
}

bool Camera::drawsThisFrame() const {
    if (!gameObject().activeInHierarchy()) return false;
    // Switched off in frame 10, the camera still counts in frame 11 (10 >= 10) but not in frame 12
    // (10 >= 11). The starting value of -2 fails this test even in frame 0.
    return enabled() || switchedOffAt_ >= Time::frameCount() - 1;
}

void Camera::OnDisable() { switchedOffAt_ = Time::frameCount(); }

void Camera::Render() { Graphics::RenderCamera(*this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

}  // namespace engine
