/*
 * Gives moving parts an animator on their own object and hands it, or the object, to the vehicle
 * system that drives it. The shifts live in the animator, not in the part, so property access and
 * construction both go through transformAnimator, whichever comes first. The derived parts differ
 * in what they register and where.
 */
#include "game/garage/mod/TransformAnimatedVehiclePart.hpp"

#include "engine/core/GameObject.hpp"
#include "game/garage/mod/VehicleDoors.hpp"
#include "game/garage/mod/VehicleLamps.hpp"
#include "game/garage/mod/VehicleWipers.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

TransformAnimator& TransformAnimatedVehiclePart::transformAnimator() {
    // Create runs once, when the animator is first cached, for one already on the object as well
    // as for one added here. Later calls return the cached animator directly.
    if (!animator_) {
        animator_ = GetComponent<TransformAnimator>();
        if (!animator_) animator_ = gameObject().AddComponent<TransformAnimator>();
        animator_->Create();
    }
    return *animator_;
}

// Even this const read can add the component, since Animator casts constness away to reach the
// creating accessor.
engine::Vector3 TransformAnimatedVehiclePart::PositionShift() const { return Animator().PositionShift(); }

void TransformAnimatedVehiclePart::SetPositionShift(engine::Vector3 shift) { transformAnimator().SetPositionShift(shift); }

engine::Vector3 TransformAnimatedVehiclePart::RotationShift() const { return Animator().RotationShift(); }

void TransformAnimatedVehiclePart::SetRotationShift(engine::Vector3 shift) { transformAnimator().SetRotationShift(shift); }

bool TransformAnimatedVehiclePart::debugTargetValues() const { return Animator().debugTargetValues(); }

void TransformAnimatedVehiclePart::SetDebugTargetValues(bool on) { transformAnimator().SetDebugTargetValues(on); }

const EditableClass& TransformAnimatedVehiclePart::EditableMembers() {
    // Marks debugTargetValues as editable but not stored: EditableFieldGroup skips such members
    // both when collecting and when loading.
    EditableField dontSave;
    dontSave.dontSave = true;
    static const EditableClass table =
        EditableTable<TransformAnimatedVehiclePart>("TransformAnimatedVehiclePart", &VehiclePart::EditableMembers())
            .Property("PositionShift", &TransformAnimatedVehiclePart::PositionShift,
                      &TransformAnimatedVehiclePart::SetPositionShift)
            .Property("RotationShift", &TransformAnimatedVehiclePart::RotationShift,
                      &TransformAnimatedVehiclePart::SetRotationShift)
            .Property("debugTargetValues", &TransformAnimatedVehiclePart::debugTargetValues,
                      &TransformAnimatedVehiclePart::SetDebugTargetValues, dontSave)
            .Build();
    return table;
}

const EditableClass& DoorVehiclePart::EditableMembers() {
    static const EditableClass table("DoorVehiclePart", &TransformAnimatedVehiclePart::EditableMembers());
    return table;
}

void DoorVehiclePart::PrepareVehicleConstruction() {
    ZVKVehicle* owner = vehicle.get();
    // Checked before the animator is requested, so a door without a vehicle or doors gets no
    // animator here. The wiper below creates its animator first, whatever the vehicle has.
    if (!owner || !owner->doors) return;
    owner->doors->RegisterDoor(transformAnimator(), partType);
}

void WiperVehiclePart::PrepareVehicleConstruction() {
    TransformAnimator& animator = transformAnimator();
    if (vehicle && vehicle->wipers) vehicle->wipers->RegisterWiper(animator, partType);
}

const EditableClass& WiperVehiclePart::EditableMembers() {
    static const EditableClass table("WiperVehiclePart", &TransformAnimatedVehiclePart::EditableMembers());
    return table;
}

void IndicatorArrowVehiclePart::PrepareVehicleConstruction() {
    // Called for its effect alone: the needle's animator exists after construction even when there
    // are no lamps to join.
    transformAnimator();
    if (vehicle && vehicle->lamps) vehicle->lamps->cityLight.RegisterObject(&gameObject());
}

const EditableClass& IndicatorArrowVehiclePart::EditableMembers() {
    static const EditableClass table("IndicatorArrowVehiclePart", &TransformAnimatedVehiclePart::EditableMembers());
    return table;
}
