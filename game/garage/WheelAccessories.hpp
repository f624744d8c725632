// Ties tyre and rim accessories to the bus's physics wheels and hides tyre parts under wide rims.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine
class AccessoryContainer;
class VehicleAccessoryController;

/// On a tyre accessory's template: the visual tyres wheels can drive and the parts hidden by wide rims.
class TireObject : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> tires;
    std::vector<engine::Ref<engine::GameObject>> toggleParts;
    void ToggleParts(bool value);
};

/// On a rim accessory's template: one rim per wheel position.
class VelgObject : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> velgs;
};

/// Which tyre and rim containers and objects belong to one physics wheel.
struct WheelContainerReference {
    std::string wheelPart;
    std::string tireContainerID;
    int tireObjectIndex = 0;
    std::string velgContainerID;
    int velgObjectIndex = 0;
};

/// Beside the vehicle controller: after the accessories are fitted, the fitted tyres become the
/// visible wheels (with their rims parented under them).
class WheelRegistration : public engine::Behaviour {
public:
    engine::Ref<engine::VehicleController> vController;
    std::vector<WheelContainerReference> wheelContainers;

    void Awake() override;
    void OnDestroy() override;
    void RegisterWheel(VehicleAccessoryController& controller);

private:
    void OnAccessoriesLoaded(const GameplayEvent::OnAccessoriesLoaded& message);
};

/// On a bus model: hides the tyre's toggle parts while a wide rim (type 17) sits in the rim container.
class TireRimLink : public engine::Behaviour {
public:
    static constexpr int WideRimType = 17;
    engine::Ref<AccessoryContainer> tireContainer;
    engine::Ref<AccessoryContainer> rimContainer;

    /// Hooks CheckRimType to both containers (again: the old hooks go first). Runs when created;
    /// a builder that sets the containers afterwards calls it itself.
    void Link();
    void Awake() override;
    void OnDestroy() override;
    void CheckRimType();
    void ToggleTireParts(bool value);
};
