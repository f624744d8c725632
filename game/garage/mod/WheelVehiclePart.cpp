/*
 * Gives a wheel part its physics wheel and keeps that wheel in step with the part's editable
 * fields. Construction clones the vehicle's wheel source for a collider, slips a pivot between the
 * part and its parent, then pushes the fields through the same method that later edits use. The
 * physics wheel moves the pivot while the mesh keeps its own rotation below it, so neither
 * overwrites the other.
 */
#include "game/garage/mod/WheelVehiclePart.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/vehicle/WheelCollider.hpp"
#include "game/core/Util.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

void WheelVehiclePart::SetLocalRotation(engine::Vector3 degrees) {
    localRotation_ = degrees;
    if (pivot) transform().SetLocalEulerAngles(localRotation_);
}

void WheelVehiclePart::PrepareVehicleConstruction() {
    physicsWheel = {};
    // Without a vehicle or a wheel source there is no collider, but the pivot is still made and
    // the flags still reach the physics wheel.
    if (vehicle && vehicle->wheelSource) {
        engine::GameObject* copy = Util::Clone(vehicle->wheelSource.get(), true);
        copy->transform().SetPosition(transform().position());
        physicsWheel.wheelCollider = copy->GetComponent<engine::WheelCollider>();
    }
    // The pivot takes over the part's local pose under the same parent, and must read it before
    // the part is moved below and zeroed; otherwise the wheel would jump to the parent's origin.
    engine::GameObject* pivotObject = engine::GameObject::Create(gameObject().name() + "_pivot", transform().parent());
    pivotObject->transform().SetLocalPosition(transform().localPosition());
    pivotObject->transform().SetLocalRotation(transform().localRotation());
    pivot = &pivotObject->transform();
    transform().SetParent(pivot.get(), false);
    transform().SetLocalPosition({});
    transform().SetLocalEulerAngles(localRotation_);
    physicsWheel.wheelTransform = pivot;
    AfterAnyFieldEdited();
}

void WheelVehiclePart::AfterAnyFieldEdited() {
    if (auto* collider = physicsWheel.wheelCollider.get()) {
        collider->radius = radius;
        collider->suspensionDistance = suspensionDistance;
        collider->mass = mass;
    }
    physicsWheel.steer = steer;
    physicsWheel.handbrake = handbrake;
    physicsWheel.brake = brake;
    physicsWheel.drive = drive;
    transform().SetLocalEulerAngles(localRotation_);
}

void WheelVehiclePart::ApplyToAllWheels() {
    // The search starts at the root, so this wheel can find itself and is skipped. The fields are
    // set before AfterAnyFieldEdited, which carries them into the other wheel's collider if it has
    // one.
    for (WheelVehiclePart* wheel : transform().root().GetComponentsInChildren<WheelVehiclePart>()) {
        if (wheel == this) continue;
        wheel->mass = mass;
        wheel->radius = radius;
        wheel->suspensionDistance = suspensionDistance;
        wheel->SetLocalRotation(localRotation_);
        wheel->AfterAnyFieldEdited();
    }
}

const std::vector<MODButtonMethod>& WheelVehiclePart::ButtonMethods() {
    static const std::vector<MODButtonMethod> buttons{{"Aply to all wheels"}};
    return buttons;
}

const EditableClass& WheelVehiclePart::EditableMembers() {
    using C = WheelVehiclePart;
    static const EditableClass table = EditableTable<C>("WheelVehiclePart", &VehiclePart::EditableMembers())
                                           .Field("radius", &C::radius)
                                           .Field("suspensionDistance", &C::suspensionDistance)
                                           .Field("mass", &C::mass)
                                           .Field("steer", &C::steer)
                                           .Field("handbrake", &C::handbrake)
                                           .Field("brake", &C::brake)
                                           .Field("drive", &C::drive)
                                           .Property("localRotation", &C::localRotation, &C::SetLocalRotation)
                                           .Build();
    return table;
}
