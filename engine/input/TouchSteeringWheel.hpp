// The on-screen steering wheel of the touch controls: turned by a finger, springs back when let go.
#pragma once

#include <string>

namespace engine {

/// A wheel that a finger turns towards an angle. While held, the wheel follows the finger's angle within
/// ±`maxTurnAngle` degrees, at most `maxTurnSpeed` degrees a second when `limitTurnSpeed` is on. When let
/// go it returns to the centre, taking `maxReturnTime` seconds from full lock (less from a smaller angle).
/// Its value is the angle over the maximum angle, -1 .. 1, positive to the right.
class TouchSteeringWheel {
public:
    std::string name = "SteeringWheel";
    /// The rig axis the wheel feeds.
    std::string targetAxis = "Horizontal";
    /// When not empty, the wheel counts only while the rig's switch state of this name is on.
    std::string enableSwitch;
    bool limitTurnSpeed = false;
    float maxTurnSpeed = 720.0f;
    float maxTurnAngle = 90.0f;
    float maxReturnTime = 0.25f;

    /// A finger holds the wheel and turns it towards `angleDegrees`.
    void Hold(float angleDegrees);
    void Release();
    bool isPressed() const { return pressed_; }

    /// Moves the wheel by one frame of `deltaTime` seconds.
    void Update(float deltaTime);

    /// Current angle in degrees, positive to the right.
    float angle() const { return angle_; }
    /// Current value, -1 .. 1.
    float GetValue() const;

private:
    bool pressed_ = false;
    float targetAngle_ = 0.0f;
    float angle_ = 0.0f;
};

}  // namespace engine
