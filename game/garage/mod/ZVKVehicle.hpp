// The root component of a mod vehicle: the vehicle-wide components and references its parts work with.
#pragma once

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/garage/mod/EditableEntity.hpp"

class VehicleLamps;
class VehicleLights;
class VehicleDoors;
class VehicleWipers;
class VehicleMirrors;
class VehicleSounds;
class VehicleTransmission;
class VehicleEngine;
class VehiclePart;

/// Sits on the root of the vehicle template; all references but model, isManualTransmission and parts
/// are set on the template.
class ZVKVehicle : public EditableEntity {
public:
    /// -1 selects the door-point placement from the door parts.
    int version = 0;
    engine::Ref<engine::GameObject> objectTemplate;
    engine::Ref<engine::VehicleController> controller;
    engine::Ref<VehicleLamps> lamps;
    engine::Ref<VehicleLights> lights;
    engine::Ref<VehicleDoors> doors;
    engine::Ref<VehicleWipers> wipers;
    engine::Ref<VehicleMirrors> mirrors;
    engine::Ref<VehicleSounds> sounds;
    engine::Ref<VehicleTransmission> autoTransmission;
    engine::Ref<VehicleTransmission> manualTransmission;
    bool isManualTransmission = false;
    engine::Ref<VehicleEngine> engine;
    engine::Ref<engine::Rigidbody> rigidBody;
    /// The wheel every wheel part copies for its physics wheel.
    engine::Ref<engine::GameObject> wheelSource;
    std::vector<engine::Ref<VehiclePart>> parts;
    engine::Ref<engine::Transform> driverViewPoint;
    /// The model object under the vehicle root, named "Model".
    engine::Ref<engine::GameObject> model;
};
