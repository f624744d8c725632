/*
 * Small per-frame effects on an object's transform: two spins, and a scale that makes up for
 * perspective shrinking.
 */
#include "game/world/Rotate.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    // Scaled by the frame time, so the turn is 100 a second at whatever frame rate.
    angle.y += engine::Time::deltaTime() * 100.0f;
    transform().SetEulerAngles(angle);
}

void rotation::Update() { transform().Rotate(Speed); }

void ScaleRelativeToCamera::Start() {
    initialScale = transform().localScale();
    if (cam == nullptr) cam = engine::Camera::main();
}

void ScaleRelativeToCamera::Update() {
    if (cam == nullptr) return;  // nothing to keep the size for
    const engine::Transform& c = cam->transform();
    // Depth along the view direction, not straight distance: with objectScale 0.1, an object 20
    // ahead is scaled by 2.
    const float d = engine::Vector3::Dot(transform().position() - c.position(), c.forward());
    transform().SetLocalScale(initialScale * (objectScale * d));
}
