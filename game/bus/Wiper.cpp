/*
 * Moves a wiper arm and tells the rain material which band it crossed. Update turns the sweep time
 * into a rotation and a position; UpdateShader then reports the span between that position and the
 * last one reported, so it belongs after Update.
 */
#include "game/bus/Wiper.hpp"

#include <algorithm>

#include "engine/render/Material.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

Wiper::Wiper(ZORVEKVehicleVisualEffects& effect, engine::Transform& arm, engine::AnimationCurve curve,
             engine::Vector3 localRotEnd, std::string name)
    : vehicleEffect(&effect),
      transform(&arm),
      turnCurve(std::move(curve)),
      initialRot(arm.localRotation()),
      maxRot(engine::Quaternion::Euler(localRotEnd)),
      uniformName(std::move(name)) {}

void Wiper::Update(float animDelta) {
    const float value = turnCurve.Evaluate(animDelta);
    if (transform) {
        transform->SetLocalRotation(engine::Quaternion::Slerp(initialRot, maxRot, std::clamp(value, 0.0f, 1.0f)));
    }
    // Kept off both ends: a curve value of 0 is stored as 0.01, and 1.2 as 0.99 while the arm
    // stands at full turn.
    animPosition = std::clamp(value, 0.01f, 0.99f);
}

void Wiper::UpdateShader() {
    if (engine::Material* material = vehicleEffect->rainDropMaterial.get()) {
        // Ordering the two keeps From at or below To on the return stroke too: going from 0.6 to
        // 0.4 gives From 0.4 and To 0.6.
        material->SetFloat(uniformName + "To", std::max(animPosition, prevAnimPosition));
        material->SetFloat(uniformName + "From", std::min(animPosition, prevAnimPosition));
    }
    // Advanced even without a material, so a material that appears later doesn't get one band
    // covering all the skipped movement.
    prevAnimPosition = animPosition;
}
