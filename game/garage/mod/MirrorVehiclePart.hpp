// A rear-view mirror surface of a mod vehicle, with the placement of its mirror camera.
#pragma once

#include "game/garage/mod/VehiclePart.hpp"

class MirrorVehiclePart : public VehiclePart {
public:
    /// The mirror camera's local position.
    engine::Vector3 cameraPosition;
    /// The mirror camera's local Euler angles in degrees.
    engine::Vector3 cameraRotation;

    bool IsEditableTransform() const override { return true; }
    static const std::vector<MODButtonMethod>& ButtonMethods();

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
