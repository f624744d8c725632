// A test scene's tool for the cinematic camera: start the shots, shuffle them, and back the camera off
// while something stands between it and the target.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class CinematicCameraPlaceholder;
class CinematicController;
class CinematicPosition;

class TestCameraCinematic : public engine::Behaviour {
public:
    static constexpr float kBackOffDistance = 100.0f;
    static constexpr float kBackOffSpeed = 10.0f;

    engine::Ref<engine::Button> CinematicButton, TestShuffleOrder;
    engine::Ref<CinematicController> cinematicController;
    engine::Ref<engine::GameObject> MainCamera, Target;
    /// Camera minus target at start.
    engine::Vector3 Offset;
    engine::Ref<CinematicCameraPlaceholder> CamPlaceholder;
    std::vector<std::shared_ptr<CinematicPosition>> CinematicPositionList;
    bool isSetNewPos = false;

    void Start() override;
    void Update() override;

    void OnCinematicButtonClick();
    void TestShuffleOrderFunction();
    /// Something other than the target's own parts lies on the line from the camera to the target.
    static bool IsAnyObstacleInFront(const engine::GameObject& camera, const engine::GameObject& target);
};
