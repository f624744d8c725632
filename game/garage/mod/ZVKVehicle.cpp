/*
 * Turns a loaded model into a vehicle that can drive. Objects get their parts by name, the parts
 * get their fields by name, and construction lets each part prepare itself before the controller
 * takes the wheels. The parts must know their vehicle before construction, since a wheel part
 * reads the wheel source from it; fields loaded earlier are what construction applies.
 */
#include "game/garage/mod/ZVKVehicle.hpp"

#include <vector>

#include "engine/core/Transform.hpp"
#include "game/garage/mod/SurfaceVehicleParts.hpp"
#include "game/garage/mod/VehicleData.hpp"
#include "game/garage/mod/VehicleEngine.hpp"
#include "game/garage/mod/VehiclePart.hpp"
#include "game/garage/mod/WheelVehiclePart.hpp"

void ZVKVehicle::SetIsManualTransmission(bool manual) {
    isManualTransmission = manual;
    if (auto* t = manualTransmission.get()) t->SetEnabled(manual);
    if (auto* t = autoTransmission.get()) t->SetEnabled(!manual);
}

VehiclePart* ZVKVehicle::AssignPartType(engine::GameObject& object, const VehicleData& vehicleData) {
    const VehiclePart::PartType* type = nullptr;
    // A null type covers both a missing table and a name the table does not hold. Objects sharing
    // a name get the same type.
    if (vehicleData.partTypes) {
        if (auto it = vehicleData.partTypes->find(object.name()); it != vehicleData.partTypes->end()) type = &it->second;
    }
    VehiclePart* part = type ? VehiclePart::AddPartComponentMatchedType(object, *type)
                             : object.AddComponent<VehiclePart>();
    part->partType = type ? *type : VehiclePart::PartType::NotUsed;
    return part;
}

void ZVKVehicle::FillVehicleParts(engine::GameObject& model, const VehicleData& vehicleData) {
    // The objects are listed first: adding a part must not change the tree being walked.
    std::vector<engine::GameObject*> objects;
    model.ForEachInTree([&objects](engine::GameObject& o) { objects.push_back(&o); }, false);
    for (engine::GameObject* object : objects) AssignPartType(*object, vehicleData);
}

void ZVKVehicle::AssignThisVehicleToItParts() {
    for (VehiclePart* part : GetComponentsInChildren<VehiclePart>(true)) part->vehicle = this;
}

void ZVKVehicle::LoadPartsFields(engine::GameObject& root, const VehicleData& vehicleData) {
    if (!vehicleData.parts) return;
    for (VehiclePart* part : root.GetComponentsInChildren<VehiclePart>(true)) {
        auto it = vehicleData.parts->find(part->gameObject().name());
        // A part without a group, or with a null one, keeps its present field values.
        if (it != vehicleData.parts->end() && it->second) it->second->LoadObjectFields(*part);
    }
}

void ZVKVehicle::ConstructVehicle() {
    // Listed before any part prepares itself, because preparing can add objects and move parts, as
    // wheel parts do with their pivots.
    const auto parts = GetComponentsInChildren<VehiclePart>(true);
    for (VehiclePart* part : parts) part->PrepareVehicleConstruction();
    // Inactive parts were prepared above but do not count here: a vehicle whose only wheels are
    // inactive stays incomplete.
    const bool hasCollider = !GetComponentsInChildren<ColliderVehiclePart>(false).empty();
    const auto wheels = GetComponentsInChildren<WheelVehiclePart>(false);
    complete_ = hasCollider && !wheels.empty();
    if (auto* c = controller.get()) {
        if (complete_) {
            c->wheels.clear();
            // Each physics wheel is handed over only after its part has filled it; an incomplete
            // vehicle leaves the controller's list as it was.
            for (WheelVehiclePart* wheel : wheels) c->wheels.push_back(wheel->physicsWheel);
        }
        c->SetEnabled(complete_);
    }
    if (auto* body = rigidBody.get()) body->SetIsKinematic(!complete_);
    SetIsManualTransmission(false);
}

void ZVKVehicle::ResetPosition() {
    transform().SetPositionAndRotation({}, engine::Quaternion::identity());
    if (auto* c = controller.get()) {
        c->ResetVehicle();
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
}

void ZVKVehicle::UpdateLodVisibility(bool isExteriorCamera, int qualityLevel, bool isNetworkOpponent) {
    for (VehiclePart* part : GetComponentsInChildren<VehiclePart>(false)) {
        part->UpdateLodVisibility(isExteriorCamera, qualityLevel, isNetworkOpponent);
    }
}
