// One windscreen wiper: turns its arm along a sweep profile and reports the band it swept.
#pragma once

#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/AnimationCurve.hpp"
#include "engine/math/Quaternion.hpp"

class ZORVEKVehicleVisualEffects;

/// The arm rests at the rotation it had when the record was made and turns towards `maxRot` by the
/// curve's value; the owner's rain material learns which band was swept since the last report.
class Wiper {
public:
    Wiper(ZORVEKVehicleVisualEffects& effect, engine::Transform& transform, engine::AnimationCurve turnCurve,
          engine::Vector3 localRotEnd, std::string uniformName);

    /// `animDelta`: the sweep time from 0 to 1.
    void Update(float animDelta);
    /// Sets uniformName + "From" / "To" on the owner's rain-drop material to the band since the last report.
    void UpdateShader();

    ZORVEKVehicleVisualEffects* vehicleEffect;
    engine::Ref<engine::Transform> transform;
    engine::AnimationCurve turnCurve;
    engine::Quaternion initialRot;
    engine::Quaternion maxRot;
    std::string uniformName;
    float animPosition = 0.0f;
    float prevAnimPosition = 0.0f;
};
