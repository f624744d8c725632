// Cameras: projection, conversions between world, viewport and screen, and drawing on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Matrix4x4.hpp"

namespace engine {

class RenderTexture;
struct DrawFrame;

/// There is no sky: Skybox clears to the background colour as SolidColor does; Depth and Nothing keep
/// what the target holds.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A camera looks down its transform's forward. Viewport points run from (0, 0) bottom-left to (1, 1)
/// top-right, screen points in pixels of the target (the screen, or the target texture); z is the
/// distance in front of the camera. Nothing is drawn until `Render` or a read of pixels asks.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    int cullingMask = -1;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture;

    /// Width over height: the target's unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    /// The projection from the settings above, unless one was set (for example an off-centre one).
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& projection) { customProjection_ = projection; }
    void ResetProjectionMatrix() { customProjection_.reset(); }
    /// World to the camera's view space (OpenGL convention: looking down -z).
    Matrix4x4 worldToCameraMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// A ray from the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    /// Draws now into the target texture, or onto the screen.
    void Render();
    /// The frame this camera would hand to the backend for a target of the given size.
    DrawFrame BuildFrame(int width, int height, std::vector<std::shared_ptr<const void>>& keepAlive) const;

    /// Whether a picture drawn now would come from this camera: it is enabled, or it was switched off
    /// only since the previous frame (a camera enabled on alternate frames keeps showing its picture
    /// on the frames between, as a drawn texture keeps its last picture).
    bool drawsThisFrame() const;
    void OnDisable() override;

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Every enabled camera of the loaded scenes.
    static std::vector<Camera*> allCameras();

private:
    std::optional<float> aspect_;
    std::optional<Matrix4x4> customProjection_;
    std::int64_t switchedOffAt_ = -2;
};

}  // namespace engine
