// The vehicle camera on the gameplay scene's main camera; so far only its mode and target.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/bus/VehicleCameraMode.hpp"

/// Shows the player's bus. The game controller sets `target` to the spawned bus.
class ZORVEKVehicleCameraController : public engine::Behaviour {
public:
    using Mode = VehicleCameraMode;

    /// The requested camera mode; only 0 to 4 are valid.
    Mode mode = Mode::SmoothFollow;
    /// The object whose transform the camera follows; absent before a bus is spawned.
    engine::Ref<engine::GameObject> target;
};
