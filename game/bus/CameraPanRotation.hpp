// The panning showroom camera of the menu scene; so far only its start flag.
#pragma once

#include "engine/core/Behaviour.hpp"

/// The showroom camera's pan; the title flow starts it each time the main menu opens.
class CameraPanRotation : public engine::Behaviour {
public:
    bool StartRotation = false;
};
