// The physics facade: installing the simulation, gravity, layer collision rules and scene queries.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class Collider;
class Engine;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// One hit of a cast. The pointers come from weak references, so a stored hit reads nullptr once the
/// collider is destroyed.
struct RaycastHit {
    Vector3 point = Vector3::zero();
    Vector3 normal = Vector3::zero();
    float distance = 0.0f;

    Collider* collider() const;
    /// The collider's Rigidbody, or nullptr for a static collider.
    Rigidbody* rigidbody() const;
    /// The Rigidbody's Transform when there is one, else the collider's.
    Transform* transform() const;

    Ref<Collider> colliderRef;
};

/// Static access to the current engine's physics world. The world is made on first use (a collider or
/// rigid body added, a query, Install) and steps on the engine's fixed step (0.02 s by default) until the
/// engine ends; nothing reads a wall clock.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Makes the physics world of `engine` and hooks it to the engine's physics step. Idempotent. Physics
    /// also installs itself on first use, so calling this is optional.
    static void Install(Engine& engine);

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    /// Default for QueryTriggerInteraction::UseGlobal: true (queries hit triggers).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Stops (or restores) contacts and trigger events between two layers (0..31).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Brings the simulation up to date with every Transform and collider change now (queries do it too).
    static void SyncTransforms();

    /// Nearest hit along the ray within maxDistance; the direction need not be normalised. A zero
    /// direction hits nothing. Colliders that the ray starts inside are not reported.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, one hit each (its first), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    /// A sphere of `radius` swept from origin along direction; the first collider it touches.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// Every collider the swept sphere touches, one hit each, nearest first.
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    /// A ray from start to end; true when something is between them. Ignores triggers unless told otherwise.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction query = QueryTriggerInteraction::Ignore);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction query = QueryTriggerInteraction::Ignore);

    /// Every collider touching or inside the sphere. The pointers live for the call only.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
