// Finds the pin a touch lands on through the camera and taps it; shows a pin's sprite a frame late.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

/// In the menu scene. Every touch that begins this frame casts a ray from the camera through its
/// screen point; the first collider hit on the layers of `layerMask` is tapped when its object has
/// an IInteractable component.
class PinObjectRaycaster : public engine::Behaviour {
public:
    int layerMask = engine::Physics::DefaultRaycastLayers;
    engine::Ref<engine::Camera> cam;
    engine::RaycastHit hit;

    void Awake() override;
    void Update() override;
};

/// Enables its sprite renderer one frame after it starts.
class PinRenderDelay : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    void Start() override;

private:
    engine::Routine ShowLate();
};
