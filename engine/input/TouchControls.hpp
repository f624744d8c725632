// The small controls of the touch-input rig: axis configurations, key-emulating buttons and the tilt.
#pragma once

#include <string>

#include "engine/input/KeyCode.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

/// A virtual axis of the rig. Its reading is (the platform axis of the same name + what the rig's
/// controls feed it this frame), clamped to -1 .. 1, times `scale`; so a scale of -1 swaps its
/// direction and a scale above 1 reads beyond ±1.
struct AxisConfig {
    std::string name;
    float scale = 1.0f;

    /// What the rig's controls feed the axis this frame (written by the rig's update).
    float touchValue = 0.0f;
};

/// An on-screen button. While pressed it holds `emulatedKey` (so the key reads as down in the frame of
/// the press, held after and up in the frame after the release) and feeds `axisValue` to `targetAxis`.
/// A press and release between two frames still counts as one frame of pressing.
class TouchButton {
public:
    std::string name;
    KeyCode emulatedKey = KeyCode::None;
    /// When not empty, the axis this button feeds while pressed (pedals feed "Fire2" and "Fire3").
    std::string targetAxis;
    float axisValue = 1.0f;
    /// When not empty, the button counts only while the rig's switch state of this name is on.
    std::string enableSwitch;

    void Press();
    void Release();
    /// Press and release: pressed for exactly the next frame.
    void Tap();
    bool isPressed() const { return held_; }

    /// True when the button counts as pressed in the frame being sampled; clears a pending tap.
    bool SampleFrame();

private:
    bool held_ = false;
    bool latched_ = false;
};

/// Steering by tilting the device. `analogRange` is (full, dead) in degrees: tilts up to `dead` read 0,
/// and the reading rises to ±1 at `full` degrees.
class TiltInput {
public:
    std::string targetAxis = "Horizontal";
    /// When not empty, the tilt counts only while the rig's switch state of this name is on.
    std::string enableSwitch;
    Vector2 analogRange{45.0f, 5.0f};

    /// Takes the device's sideways tilt of this frame, in degrees, positive to the right.
    void Update(float tiltDegrees);
    float value() const { return value_; }

private:
    float value_ = 0.0f;
};

/// One look of a touch control's sprite: whether it is used, which sprite, its tint and its scale.
struct SpriteConfig {
    bool enabled = true;
    std::string sprite;
    Color color = Color::white();
    float scale = 1.0f;
};

/// Buttons and the steering wheel have a neutral and a pressed look; joystick-style arrows have a
/// neutral look and one per direction.
enum class SpriteAnimatorKind { Button, SteeringWheel, Joystick };

/// The looks of one touch control and which one shows.
struct SpriteSet {
    SpriteAnimatorKind kind = SpriteAnimatorKind::Button;
    SpriteConfig neutral;
    SpriteConfig pressed;
    SpriteConfig left;
    SpriteConfig right;

    /// The look shown: for a joystick the look of the direction of `direction` (negative left, positive
    /// right) when that look is enabled; for the others the pressed look while pressed, when enabled;
    /// otherwise the neutral look.
    const SpriteConfig& Shown(bool isPressed, float direction = 0.0f) const;
};

}  // namespace engine
