// Parts that move by a transform animator: doors, wiper arms and gauge needles.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/garage/mod/TransformAnimator.hpp"
#include "game/garage/mod/VehiclePart.hpp"

/// The editable shifts are the animator's; the animator is made on first use.
class TransformAnimatedVehiclePart : public VehiclePart {
public:
    /// The animator on the part's object, added (and created) when there is none.
    TransformAnimator& transformAnimator();

    engine::Vector3 PositionShift() const;
    void SetPositionShift(engine::Vector3 shift);
    engine::Vector3 RotationShift() const;
    void SetRotationShift(engine::Vector3 shift);
    bool debugTargetValues() const;
    void SetDebugTargetValues(bool on);

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }

private:
    TransformAnimator& Animator() const { return const_cast<TransformAnimatedVehiclePart*>(this)->transformAnimator(); }
    engine::Ref<TransformAnimator> animator_;
};

/// A door leaf, moved by the vehicle's doors.
class DoorVehiclePart : public TransformAnimatedVehiclePart {
public:
    /// Registers the animator with the vehicle's doors.
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// A wiper arm, moved by the vehicle's wipers under its part type.
class WiperVehiclePart : public TransformAnimatedVehiclePart {
public:
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// A gauge needle, turned by the vehicle's engine and lit with the city lights.
class IndicatorArrowVehiclePart : public TransformAnimatedVehiclePart {
public:
    /// Joins the city-light lamp group, so the needle lights with the city lights.
    void PrepareVehicleConstruction() override;
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
