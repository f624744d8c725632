/*
 * Computes world poses by recursion up the parent chain, and turns world-space setters into writes
 * of the local pose, so pose changes get stamped in the local setters. The hierarchy half moves
 * objects between owning lists: a child belongs to its parent's children_, a root to its scene's
 * roots_. SetParent ties both halves together, reading the world pose through the old parent,
 * relinking, writing it back through the new one if asked to, and then letting the World refresh
 * the behaviours of the moved tree.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TreeRevision.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {

// An axis scaled to about zero has no inverse; 0 is used for it, so the inverse transforms flatten
// that axis instead of yielding infinity. A scale of (2, 0, 4) gives (0.5, 0, 0.25).
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

// Copies the local pose but not changeStamp_, which its default initializer sets to a fresh clock
// value, so the copy counts as newly changed.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }
Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and localPosition_ (3, 0, 0), the
    // point (1, 0, 0) lands on (5, 0, 0) in the parent's space.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse, outermost ancestor first: (5, 0, 0) less (3, 0,
    // 0), halved, is (1, 0, 0) again.
    return Vector3::Scale(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::TransformDirection(Vector3 local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = parent();
    return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformVector(world) : world;
    return Vector3::Scale(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * inParent);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // A Self translation is turned by the rotation but not scaled, so its length is in world units
    // even under a scaled parent.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angleDegrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - position();
    // A target at the object's own position gives no direction, so the rotation is kept. The limit
    // is on the squared length, about 1e-6 units of distance.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) { LookAt(target.position(), worldUp); }

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent_;
    return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    assert((!newParent || (newParent != this && !newParent->IsChildOf(*this))) &&
           "SetParent: an object cannot be moved under itself or its own descendant");
    if (newParent == parent()) return;
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = self.scene_;
    // From here until Append or AddRoot takes it, this local pointer is what owns the object.
    std::unique_ptr<GameObject> owned = self.Detach();
    NoteChanged();
    if (newParent) {
        GameObject& p = newParent->gameObject();
        self.parent_ = &p;
        p.children_.Append(std::move(owned));
        self.SetSceneInTree(p.scene_);
    } else {
        self.parent_ = nullptr;
        scene->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of lossy scale 2 becomes local 3; an axis the parent
        // flattens to 0 becomes 0.
        SetLocalScale(Vector3::Scale(worldScale, SafeInverse(parentScale)));
    }
    // Comes last because the new ancestors may switch the tree on or off, and the hooks that then
    // run should see the finished links and pose.
    Engine::Current().world().RefreshTree(self);
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform&>(*t);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().children_;
    assert(index >= 0 && index < static_cast<int>(children.size()) && "GetChild: index out of range");
    return children.At(static_cast<std::size_t>(index))->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Takes one name per turn: "A/B" looks for A, then for B below it. The first child with a
    // matching name is taken with no going back, so a later namesake is not tried. An empty path
    // ends as nullptr, and "A/" finds A.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject().children_) {
            if (child->name() == segment) {
                next = child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const GameObject& self = gameObject();
    const SiblingList& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    return static_cast<int>(list.IndexOf(self));
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    SiblingList& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    const int count = static_cast<int>(list.size());
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, count - 1);
    if (from == to) return;
    TreeRevision::Note();
    list.Move(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// Far beyond real child counts; SetSiblingIndex clamps it to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this object, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    // Each child is taken from the list of the moment (not looked up by index: taking one out leaves a
    // gap that an index lookup walks over); children added by the code that runs meanwhile go too.
    std::vector<Ref<GameObject>> children;
    while (childCount() > 0) {
        children.clear();
        for (const auto& child : gameObject().children_) children.emplace_back(child.get());
        for (const Ref<GameObject>& ref : children) {
            GameObject* child = ref.get();
            // Hooks run by an earlier SetParent may have destroyed this child or moved it
            // elsewhere, so both are checked again.
            if (child && child->parent_ == &gameObject()) child->transform_->SetParent(nullptr, true);
        }
    }
}

}  // namespace engine
