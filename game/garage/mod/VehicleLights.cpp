/*
 * Switches the near and far headlight sources when Update runs, and offers their range, spot angle
 * and pose to the editable-member table. SetHeadlightState and the dim flag only store a choice;
 * the lights follow at the next Update. The accessors read and write the light objects directly,
 * so there is no second copy to keep in step.
 */
#include "game/garage/mod/VehicleLights.hpp"

#include "engine/core/Transform.hpp"

void VehicleLights::Update() {
    // The flash adds to the state instead of replacing it: Near with dim lights both beams, Off
    // with dim only the far one.
    const bool farOn = state == HeadlightState::Far || dim;
    const bool nearOn = state == HeadlightState::Near;
    if (near) near->SetEnabled(nearOn);
    if (far) far->SetEnabled(farOn);
}

// Without a light the getter gives 0, which lies below the table's minimum of 1, and the setter
// drops the value.
float VehicleLights::nearRange() const { return near ? near->range : 0.0f; }
void VehicleLights::SetNearRange(float range) {
    if (near) near->range = range;
}
float VehicleLights::nearSpotAngle() const { return near ? near->spotAngle : 0.0f; }
void VehicleLights::SetNearSpotAngle(float angle) {
    if (near) near->spotAngle = angle;
}
float VehicleLights::farRange() const { return far ? far->range : 0.0f; }
void VehicleLights::SetFarRange(float range) {
    if (far) far->range = range;
}
float VehicleLights::farSpotAngle() const { return far ? far->spotAngle : 0.0f; }
void VehicleLights::SetFarSpotAngle(float angle) {
    if (far) far->spotAngle = angle;
}
engine::Vector3 VehicleLights::localPosition() const { return transform().localPosition(); }
void VehicleLights::SetLocalPosition(engine::Vector3 position) { transform().SetLocalPosition(position); }
engine::Vector3 VehicleLights::localRotation() const { return transform().localEulerAngles(); }
void VehicleLights::SetLocalRotation(engine::Vector3 degrees) { transform().SetLocalEulerAngles(degrees); }

const EditableClass& VehicleLights::EditableMembers() {
    using C = VehicleLights;
    auto limits = [](float min, float max) {
        EditableField mark;
        mark.min = min;
        mark.max = max;
        return mark;
    };
    // Built once, on the first call; the base table is made during that call, so the pointer to it
    // is ready.
    static const EditableClass table = EditableTable<C>("VehicleLights", &VehiclePart::EditableMembers())
                                           .Property("nearRange", &C::nearRange, &C::SetNearRange, limits(1, 200))
                                           .Property("nearSpotAngle", &C::nearSpotAngle, &C::SetNearSpotAngle, limits(1, 179))
                                           .Property("farRange", &C::farRange, &C::SetFarRange, limits(1, 200))
                                           .Property("farSpotAngle", &C::farSpotAngle, &C::SetFarSpotAngle, limits(1, 179))
                                           .Property("localPosition", &C::localPosition, &C::SetLocalPosition)
                                           .Property("localRotation", &C::localRotation, &C::SetLocalRotation)
                                           .Build();
    return table;
}
