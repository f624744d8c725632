// Position, rotation and scale of a game object, relative to its parent, and the object hierarchy.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

enum class Space { World, Self };

/// Every game object has exactly one Transform, made with it and never removed. World values are
/// computed from the parent chain on each call; local values are stored.
class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        NoteChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        NoteChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        NoteChanged();
    }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);

    // World pose.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    /// World scale as the product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDegrees, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const;
    /// Moves this object under parent (nullptr: to the root of its scene), as the last child. With
    /// worldPositionStays the world pose is kept, else the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root() const;
    int childCount() const;
    /// The child at index in sibling order; asserts on a bad index.
    Transform* GetChild(int index) const;
    /// The descendant at a path of child names separated by '/' ("A/B/C"), or nullptr.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    /// Moves every child to the scene root, keeping world poses.
    void DetachChildren();

    /// A clock that moves on whenever any object's local pose, active flag or parent is set (also to
    /// the same value) or an object is made: while it stands still, no hierarchy changed.
    static std::uint64_t changeClock() { return changeClock_; }
    /// The clock's value at this object's last such change: a chain whose links all keep theirs is unchanged.
    std::uint64_t changeStamp() const { return changeStamp_; }
    void NoteChanged() { changeStamp_ = ++changeClock_; }

private:
    inline static std::uint64_t changeClock_ = 0;
    std::uint64_t changeStamp_ = ++changeClock_;
    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
