// The rain scheduler of a route; so far only the fields that the saved weather record copies.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "game/world/RainGeneratorState.hpp"

/// Rain scheduler of the day/night object.
class RainGenerator : public engine::Behaviour {
public:
    using State = RainLevel;

    int targetStateIndex = 0;
    State state = State::Stop;
    float timeToRain = 0.0f;
    float timeToChange = 0.0f;
    float rainDuration = 0.0f;

    /// Storms are never scheduled.
    bool isStorm() const { return false; }
};
