// Records the start time of day a title-screen button was bound to.
#pragma once

#include "engine/core/Behaviour.hpp"

class TodSelection : public engine::Behaviour {
public:
    /// Sets the title controller's `daySetting` to seconds; nothing without a title controller.
    void ChooseTod(float seconds);
};
