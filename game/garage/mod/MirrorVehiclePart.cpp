/*
 * Links a mirror surface to the camera of the mirror registered for it. After registration, field
 * edits flow from the part to the camera, while gizmo moves and centring flow from the camera back
 * to the fields. Without a mirror that has a camera, neither direction does anything.
 */
#include "game/garage/mod/MirrorVehiclePart.hpp"

#include "engine/core/Transform.hpp"
#include "game/core/Util.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

void MirrorVehiclePart::PrepareVehicleConstruction() {
    if (vehicle && vehicle->mirrors) mirror = vehicle->mirrors->RegisterMirror(&gameObject(), partType);
    // Must follow the registration: it needs the mirror to be set, and it gives the new camera the
    // placement already held in the fields.
    AfterAnyFieldEdited();
}

void MirrorVehiclePart::AfterAnyFieldEdited() {
    if (!mirror || !mirror->camera) return;
    mirror->camera->transform().SetLocalPosition(cameraPosition);
    mirror->camera->transform().SetLocalEulerAngles(cameraRotation);
}

engine::Transform& MirrorVehiclePart::GetEditableTransform() {
    return mirror && mirror->camera ? mirror->camera->transform() : transform();
}

void MirrorVehiclePart::OnTransformGizmoMoved() {
    if (!mirror || !mirror->camera) return;
    cameraPosition = mirror->camera->transform().localPosition();
    cameraRotation = mirror->camera->transform().localEulerAngles();
}

void MirrorVehiclePart::PlaceToSurfaceCenter() {
    if (!mirror || !mirror->camera) return;
    mirror->camera->transform().SetPosition(Util::GetBoundsWorldSpaceCenter(gameObject()));
    // The centre is set in world space but the fields are local, so they are read back here;
    // otherwise the next field edit would return the camera to its old place.
    OnTransformGizmoMoved();
}

const std::vector<MODButtonMethod>& MirrorVehiclePart::ButtonMethods() {
    static const std::vector<MODButtonMethod> buttons{{"Center camera on surface"}};
    return buttons;
}

const EditableClass& MirrorVehiclePart::EditableMembers() {
    using C = MirrorVehiclePart;
    static const EditableClass table = EditableTable<C>("MirrorVehiclePart", &VehiclePart::EditableMembers())
                                           .Field("cameraPosition", &C::cameraPosition)
                                           .Field("cameraRotation", &C::cameraRotation)
                                           .Build();
    return table;
}
