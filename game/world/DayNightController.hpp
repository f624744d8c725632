// The route's day/night controller; so far only its rain scheduler and the hour of its sky clock.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/world/RainGenerator.hpp"

/// Component of the day/night template that the game controller instantiates for each route.
class DayNightController : public engine::Behaviour {
public:
    engine::Ref<RainGenerator> rainGenerator;
    /// Hour of the sky clock, 0 to 24.
    float hour = 0.0f;
};
