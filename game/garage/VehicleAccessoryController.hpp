// Applies the player's bought accessories and cosmetics to the spawned bus.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"

/// Sits below the bus's visual effects and above its accessory mount points.
class VehicleAccessoryController : public engine::Behaviour {
public:
    /// Id of the bus this controller belongs to.
    std::string busID;

    /// Applies the player's accessories, custom colours, texts and strobe colours of `busID`.
    /// The bus templates carry no accessory containers yet, so there is nothing to mount on.
    void SetBusAccessories();
};
