/*
 * Keeps a name tag at its target's place on the screen. SetTarget must run before the first
 * LateUpdate, because a tag without a target destroys itself there; Start supplies the camera that
 * LateUpdate needs as well.
 */
#include "game/extras/PlayerStats.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"

void PlayerStats::Awake() { _canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>()); }

void PlayerStats::Start() { _mainCamera = engine::Ref<engine::Camera>(engine::Camera::main()); }

void PlayerStats::SetTarget(engine::Transform& canvasParent, engine::Transform& target, const std::string& nickname,
                            const std::string& userId) {
    Nickname = nickname;
    UserId = userId;
    transform().SetParent(&canvasParent, false);
    _targetTransform = engine::Ref<engine::Transform>(&target);
    if (PlayerNameText) PlayerNameText->SetText(Nickname);
}

void PlayerStats::LateUpdate() {
    if (!_targetTransform || !_mainCamera) {
        engine::Destroy(&gameObject());
        return;
    }
    if (!_canvasGroup) return;
    // A car that is switched off keeps its tag hidden even in front of the camera.
    if (!_targetTransform->gameObject().activeInHierarchy()) {
        _canvasGroup->alpha = 0.0f;
        return;
    }
    const engine::Transform& camera = _mainCamera->transform();
    // Positive when the target is on the side the camera faces. A point behind the camera can also
    // project to a screen position, so the tag is hidden there.
    if (engine::Vector3::Dot(camera.forward(), _targetTransform->position() - camera.position()) > 0.0f) {
        _targetPosition = _targetTransform->position() + engine::Vector3{0.0f, _characterControllerHeight, 0.0f};
        // The height is added in world space before projecting, ScreenOffset afterwards on the
        // screen.
        transform().SetPosition(_mainCamera->WorldToScreenPoint(_targetPosition) + ScreenOffset);
        // Only a fully hidden tag is reset, so a partial alpha set elsewhere stays.
        if (_canvasGroup->alpha <= 0.0f) _canvasGroup->alpha = 1.0f;
    } else {
        _canvasGroup->alpha = 0.0f;
    }
}

void PlayerStats::OnDestroy() {
    // Calling an empty std::function would throw, so having no listener is allowed.
    if (OnDestroyed) OnDestroyed(*this);
}
