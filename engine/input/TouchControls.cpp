/*
 * Holds the per-frame logic of the touch controls: buttons that remember a press until it is
 * sampled, a tilt turned into an axis value, and the choice of a sprite's look.
 */
#include "engine/input/TouchControls.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"

namespace engine {

void TouchButton::Press() {
    held_ = true;
    // Stays set through Release, so a press that ends before the next SampleFrame is still seen
    // there.
    latched_ = true;
}

void TouchButton::Release() { held_ = false; }

void TouchButton::Tap() {
    Press();
    Release();
}

// Sampling uses up the latch, so call it once per frame; a second call in the same frame would
// miss a tap.
bool TouchButton::SampleFrame() {
    const bool pressed = held_ || latched_;
    latched_ = false;
    return pressed;
}

void TiltInput::Update(float tiltDegrees) {
    const float full = std::fabs(analogRange.x);
    const float dead = std::fabs(analogRange.y);
    const float size = std::fabs(tiltDegrees);
    if (size <= dead || full <= dead) {
        // A range without room above the dead zone acts as a switch at the dead angle.
        value_ = size > dead ? Mathf::Sign(tiltDegrees) : 0.0f;
        return;
    }
    // With the range (45, 5), a tilt of -25 gives (25 - 5) / (45 - 5) = 0.5, so the value is -0.5.
    value_ = Mathf::Sign(tiltDegrees) * Mathf::Clamp01((size - dead) / (full - dead));
}

const SpriteConfig& SpriteSet::Shown(bool isPressed, float direction) const {
    if (kind == SpriteAnimatorKind::Joystick) {
        if (direction < 0.0f && left.enabled) return left;
        if (direction > 0.0f && right.enabled) return right;
        return neutral;
    }
    return isPressed && pressed.enabled ? pressed : neutral;
}

}  // namespace engine
