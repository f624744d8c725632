/*
 * Turns the steering-wheel model from the controller's steering input, and builds the editable
 * tables for the wheel and the livery texture name. Start stores the model's starting rotation,
 * and Update sets each new pose from that stored one, so turns do not add up from frame to frame.
 */
#include "game/garage/mod/VehicleSteeringWheel.hpp"

#include "engine/core/Transform.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

const EditableEnumType& VehicleSteeringWheel::Axes() {
    static const EditableEnumType type{
        "VehicleSteeringWheel+Axis",
        {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Forward", 4}, {"Back", 5}}};
    return type;
}

engine::Vector3 VehicleSteeringWheel::GetDirection(Axis value) {
    switch (value) {
        case Axis::Down: return {0, -1, 0};
        case Axis::Left: return {-1, 0, 0};
        case Axis::Right: return {1, 0, 0};
        case Axis::Forward: return {0, 0, 1};
        case Axis::Back: return {0, 0, -1};
        default: return {0, 1, 0};
    }
}

void VehicleSteeringWheel::SetSteeringAxis(Axis value) {
    steeringAxis_ = value;
    // Update reads only axis, so the stored choice and the direction have to change together.
    axis = GetDirection(value);
}

void VehicleSteeringWheel::Start() { steeringWheelInitialRotation = transform().localRotation(); }

void VehicleSteeringWheel::Update() {
    const ZVKVehicle* owner = vehicle.get();
    const engine::VehicleController* controller = owner ? owner->controller.get() : nullptr;
    // Without a vehicle or controller the input is 0 and the wheel rests in its starting pose.
    // With the default 90 degrees, an input of -0.5 turns it by -45.
    const float input = controller ? controller->steerInput : 0.0f;
    // The axis is in the wheel's own frame, so the turn comes after the starting pose.
    transform().SetLocalRotation(steeringWheelInitialRotation *
                                 engine::Quaternion::AngleAxis(input * steeringMaxAngle, axis));
}

const EditableClass& VehicleSteeringWheel::EditableMembers() {
    using C = VehicleSteeringWheel;
    // steeringAxis goes through its setter, not the field, so that an edit also renews axis.
    static const EditableClass table =
        EditableTable<C>("VehicleSteeringWheel", &VehiclePart::EditableMembers())
            .Field("steeringMaxAngle", &C::steeringMaxAngle)
            .EnumProperty("steeringAxis", &C::steeringAxis, &C::SetSteeringAxis, Axes())
            .Build();
    return table;
}

const EditableClass& VehicleLiveryTexture::EditableMembers() {
    using C = VehicleLiveryTexture;
    static const EditableClass table = EditableTable<C>("VehicleLiveryTexture", &VehiclePart::EditableMembers())
                                           .Field("liveryTextureName", &C::liveryTextureName,
                                                  EditableField{.listId = "EditableTextureName"})
                                           .Build();
    return table;
}
