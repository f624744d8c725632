// A wheel of a mod vehicle: a physics wheel copied from the vehicle's wheel source, turning the part's mesh.
#pragma once

#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class WheelVehiclePart : public VehiclePart {
public:
    /// The vehicle-physics wheel; made at construction.
    engine::VehicleWheel physicsWheel;
    float radius = 0.48717129f;
    float suspensionDistance = 0.35f;
    float mass = 20.0f;
    bool steer = false;
    bool handbrake = false;
    bool brake = true;
    bool drive = false;
    /// Made at construction: the part hangs under it, and the physics wheel moves it.
    engine::Ref<engine::Transform> pivot;

    /// Euler angles in degrees of the wheel mesh under its pivot; once the pivot exists setting it turns
    /// the mesh at once, before that it is only stored (construction applies it).
    engine::Vector3 localRotation() const { return localRotation_; }
    void SetLocalRotation(engine::Vector3 degrees);

    void PrepareVehicleConstruction() override;
    /// The wheel collider gets radius, suspension distance and mass; the physics wheel the four flags.
    void AfterAnyFieldEdited() override;
    /// Copies mass, radius, suspension distance and rotation (not the flags) to every other active wheel
    /// under the same root.
    void ApplyToAllWheels();
    static const std::vector<MODButtonMethod>& ButtonMethods();

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }

private:
    engine::Vector3 localRotation_;
};
