// The sprite animator of a touch control as a component: its looks and which one shows.
#pragma once

// Defined inline for the same reason as TouchInputRig: Behaviour comes from the core library, which
// itself builds on input.
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/input/InputRig.hpp"
#include "engine/input/TouchControls.hpp"

namespace engine {

/// The sprite animator of one touch control: its looks (kind, neutral, pressed, left, right) and the
/// name of the control it shows, a button or a steering wheel of the active rig.
class ButtonSpriteAnimator : public Behaviour, public SpriteSet {
public:
    std::string control;

    /// The look the control shows in this frame.
    const SpriteConfig& Current() const {
        InputRig* rig = InputRig::active();
        if (!rig || control.empty()) return neutral;
        if (const TouchButton* button = rig->FindButton(control)) {
            return Shown(button->isPressed(), button->isPressed() ? button->axisValue : 0.0f);
        }
        if (const TouchSteeringWheel* wheel = rig->FindSteeringWheel(control)) {
            return Shown(wheel->isPressed(), wheel->GetValue());
        }
        return neutral;
    }
};

}  // namespace engine
