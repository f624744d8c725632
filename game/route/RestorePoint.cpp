#include "game/route/RestorePoint.hpp"

#include "engine/core/Transform.hpp"

RestorePoint::RestorePoint() : object_(engine::GameObject::Create("RestorePoint")) {}

void RestorePoint::Set(const engine::Transform& player) {
    if (engine::Transform* own = Get()) {
        own->SetPosition(player.position());
        own->SetEulerAngles(player.eulerAngles());
    }
}

engine::Transform* RestorePoint::Get() const { return object_ ? &object_->transform() : nullptr; }
