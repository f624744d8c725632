// Moves a moving piece of a mod vehicle (door, wiper arm, gauge needle) from its authored pose by a
// position and a rotation shift, scaled every frame by a delta from its source.
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

/// The source pose is the object's local pose when the animator is created; the shifts start at zero
/// and are set by the owning part when its fields load.
class TransformAnimator : public engine::Behaviour {
public:
    engine::Vector3 positionShift;
    /// Euler angles in degrees turned at delta 1.
    engine::Vector3 rotationShift;
    engine::Vector3 sourcePosition;
    engine::Quaternion sourceRotation = engine::Quaternion::identity();
    /// The delta source; none until a source registers.
    std::function<float()> GetDeltaFunc;

    engine::Vector3 PositionShift() const { return positionShift; }
    void SetPositionShift(engine::Vector3 shift) { positionShift = shift; }
    engine::Vector3 RotationShift() const { return rotationShift; }
    void SetRotationShift(engine::Vector3 shift) { rotationShift = shift; }
    bool debugTargetValues() const { return debugTargetValues_; }
    /// Shows the full target pose (delta 1) instead of following the source while set.
    void SetDebugTargetValues(bool on) { debugTargetValues_ = on; }

    /// Sets both shifts to zero.
    void ResetToInitial();
    /// Takes the source pose and resets the shifts, once; the owner calls it right after adding the
    /// animator, so an animator added to an inactive object is ready before its fields load.
    void Create();

    void Awake() override { Create(); }
    void Update() override;

private:
    void GameplayStep();
    void TargetPoseStep();

    bool debugTargetValues_ = false;
    bool created_ = false;
};
