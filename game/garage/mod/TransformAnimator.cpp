/*
 * Writes the object's local pose each frame as a stored source pose plus shifts, scaled by a delta
 * or taken in full in debug mode. The pose is rebuilt from the source each time, so nothing
 * accumulates between frames. Create must run before the first Update, or the shifts apply to the
 * default source pose.
 */
#include "game/garage/mod/TransformAnimator.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"

namespace {

bool HasNaN(engine::Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

bool HasNaN(engine::Quaternion q) { return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w); }

}  // namespace

void TransformAnimator::ResetToInitial() {
    positionShift = {};
    rotationShift = {};
}

void TransformAnimator::Create() {
    // A later call from Awake must not wipe shifts already loaded or take a moved pose as the
    // source.
    if (created_) return;
    created_ = true;
    sourcePosition = transform().localPosition();
    sourceRotation = transform().localRotation();
    ResetToInitial();
}

void TransformAnimator::Update() {
    if (debugTargetValues_) TargetPoseStep();
    else GameplayStep();
}

void TransformAnimator::GameplayStep() {
    if (!GetDeltaFunc) return;
    const float d = GetDeltaFunc();
    const engine::Vector3 angles = rotationShift * d;
    // The angles are scaled before the conversion: 90 degrees at delta 0.5 turns 45. NaN angles
    // fall back to the source rotation, while a NaN position skips the write and keeps the last
    // one.
    const engine::Quaternion rotation = HasNaN(angles) ? sourceRotation : sourceRotation * engine::Quaternion::Euler(angles);
    const engine::Vector3 position = sourcePosition + positionShift * d;
    if (!HasNaN(position)) transform().SetLocalPosition(position);
    if (!HasNaN(rotation)) transform().SetLocalRotation(rotation);
}

void TransformAnimator::TargetPoseStep() {
    transform().SetLocalPosition(sourcePosition + positionShift);
    transform().SetLocalRotation(sourceRotation * engine::Quaternion::Euler(rotationShift));
}
