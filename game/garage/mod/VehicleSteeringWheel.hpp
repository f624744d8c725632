// The steering wheel and the livery-texture name of a mod vehicle.
#pragma once

#include <string>

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"
#include "game/garage/mod/VehiclePart.hpp"

/// Turns the steering-wheel model with the driver's steering input, about an axis of its own frame.
class VehicleSteeringWheel : public VehiclePart {
public:
    enum class Axis : int { Up = 0, Down = 1, Left = 2, Right = 3, Forward = 4, Back = 5 };
    friend const char* EnumTypeName(Axis) { return "VehicleSteeringWheel+Axis"; }
    static const EditableEnumType& Axes();
    /// The direction of an axis; a value that is no axis gives up.
    static engine::Vector3 GetDirection(Axis axis);

    /// Degrees turned at full steering input.
    float steeringMaxAngle = 90.0f;
    engine::Vector3 axis{0, 1, 0};
    engine::Quaternion steeringWheelInitialRotation = engine::Quaternion::identity();

    Axis steeringAxis() const { return steeringAxis_; }
    /// Also sets `axis` to the axis's direction.
    void SetSteeringAxis(Axis value);

    void Start() override;
    void Update() override;

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }

private:
    Axis steeringAxis_ = Axis::Up;
};

/// A part of the vehicle template naming the model's texture that a livery replaces.
class VehicleLiveryTexture : public VehiclePart {
public:
    std::string liveryTextureName;

    bool IsPredefined() const override { return true; }

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
