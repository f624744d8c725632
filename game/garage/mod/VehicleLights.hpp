// The two headlight sources of a mod vehicle, switched by the headlight state and the flash.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/render/Light.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class VehicleLights : public VehiclePart {
public:
    enum class HeadlightState : int { Off = 0, Near = 1, Far = 2 };

    /// The high and low beams, authored on the vehicle template.
    engine::Ref<engine::Light> far;
    engine::Ref<engine::Light> near;
    HeadlightState state = HeadlightState::Off;
    /// Headlight flash: the far beam is on whatever the state.
    bool dim = false;

    void SetHeadlightState(HeadlightState s) { state = s; }
    void Update() override;

    float nearRange() const;
    void SetNearRange(float range);
    float nearSpotAngle() const;
    void SetNearSpotAngle(float angle);
    float farRange() const;
    void SetFarRange(float range);
    float farSpotAngle() const;
    void SetFarSpotAngle(float angle);
    engine::Vector3 localPosition() const;
    void SetLocalPosition(engine::Vector3 position);
    /// Euler angles in degrees, each from 0 to below 360.
    engine::Vector3 localRotation() const;
    void SetLocalRotation(engine::Vector3 degrees);

    bool IsEditableTransform() const override { return true; }
    bool IsPredefined() const override { return true; }
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};
