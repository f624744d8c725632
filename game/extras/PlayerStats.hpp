// The floating nickname tag over another player's car.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Camera;
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine

/// Follows its target on screen after every frame's updates, shown only while the target is in front
/// of the main camera; destroys itself when the target or the camera is gone.
class PlayerStats : public engine::Behaviour {
public:
    engine::Ref<engine::Text> PlayerNameText;
    engine::Vector3 ScreenOffset{0.0f, 30.0f, 0.0f};
    std::string UserId;
    std::string Nickname;
    float _characterControllerHeight = 0.0f;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Vector3 _targetPosition;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Camera> _mainCamera;
    std::function<void(PlayerStats&)> OnDestroyed;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetTarget(engine::Transform& canvasParent, engine::Transform& target, const std::string& nickname,
                   const std::string& userId);
};
