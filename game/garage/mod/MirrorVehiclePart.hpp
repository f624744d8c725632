// A rear-view mirror surface of a mod vehicle, with the placement of its mirror camera.
#pragma once

#include <memory>

#include "game/garage/mod/VehicleMirrors.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class MirrorVehiclePart : public VehiclePart {
public:
    /// The mirror camera's local position.
    engine::Vector3 cameraPosition;
    /// The mirror camera's local Euler angles in degrees.
    engine::Vector3 cameraRotation;

    /// The mirror registered at construction.
    std::shared_ptr<VehicleMirrors::Mirror> mirror;

    /// Registers the surface with the vehicle's mirrors, then places the camera.
    void PrepareVehicleConstruction() override;
    /// The mirror camera goes to cameraPosition, turned by cameraRotation.
    void AfterAnyFieldEdited() override;
    /// The mirror camera's transform (the part's own before construction).
    engine::Transform& GetEditableTransform() override;
    /// Reads cameraPosition and cameraRotation back from where the camera is.
    void OnTransformGizmoMoved() override;
    /// Moves the camera to the centre of the surface's meshes and keeps that place.
    void PlaceToSurfaceCenter();
    bool IsEditableTransform() const override { return true; }
    static const std::vector<MODButtonMethod>& ButtonMethods();

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
