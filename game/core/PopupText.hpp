// A timed message line: shows a text for a number of seconds of real time.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Text.hpp"

/// Shows a message and hides its own object again after the given real-time seconds. A second
/// Show before the first has elapsed starts a second countdown; the first still hides the text
/// when it elapses.
class PopupText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> displayText;

    /// Sets the text, activates this object and hides it after `lifeTime` seconds of real time.
    void Show(const std::string& msg, float lifeTime);

    void OnDisable() override;

private:
    engine::Routine HideAfter(float lifeTime);

    engine::RoutineHandle pendingHide_;
};
