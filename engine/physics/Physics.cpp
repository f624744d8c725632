// The physics facade: installing the simulation, gravity, layer collision rules and scene queries.
#include "engine/physics/Physics.hpp"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {
namespace {

using physics_detail::ColliderEntry;

// Casts of unlimited length stop here: far beyond any track, near enough for float precision.
constexpr float kLongestCast = 100000.0f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

/// Which colliders a query reports.
struct QueryFilter {
    // Held by pointer and asked for the entry on each test, so a filter must not outlive the query
    // it was made for.
    const PhysicsWorld* world;
    int layerMask;
    bool hitTriggers;

    QueryFilter(const PhysicsWorld& w, int mask, QueryTriggerInteraction query)
        : world(&w),
          layerMask(mask),
          hitTriggers(query == QueryTriggerInteraction::Collide ||
                      (query == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers())) {}

    // `child` is the index of a part in a compound shape, or -1 for an object taken as a whole.
    // Since one object can carry several colliders, layer and trigger state are checked on the
    // entry of that part and not on the object.
    ColliderEntry* Accept(const btCollisionObject* object, int child) const {
        ColliderEntry* entry = world->EntryOf(object, child);
        if (!entry || !entry->participating) return nullptr;
        if (!LayerMask::Contains(layerMask, entry->layer)) return nullptr;
        if (entry->trigger && !hitTriggers) return nullptr;
        return entry;
    }

    /// Whether any part of the object could be accepted: one that cannot is not worth a narrow-phase test.
    bool MayAccept(const btCollisionObject* object) const {
        const btCollisionShape* shape = object->getCollisionShape();
        // A compound without children counts as zero parts and is asked about as a whole, like a
        // plain shape.
        const int parts = shape != nullptr && shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 0;
        if (parts == 0) return Accept(object, -1) != nullptr;
        for (int i = 0; i < parts; ++i) {
            if (Accept(object, i)) return true;
        }
        return false;
    }
};

// For a hit on a compound's child, Bullet gives shape part -1 and puts the child's index in the
// triangle field. In a triangle mesh the part is 0 or more and the field is a real triangle index,
// which must not be taken for a child, so that case gives -1.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

/// Keeps the nearest hit of every accepted collider; Bullet is told to go on after each one.
class HitCollector {
public:
    explicit HitCollector(const QueryFilter& filter) : filter_(filter) {}

    // Hits may arrive in any order and several times for one collider. With fractions 0.6, 0.4 and
    // 0.5 for the same id, the first is stored, the second replaces it and the third is dropped;
    // on a tie the earlier one stays.
    void Add(const btCollisionObject* object, int child, float fraction, Vector3 point, Vector3 normal) {
        ColliderEntry* entry = filter_.Accept(object, child);
        if (!entry) return;
        auto [it, fresh] = hits_.try_emplace(entry->id);
        if (!fresh && it->second.fraction <= fraction) return;
        it->second = {fraction, entry->collider, point, normal};
    }

    // `length` must be the length of the cast that produced the fractions: 0.25 of a 40 unit cast
    // becomes distance 10. The map yields colliders by ascending id and the sort is stable, so
    // equally near hits come out in id order, the same on each run.
    std::vector<RaycastHit> Sorted(float length) const {
        std::vector<std::pair<float, RaycastHit>> ordered;
        for (const auto& [id, h] : hits_) {
            RaycastHit hit;
            hit.point = h.point;
            hit.normal = h.normal;
            hit.distance = h.fraction * length;
            hit.colliderRef = Ref<Collider>(h.collider);
            ordered.emplace_back(h.fraction, hit);
        }
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<RaycastHit> out;
        for (auto& [fraction, hit] : ordered) out.push_back(hit);
        return out;
    }

private:
    struct Found {
        float fraction;
        Collider* collider;
        Vector3 point;
        Vector3 normal;
    };
    // A reference, so the filter has to be declared before the collector and live as long, as the
    // cast functions do.
    const QueryFilter& filter_;
    std::map<int, Found> hits_;
};

struct RayHits : btCollisionWorld::RayResultCallback {
    HitCollector& collector;
    btVector3 from, to;

    RayHits(HitCollector& c, const btVector3& f, const btVector3& t) : collector(c), from(f), to(t) {
        // Triangles that face away from the ray are skipped, so a mesh is hit from its front side
        // only.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A normal in the object's own space needs the rotation alone; applying the whole
        // transform would add the object's position to a direction.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 point = from.lerp(to, r.m_hitFraction);
        // A ray that starts inside a shape reports it at zero; such shapes are not hits.
        if (r.m_hitFraction > 0.0f) {
            collector.Add(r.m_collisionObject, ChildOf(r.m_localShapeInfo), r.m_hitFraction, FromBt(point),
                          FromBt(normal.normalized()));
        }
        // The closest fraction is never lowered here, so it keeps its initial 1 and Bullet goes on
        // testing the full length. Returning the hit's own fraction would clip the ray there and
        // lose colliders behind it, which RaycastAll has to report.
        return m_closestHitFraction;
    }
};

struct SweepHits : btCollisionWorld::ConvexResultCallback {
    HitCollector& collector;

    explicit SweepHits(HitCollector& c) : collector(c) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A sphere that starts overlapping a shape does not report it.
        if (r.m_hitFraction > 0.0f) {
            // Despite its name, Bullet's sweep gives this point in world space, so it is passed on
            // without a transform. It is the contact point on the surface, not the sphere's centre
            // at that moment.
            collector.Add(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo), r.m_hitFraction, FromBt(r.m_hitPointLocal),
                          FromBt(normal.normalized()));
        }
        // As with rays, the unchanged fraction keeps the sweep going past each hit.
        return m_closestHitFraction;
    }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<ColliderEntry*> found;

    OverlapHits(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}

    // Runs before the shapes are tested against each other. It passes an object when at least one
    // part qualifies, so the part really touched is still checked in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               filter.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can report points where a gap still separates the shapes; a distance of zero or
        // less means touching or overlapping.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be on either side of the pair, so the other object and its child index
        // must be picked from the same side.
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderEntry* entry = filter.Accept(other, firstIsProbe ? index1 : index0);
        // One collider can produce several contact points; the search keeps it to a single entry.
        if (entry && std::find(found.begin(), found.end(), entry) == found.end()) found.push_back(entry);
        return 0;
    }
};

std::vector<RaycastHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                QueryTriggerInteraction query) {
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones. The direction limit means a length under 1e-6, too short to normalise
    // reliably.
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.0f)) return {};
    PhysicsWorld& world = PhysicsWorld::Current();
    // Pending Transform and collider changes must reach Bullet first, or the ray would test old
    // positions.
    world.Sync();
    // Bullet needs a finite end point. An infinite distance becomes 100000, and a hit at fraction
    // 0.001 then has distance 100.
    const float length = std::min(maxDistance, kLongestCast);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction.normalized() * length);
    const QueryFilter filter(world, layerMask, query);
    HitCollector collector(filter);
    RayHits callback(collector, from, to);
    world.bullet().rayTest(from, to, callback);
    return collector.Sorted(length);
}

std::vector<RaycastHit> CastSphere(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction query) {
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return {};
    PhysicsWorld& world = PhysicsWorld::Current();
    world.Sync();
    const float length = std::min(maxDistance, kLongestCast);
    // The shape lives on the stack, which is enough because the sweep finishes before this
    // function returns.
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction.normalized() * length));
    const QueryFilter filter(world, layerMask, query);
    HitCollector collector(filter);
    SweepHits callback(collector);
    world.bullet().convexSweepTest(&sphere, from, to, callback, 0.0f);
    return collector.Sorted(length);
}

}  // namespace

Collider* RaycastHit::collider() const { return colliderRef.get(); }

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

// Both lookups go through the weak reference, so a destroyed collider fails the first and gives
// nullptr from the second.
Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return &body->transform();
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}

void Physics::Install(Engine& engine) { PhysicsWorld::Install(engine); }

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Current().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().SetQueriesHitTriggers(hit); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().SetLayersIgnored(layer1, layer2, ignore);
}

// The world stores which layers collide, so the answer is inverted.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Current().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() { PhysicsWorld::Current().Sync(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    // Collects and sorts every hit to use the nearest, so it costs as much as RaycastAll. On a
    // miss `hit` keeps its old content.
    std::vector<RaycastHit> hits = CastRay(origin, direction, maxDistance, layerMask, query);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction query) {
    return !CastRay(origin, direction, maxDistance, layerMask, query).empty();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction query) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction query) {
    return CastRay(origin, direction, maxDistance, layerMask, query);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction query) {
    std::vector<RaycastHit> hits = CastSphere(origin, radius, direction, maxDistance, layerMask, query);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction query) {
    return CastSphere(origin, radius, direction, maxDistance, layerMask, query);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction query) {
    // The unnormalised difference serves as direction and its length as the limit: from (0,0,0) to
    // (3,4,0) the cast is 5 long, and a hit at fraction 0.4 has distance 2. Equal end points
    // return false.
    const Vector3 along = end - start;
    return Raycast(start, along, hit, along.magnitude(), layerMask, query);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction query) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, query);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction query) {
    if (!(radius > 0.0f)) return {};
    PhysicsWorld& world = PhysicsWorld::Current();
    world.Sync();
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world; it only gives contactTest a shape and a
    // place.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    const QueryFilter filter(world, layerMask, query);
    OverlapHits callback(filter, &probe);
    world.bullet().contactTest(&probe, callback);
    std::vector<Collider*> colliders;
    // The order is the one in which Bullet reported the contacts, not nearest first.
    for (ColliderEntry* entry : callback.found) colliders.push_back(entry->collider);
    return colliders;
}

}  // namespace engine
