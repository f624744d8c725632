/*
 * Keeps a pose on a scene object and overwrites its position and angles from the bus or from a
 * gate; both setters go through Get, so they do nothing once the object is gone.
 */
#include "game/route/RestorePoint.hpp"

#include "engine/core/Transform.hpp"
#include "game/core/Gate.hpp"

RestorePoint::RestorePoint() : object_(engine::GameObject::Create("RestorePoint")) {}

void RestorePoint::Set(const engine::Transform& player) {
    if (engine::Transform* own = Get()) {
        own->SetPosition(player.position());
        own->SetEulerAngles(player.eulerAngles());
    }
}

void RestorePoint::Set(const Gate& gate) {
    if (engine::Transform* own = Get()) {
        own->SetPosition(gate.position);
        own->SetEulerAngles(gate.activeEulerAngles);
    }
}

engine::Transform* RestorePoint::Get() const { return object_ ? &object_->transform() : nullptr; }
