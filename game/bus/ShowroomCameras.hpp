// Small camera components for the views where the bus is shown rather than driven: look-around within
// limits, zoom with a slider and its gradual return, clipping planes that follow the main camera, and
// billboards that face the way the camera looks.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Slider.hpp"

/// Looks around by drag: `minRotAngle`/`maxRotAngle` limit the pitch (x) and the yaw (y). Without a drag
/// the rotation is left as it is, also when it lies outside the limits.
class CameraRotation : public engine::Behaviour {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float rotateSpeed = 3.0f;
    engine::Vector2 minRotAngle{-10.0f, -30.0f};
    engine::Vector2 maxRotAngle{10.0f, 30.0f};
    float inputX = 0.0f;
    float inputY = 0.0f;
    /// Pitch and yaw, degrees.
    float localOrbitX = 0.0f;
    float localOrbitY = 0.0f;

    static float GetInputForAxis(const std::string& axisName);
    void LateUpdate() override;
};

/// Moves its object along the local z axis; comes back to `defaultPosZ` when enabled (at once) and
/// after ResetZoom (gradually).
class CameraZoom : public engine::Behaviour {
public:
    float defaultPosZ = 14.0f;

    void Zoom(float z);
    /// Starts the gradual return when the object is active in the scene.
    void ResetZoom();
    void OnEnable() override;

private:
    engine::Routine ReturnToDefault();
    std::optional<engine::RoutineHandle> return_;
};

/// Drives the scene's CameraZoom from the slider on its own object.
class ZoomSlider : public engine::Behaviour {
public:
    engine::Ref<CameraZoom> cameraZoom;
    engine::Ref<engine::Slider> slider;

    void ChangeCameraZoom(float value);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<engine::ActionEvent<float>::ListenerId> listener_;
};

/// A second camera that keeps the main camera's near and far planes.
class TransparentFXCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    void Start() override;
    void LateUpdate() override;
};

/// Keeps its object facing the way the camera looks.
class CameraFacingBillboard : public engine::Behaviour {
public:
    /// The camera to face; the main camera when not set.
    engine::Ref<engine::Camera> m_Camera;
    void Start() override;
    void Update() override;
};
