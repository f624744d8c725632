// The walking driver's camera rig: follows the character, turned and raised by dragging the pointer.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

/// Mounts the main camera in `inner_CameraPosition` inside the pivot `CameraPosition`. Every frame
/// after Init the pivot follows the character; while the primary button is held a horizontal drag
/// turns the pivot and a vertical drag moves the mount up and back within limits, and the camera
/// looks at a point 2 m above the character. Between drags the camera keeps its aim.
class DriverActivityCameraController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> CameraPosition;
    engine::Ref<engine::GameObject> inner_CameraPosition;
    float Panning_Speed = 10.0f;
    engine::Ref<engine::GameObject> Dummy;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> Target;
    engine::Vector3 first_position{};
    engine::Vector3 rotation{};
    bool isInitialized = false;

    void Init();
    void SetCameraView();
    engine::GameObject* GetCamPos() const { return CameraPosition.get(); }
    void SetTarget(engine::GameObject* target) { Target = engine::Ref<engine::GameObject>(target); }

    void Awake() override;
    void Update() override;

private:
    void Drag();
};
