// Small shared helpers: colours, vectors, planes, stored booleans, text and object shortcuts.
#pragma once

#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Text;
class Renderer;
class MeshCollider;
}

/// Static helpers; none keeps state. The object helpers take raw pointers that live no longer
/// than the call (pass `ref.get()` of a weak reference: a destroyed target reads as nullptr).
class Util {
public:
    Util() = delete;

    /// Instantiates a copy of source as a child of source's parent with source's local position,
    /// rotation and scale, and activates it when forceSetActive. nullptr for no source.
    static engine::GameObject* Clone(const engine::GameObject* source, bool forceSetActive);
    /// Clones the object of a component and gives the copy's matching component.
    template <class T>
    static T* Clone(const T* source, bool forceSetActive) {
        if (source == nullptr) return nullptr;
        T* copy = engine::Instantiate(*source, source->transform().parent(), false);
        PlaceLikeSource(copy->gameObject(), source->gameObject(), forceSetActive);
        return copy;
    }

    /// Destroys o (at the end of the frame) when it exists.
    static void DestroyIfNotNull(engine::Object* o);

    /// Sets the active state of target (or of the object of a component or transform) when it exists.
    static void SetActiveIfNotNull(engine::GameObject* target, bool state);
    static void SetActiveIfNotNull(engine::Component* target, bool state);
    /// When target exists, sets its object's active state to the opposite of its own active state.
    static void ToggleActiveIfNotNull(engine::GameObject* target);
    static void ToggleActiveIfNotNull(engine::Transform* target);

    /// Enables or disables the renderer when it exists.
    static void SetEnabledIfNotNull(engine::Renderer* renderer, bool state);

    /// The world box around the bounds of every active, enabled mesh renderer of the object and its
    /// children; a box of size zero at the object's position when there is none.
    static engine::Bounds GetBoundsWorldSpace(const engine::GameObject& object);
    static engine::Vector3 GetBoundsWorldSpaceCenter(const engine::GameObject& object);

    /// The box around the collider mesh's vertices in the vehicle's own space; centre and size zero
    /// without a collider or vertices.
    static engine::Bounds CalculateVehicleLocalBounds(const engine::Transform& vehicle,
                                                      const engine::MeshCollider* collider);
    /// The collider may also be named by the transform that carries one.
    static engine::Bounds CalculateVehicleLocalBounds(const engine::Transform& vehicle,
                                                      const engine::Transform* colliderTransform);
    /// The point v of the collider's local space in the vehicle's local space.
    static engine::Vector3 ColliderToBusSpace(const engine::Transform& vehicle, const engine::Component& collider,
                                              engine::Vector3 v);

    /// Squared distance between the world positions of behaviour and other.
    static float DistanceSQR(const engine::Component& behaviour, const engine::Component& other);
    static float DistanceSQR(const engine::Component& behaviour, const engine::GameObject& other);

    /// Gives src the world position and rotation of dst.
    static void SetPositionRotationAs(engine::Component& src, const engine::Component& dst);
    static void SetPositionRotationAs(engine::GameObject& src, const engine::Component& dst);

    /// Replaces the y of the transform's local position.
    static void SetLocalPositionY(engine::Transform& transform, float y);

    /// bounds re-expressed in root's local space: the centre as a point, the size as a direction.
    static engine::Bounds ToLocalSpace(const engine::Bounds& bounds, const engine::Transform& root);

    /// color with alpha a.
    static engine::Color SetAlpha(engine::Color color, float a);
    /// Sets the alpha of an interface text's colour, keeping r, g and b.
    static void SetAlpha(engine::Text& text, float a);
    /// (r, g, b) with color's alpha.
    static engine::Color SetColor(engine::Color color, float r, float g, float b);

    /// The point where ray meets plane, or the zero vector when it does not (parallel, or the
    /// plane lies behind the ray).
    static engine::Vector3 Raycast(const engine::Plane& plane, const engine::Ray& ray);

    /// True when no component is NaN; infinities pass.
    static bool NotIsNaN(engine::Vector3 v);
    static bool NotIsNaN(engine::Quaternion q);

    /// Removes every "<...>" tag; a "<" without a later ">" is left as it is.
    static std::string RemoveHTMLTags(const std::string& text);

    /// True when the stored integer under key is exactly 1; defaultValue when key is absent.
    static bool GetPlayerPrefsBool(const std::string& key, bool defaultValue);
    /// Stores 1 for true, 0 for false.
    static void SetPlayerPrefsBool(const std::string& key, bool value);

    /// A set of the items under the given hash and equality (the comparer).
    template <class Range, class Hash, class Equal>
    static auto ToHashSet(const Range& items, Hash hash, Equal equal) {
        using Item = std::decay_t<decltype(*std::begin(items))>;
        std::unordered_set<Item, Hash, Equal> set(0, std::move(hash), std::move(equal));
        for (const auto& item : items) set.insert(item);
        return set;
    }

private:
    static void PlaceLikeSource(engine::GameObject& copy, const engine::GameObject& source, bool forceSetActive);
};
