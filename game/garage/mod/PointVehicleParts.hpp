// The predefined points of the vehicle template: passenger stair points and the driver's view point.
#pragma once

#include "game/garage/mod/VehiclePart.hpp"

/// A passenger stair point (type PassengersEntryPoint_Front or _Rear); the first one of each type with
/// `use` set is where passengers board on that side.
class DoorStairPointVehiclePart : public VehiclePart {
public:
    bool use = false;

    engine::Vector3 localPosition() const;
    void SetLocalPosition(engine::Vector3 position);

    bool IsEditableTransform() const override { return true; }
    bool IsPredefined() const override { return true; }
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// Where the driver's camera sits.
class DriverViewPointVehiclePart : public VehiclePart {
public:
    engine::Vector3 localPosition() const;
    void SetLocalPosition(engine::Vector3 position);
    /// Euler angles in degrees, each from 0 to below 360; setting it turns the object.
    engine::Vector3 localRotation() const;
    void SetLocalRotation(engine::Vector3 degrees);

    bool IsEditableTransform() const override { return true; }
    bool IsPredefined() const override { return true; }
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
