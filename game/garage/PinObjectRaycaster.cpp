/*
 * Turns each new touch into an OnInteracted call on the object its camera ray hits, and separately
 * switches a sprite on one frame late. The two behaviours share no state.
 */
#include "game/garage/PinObjectRaycaster.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "game/garage/InteractablePin.hpp"

void PinObjectRaycaster::Awake() {
    // A camera assigned beforehand wins over the one on this object.
    if (!cam) cam = GetComponent<engine::Camera>();
}

void PinObjectRaycaster::Update() {
    if (!cam) return;
    for (const engine::Touch& touch : engine::Input::touches()) {
        // A finger held or dragged across a pin must not tap it again on later frames.
        if (touch.phase != engine::TouchPhase::Began) continue;
        const engine::Ray ray = cam->ScreenPointToRay({touch.position.x, touch.position.y, 0.0f});
        if (!engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, layerMask)) continue;
        engine::Collider* collider = hit.collider();
        if (collider == nullptr) continue;
        if (auto* target = collider->gameObject().GetComponent<IInteractable>()) target->OnInteracted();
    }
}

void PinRenderDelay::Start() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    StartRoutine(ShowLate());
}

engine::Routine PinRenderDelay::ShowLate() {
    co_await engine::NextFrame{};
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
}
