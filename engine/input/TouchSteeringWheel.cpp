/*
 * Moves the wheel's angle frame by frame, towards the held angle or back to zero, and scales it to
 * an axis value. Hold and Release only record what the finger does; the angle changes in Update,
 * so GetValue reflects the last update.
 */
#include "engine/input/TouchSteeringWheel.hpp"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.hpp"

namespace engine {

void TouchSteeringWheel::Hold(float angleDegrees) {
    pressed_ = true;
    targetAngle_ = angleDegrees;
}

void TouchSteeringWheel::Release() { pressed_ = false; }

void TouchSteeringWheel::Update(float deltaTime) {
    const float maxAngle = std::fabs(maxTurnAngle);
    if (pressed_) {
        const float target = Mathf::Clamp(targetAngle_, -maxAngle, maxAngle);
        // An infinite step lets MoveTowards reach the target at once.
        const float step =
            limitTurnSpeed ? std::fabs(maxTurnSpeed) * deltaTime : std::numeric_limits<float>::infinity();
        angle_ = Mathf::MoveTowards(angle_, target, step);
    } else if (maxReturnTime <= 0.0f) {
        angle_ = 0.0f;
    } else {
        // The return speed is constant: 90 degrees in 0.25 s is 360 degrees a second, so coming
        // back from 45 takes 0.125 s.
        angle_ = Mathf::MoveTowards(angle_, 0.0f, maxAngle / maxReturnTime * deltaTime);
    }
    // Brings the angle back into range if maxTurnAngle was lowered since the last update.
    angle_ = Mathf::Clamp(angle_, -maxAngle, maxAngle);
}

float TouchSteeringWheel::GetValue() const {
    const float maxAngle = std::fabs(maxTurnAngle);
    return maxAngle > 0.0f ? Mathf::Clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f;
}

}  // namespace engine
