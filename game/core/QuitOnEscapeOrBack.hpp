// Quits the application when the Escape key (the device's back button) goes down.
#pragma once

#include "engine/core/Behaviour.hpp"

/// Checks the Escape key every frame.
class QuitOnEscapeOrBack : public engine::Behaviour {
public:
    void Update() override;
};
