// One wheel's collision and suspension settings, on the object where the wheel hangs from the body.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {

/// The wheel's suspension top is this object's position; the wheel's centre hangs at most
/// `suspensionDistance` below it along the body's down direction, and the tyre touches the ground
/// `radius` below the centre. Spring (N/m) and damper (N·s/m) act along the suspension. A disabled wheel
/// collider does not touch the ground. The VehicleController reads these settings every physics step.
class WheelCollider : public Component {
public:
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float suspensionSpring = 35000.0f;
    float suspensionDamper = 4500.0f;
    /// Mass of the wheel in kg; it adds to the rolling inertia of a driven wheel.
    float mass = 20.0f;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    bool enabled_ = true;
};

}  // namespace engine
