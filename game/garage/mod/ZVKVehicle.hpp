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
struct VehicleData;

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

    bool IsManualTransmission() const { return isManualTransmission; }
    /// Enables the manual gearbox and disables the automatic one when true, the reverse when false.
    void SetIsManualTransmission(bool manual);

    /// Gives every active object below and including `model` its part, typed by the data's name table.
    static void FillVehicleParts(engine::GameObject& model, const VehicleData& vehicleData);
    /// Adds the part class of the object's type in the data (a plain part, NotUsed, when it has none).
    static VehiclePart* AssignPartType(engine::GameObject& object, const VehicleData& vehicleData);
    /// Loads each part's group (by its object's name), inactive parts included.
    static void LoadPartsFields(engine::GameObject& root, const VehicleData& vehicleData);
    /// Every part below the vehicle, inactive ones included, gets this vehicle.
    void AssignThisVehicleToItParts();

    /// Makes the built vehicle drivable: each part prepares itself; with a collider part and at least one
    /// active wheel part the controller drives those wheels and the body is dynamic, else the controller
    /// is off and the body kinematic. The automatic gearbox is chosen.
    void ConstructVehicle();
    /// True when the last construction found a collider and wheels.
    bool isComplete() const { return complete_; }
    /// Puts the vehicle at the world origin, unturned, and restarts its controller.
    void ResetPosition();
    void UpdateLodVisibility(bool isExteriorCamera, int qualityLevel, bool isNetworkOpponent);

private:
    bool complete_ = false;
};
