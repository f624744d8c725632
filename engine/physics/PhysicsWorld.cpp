// The physics world of one engine: Bullet objects for the colliders and bodies, syncing, stepping.
#include "engine/physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ColliderShapes.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {
namespace {

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;

// Kinds kept in a Bullet object's third user index, so that a user pointer can be read back.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Bits of the second user index, read by the pair filter.
constexpr int kHasBody = 1;
// Set by RefreshMass for non-kinematic bodies. A dynamic body carries 1|2 = 3, a kinematic one 1,
// a static solid 0, a trigger attached to a body 4|1 = 5 and a trigger without one 4.
constexpr int kDynamic = 2;
constexpr int kTrigger = 4;

// In world units; Near squares it, so that no square root is taken.
constexpr float kPoseTolerance = 1e-5f;

// A plain pointer that owns nothing. Install sets it and the world's destructor clears it.
PhysicsWorld*& CurrentWorld() {
    static PhysicsWorld* current = nullptr;
    return current;
}

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() <= kPoseTolerance * kPoseTolerance; }
// The absolute value makes q and -q equal, as both stand for the same rotation. For unit
// quaternions the limit lets through a turn of about 0.001 rad.
bool Near(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) >= 1.0f - 1e-7f; }

/// Pairs are made only where they can matter: layers that collide, a rigid body on one side, and for
/// solid pairs a non-kinematic body on one side; never a body with its own triggers.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;

    // Bullet asks this in place of its own group and mask test. Kinematic against static solid
    // gives 1|0: a body but nothing dynamic, so no pair. The same kinematic body against a static
    // trigger gives 1|4 = 5, which passes both flag tests and goes on to layers and owners.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int fa = a->getUserIndex2();
        const int fb = b->getUserIndex2();
        if (!((fa | fb) & kHasBody)) return false;
        const bool trigger = ((fa | fb) & kTrigger) != 0;
        if (!trigger && !((fa | fb) & kDynamic)) return false;
        if (!world->LayersCollide(a->getUserIndex(), b->getUserIndex())) return false;
        // No owner is not a shared owner, so a static collider passes. Equal owners mean a body
        // met a trigger attached to it, or two triggers of one body met.
        return OwnerBody(a) == nullptr || OwnerBody(a) != OwnerBody(b);
    }

    // Both branches yield the address of a BodyEntry, which is what makes the results comparable:
    // a body's user pointer is its own entry, a standalone collider's leads to the body it is
    // attached to.
    static const void* OwnerBody(const btCollisionObject* o) {
        if (o->getUserIndex3() == kBodyObject) return o->getUserPointer();
        if (o->getUserIndex3() == kColliderObject) return static_cast<const ColliderEntry*>(o->getUserPointer())->attachedBody;
        return nullptr;
    }
};

}  // namespace

namespace physics_detail {

// Walks from the object up to the root and compares each link with the saved one, saving what
// differs. firstChanged is the lowest changed index, or the number of links when nothing changed.
// With collider 0, parent 1 and root 2, moving the parent gives 1.
HierarchySnapshot::Comparison HierarchySnapshot::Update(const GameObject& object) {
    Comparison result;
    result.sameObjects = true;
    result.firstChanged = links_.size();
    // No pose, active flag or parent anywhere was set since the last look: the chain is as it was.
    const std::uint64_t clock = Transform::changeClock();
    // An empty snapshot has never been taken, so it must be filled even if the clock happens to
    // match.
    if (clock == clock_ && !links_.empty()) return result;
    clock_ = clock;
    std::size_t i = 0;
    bool active = true;
    for (const Transform* t = &object.transform(); t; t = t->parent(), ++i) {
        const GameObject& o = t->gameObject();
        const std::uint64_t stamp = t->changeStamp();
        // An equal stamp spares reading the pose; the saved active flag still has to enter the
        // result for the whole chain.
        if (i < links_.size() && links_[i].object == &o && links_[i].stamp == stamp) {
            active = active && links_[i].active;
            continue;
        }
        const Vector3 position = t->localPosition();
        const Quaternion rotation = t->localRotation();
        const Vector3 scale = t->localScale();
        active = active && o.activeSelf();
        if (i == links_.size()) {
            links_.push_back({&o, stamp, position, rotation, scale, o.activeSelf()});
            result.sameObjects = false;
            continue;
        }
        Link& link = links_[i];
        const bool same = link.object == &o && link.position == position && link.rotation == rotation &&
                          link.scale == scale && link.active == o.activeSelf();
        // The stamp is saved even when the values turn out equal, so that the next look takes the
        // short way.
        link.stamp = stamp;
        if (same) continue;
        if (link.object != &o) result.sameObjects = false;
        if (result.firstChanged > i) result.firstChanged = i;
        link = {&o, stamp, position, rotation, scale, o.activeSelf()};
    }
    // The chain got shorter: the links beyond the new root are cut off.
    if (i != links_.size()) {
        links_.resize(i);
        result.sameObjects = false;
    }
    // Once the objects differ, the indices no longer mean the same links, so the whole chain
    // counts as changed.
    if (!result.sameObjects) result.firstChanged = 0;
    active_ = active;
    return result;
}

// Compares which objects form the chain and how many, not their poses, and leaves the snapshot
// alone. Running past the saved links means the chain grew; stopping before their end means it
// shrank.
bool HierarchySnapshot::SameObjects(const GameObject& object) const {
    if (clock_ == Transform::changeClock() && !links_.empty()) return true;
    std::size_t i = 0;
    for (const Transform* t = &object.transform(); t; t = t->parent(), ++i) {
        if (i == links_.size() || links_[i].object != &t->gameObject()) return false;
    }
    return i == links_.size();
}

// Returns the number of links when the object is not in the chain, which callers can use as
// "beyond the last link".
std::size_t HierarchySnapshot::IndexOf(const GameObject* object) const {
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (links_[i].object == object) return i;
    }
    return links_.size();
}

}  // namespace physics_detail

// The order of the members matters: the dispatcher takes the configuration, and the world takes
// all four above it. They are destroyed in reverse, so the world goes before what it points to.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

PhysicsWorld& PhysicsWorld::Current() {
    if (PhysicsWorld* world = TryCurrent()) return *world;
    Install(Engine::Current());
    return *CurrentWorld();
}

// A world that belongs to another engine counts as none, so a caller never gets objects of an
// engine that is not current.
PhysicsWorld* PhysicsWorld::TryCurrent() {
    PhysicsWorld* world = CurrentWorld();
    if (!world || !Engine::HasCurrent() || world->owner_ != &Engine::Current()) return nullptr;
    return world;
}

// The engine's physics step hook owns the world, so the world ends with the engine, after its objects.
void PhysicsWorld::Install(Engine& engine) {
    // A repeated call keeps the running world; a new one would start without the colliders and
    // bodies registered so far.
    if (CurrentWorld() && CurrentWorld()->owner_ == &engine) return;
    auto world = std::make_shared<PhysicsWorld>();
    world->owner_ = &engine;
    CurrentWorld() = world.get();
    engine.SetPhysicsStep([world](float dt) { world->Step(dt); });
}

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>(*this)) {
    // The filter needs its world before Bullet can ask about a pair, so both are set before any
    // object is added.
    bt_->filter.world = this;
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static objects get their boxes updated when they are moved, not every step.
    bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // The loops below dereference every slot, and Unregister may have left empty ones.
    Compact();
    for (auto& body : bodies_) {
        RemoveBody(*body);
        // The component may still exist; without this it would keep a pointer to a deleted entry.
        body->rigidbody->entry_ = nullptr;
        delete body->body;
        delete body->compound;
        delete body->emptyShape;
    }
    for (auto& entry : colliders_) {
        Detach(*entry);
        entry->collider->entry_ = nullptr;
        delete entry->shape;
        delete entry->mesh;
    }
    FreeRetired();
    // Install may already have put another engine's world here, which must stay.
    if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bt_->world; }

// Makes the bookkeeping only; the shape and the Bullet object come with the next sync. The entry
// lives on the heap, so pointers to it survive growth of the list, and its id is not handed out
// twice.
void PhysicsWorld::Register(Collider& collider) {
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->ref = Ref<Collider>(&collider);
    entry->id = nextColliderId_++;
    entry->index = colliders_.size();
    collider.entry_ = entry.get();
    colliders_.push_back(std::move(entry));
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    assert(entry && "Unregister: the collider is not registered");
    // Must come before the shape is retired, since a standalone object or a body's compound still
    // refers to it.
    Detach(*entry);
    SetAttachedBody(*entry, nullptr);
    if (entry->pairCount > 0) contacts_->Forget(entry->id);
    retiredShapes_.push_back(entry->shape);
    retiredMeshes_.push_back(entry->mesh);
    collider.entry_ = nullptr;
    // The slot is emptied now and the list closed up once at the next sync, keeping the others' order.
    colliders_[entry->index].reset();
    ++emptyColliders_;
    // During a step the retired shapes wait until Step frees them at its end, after Bullet and the
    // contact processing are done.
    if (!stepping_) FreeRetired();
}

void PhysicsWorld::Register(Rigidbody& rigidbody) {
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->ref = Ref<Rigidbody>(&rigidbody);
    entry->index = bodies_.size();
    rigidbody.entry_ = entry.get();
    bodies_.push_back(std::move(entry));
    // Makes every collider look up its Rigidbody again, as the new one may be nearer in its chain
    // than the one it knew.
    ++rigidbodyRevision_;
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
    BodyEntry* entry = rigidbody.entry_;
    assert(entry && "Unregister: the rigid body is not registered");
    RemoveBody(*entry);
    // Its colliders stay and become static (or join a body further up) at the next sync. They leave
    // the simulation in the world's order, as a walk of every collider would take them.
    std::vector<ColliderEntry*> attached = std::move(entry->attached);
    entry->attached.clear();
    std::sort(attached.begin(), attached.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->index < b->index; });
    // Runs while the entry and its compound still exist, because Detach takes the parts out of
    // both. The attachment is cleared directly, not through SetAttachedBody, as the list has
    // already been moved away.
    for (ColliderEntry* c : attached) {
        Detach(*c);
        c->attachedBody = nullptr;
        // Makes the next sync see a change for a collider that should take part, so that it is
        // placed anew.
        c->participating = false;
    }
    delete entry->body;
    retiredShapes_.push_back(entry->compound);
    retiredShapes_.push_back(entry->emptyShape);
    rigidbody.entry_ = nullptr;
    bodies_[entry->index].reset();
    ++emptyBodies_;
    // Also invalidates the body entries that colliders cached in AttachedBodyOf, which would
    // otherwise point to the entry just deleted.
    ++rigidbodyRevision_;
    if (!stepping_) FreeRetired();
}

// Shapes go before meshes because a triangle mesh shape refers to its mesh. Null entries, from
// colliders that never had a shape, do nothing.
void PhysicsWorld::FreeRetired() {
    for (btCollisionShape* shape : retiredShapes_) delete shape;
    for (btStridingMeshInterface* mesh : retiredMeshes_) delete mesh;
    retiredShapes_.clear();
    retiredMeshes_.clear();
}

BodyEntry* PhysicsWorld::BodyFor(Rigidbody* rigidbody) { return rigidbody ? rigidbody->entry_ : nullptr; }

// Brings a missing or outdated body up to date by syncing the whole world. The entry returned may
// still have no Bullet body, as SyncBody builds none while the object is inactive; the result is
// null for an unregistered Rigidbody.
BodyEntry* PhysicsWorld::EnsureBody(Rigidbody& rigidbody) {
    BodyEntry* entry = rigidbody.entry_;
    if (entry && (!entry->body || entry->partsDirty)) Sync();
    return rigidbody.entry_;
}

}  // namespace engine

namespace engine {

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;

void PhysicsWorld::Sync() {
    // With stepping false, a queued MovePosition or MoveRotation stays queued for the next Step.
    SyncAll(false);
    FreeRetired();
}

// Bodies first (in or out of the world), then colliders (which join bodies or stand alone), then the
// bodies' compounds and poses, which need their final parts.
void PhysicsWorld::SyncAll(bool stepping) {
    // Leaves no empty slot, which the loops below rely on.
    Compact();
    for (auto& body : bodies_) SyncBody(*body);
    for (auto& collider : colliders_) SyncCollider(*collider);
    for (auto& body : bodies_) {
        // A body outside the world keeps its partsDirty mark, so its compound is rebuilt once it
        // is back.
        if (!body->inWorld) continue;
        if (body->partsDirty) RebuildCompound(*body);
        else UpdateCompoundPoses(*body);
        // A part on the body's own object has just compared the body's whole chain: when nothing in it
        // changed since the last sync, the Transform still holds the pose the body was last given.
        bool unchanged = false;
        for (const ColliderEntry* part : body->parts) {
            if (part->onBodyObject) {
                unchanged = !part->hierarchyChanged;
                break;
            }
        }
        // A kinematic body is placed at every sync, because that is what clears the velocity of an
        // earlier MovePosition. A queued move also has to reach PlaceBodyFromTransform.
        if (unchanged && body->poseWritten && !body->rigidbody->isKinematic() && !body->hasMovePosition &&
            !body->hasMoveRotation) {
            continue;
        }
        PlaceBodyFromTransform(*body, false, stepping);
    }
    // Comes last, so that the re-added objects carry the layers and flags this sync gave them.
    if (filterChanged_) RefilterAll();
    // Snapshots count as current only within Step. Step clears this at its end, and RunListeners
    // before each listener, since a listener may reparent objects.
    hierarchyFresh_ = stepping;
}

// Closes up the slots that Unregister emptied, in one pass, keeping the order of the rest.
void PhysicsWorld::Compact() {
    if (emptyColliders_ > 0) {
        std::erase(colliders_, nullptr);
        // Unregister empties the slot at the saved index, so a stale index would remove someone
        // else's entry.
        for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index = i;
        emptyColliders_ = 0;
    }
    if (emptyBodies_ > 0) {
        std::erase(bodies_, nullptr);
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index = i;
        emptyBodies_ = 0;
    }
}

Rigidbody* PhysicsWorld::AttachedRigidbodyOf(ColliderEntry& e) {
    // The sync keeps the snapshot; between syncs (in callbacks) a moved collider is looked up afresh.
    if (!e.rigidbodyKnown || e.rigidbodyRevision != rigidbodyRevision_ ||
        (!hierarchyFresh_ && !e.hierarchy.SameObjects(e.collider->gameObject()))) {
        e.rigidbody = e.collider->attachedRigidbody();
        e.rigidbodyRevision = rigidbodyRevision_;
        // Tells "looked up, none found" from "not looked up yet", so a null result is cached too.
        e.rigidbodyKnown = true;
    }
    return e.rigidbody;
}

// Creates the Bullet body when its object is first seen active, then keeps it through later
// deactivations, which only take it out of the world.
void PhysicsWorld::SyncBody(BodyEntry& entry) {
    GameObject& object = entry.rigidbody->gameObject();
    const bool active = object.activeInHierarchy();
    if (!entry.body) {
        if (!active) return;
        CreateBody(entry);
    }
    // Pairs are filtered by layer when they are made, so the body leaves the world here and an
    // active one is added again just below with fresh pairs.
    if (object.layer() != entry.layer) {
        entry.layer = object.layer();
        entry.body->setUserIndex(entry.layer);
        RemoveBody(entry);
    }
    if (active && !entry.inWorld) {
        // Placed before it is added, so that it enters the broadphase where its Transform is and
        // not at an old pose.
        PlaceBodyFromTransform(entry, true, false);
        AddBody(entry);
    } else if (!active && entry.inWorld) {
        RemoveBody(entry);
    }
}

void PhysicsWorld::CreateBody(BodyEntry& entry) {
    Rigidbody& rb = *entry.rigidbody;
    entry.emptyShape = new btEmptyShape();
    // There is no motion state: PlaceBodyFromTransform and WriteBack carry poses in and out. The
    // empty shape and the unit inertia only fill the constructor; RefreshMass replaces the inertia
    // at once, and the dirty parts bring a compound later in the sync.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, entry.emptyShape, btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    entry.body = new btRigidBody(info);
    entry.body->setUserPointer(&entry);
    entry.body->setUserIndex3(kBodyObject);
    entry.layer = rb.gameObject().layer();
    entry.body->setUserIndex(entry.layer);
    entry.partsDirty = true;
    RefreshMass(entry);
    if (!rb.isKinematic()) {
        // Velocities set before the Bullet body existed were kept in the Rigidbody and are handed
        // over here. For a kinematic body they are dropped.
        entry.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
        entry.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    }
    rb.pendingVelocity_ = Vector3::zero();
    rb.pendingAngularVelocity_ = Vector3::zero();
}

// Works out how the collider should be placed and compares that with how it is. It can be out of
// the simulation, a part of a body's compound, or an object of its own (static solids and all
// triggers). A difference detaches it and places it anew; otherwise at most its pose is updated.
// Bodies must be synced first, since a part needs a built body to join.
void PhysicsWorld::SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    GameObject& object = c.gameObject();
    const physics_detail::HierarchySnapshot::Comparison seen = e.hierarchy.Update(object);
    if (!seen.sameObjects) e.rigidbodyKnown = false;
    if (!seen.sameObjects || seen.firstChanged < e.hierarchy.size()) e.scale = c.transform().lossyScale();
    if (!e.usableKnown || e.usableRevision != c.shapeRevision()) {
        e.usable = ColliderShapes::Usable(c);
        e.usableRevision = c.shapeRevision();
        e.usableKnown = true;
    }
    const bool participate = c.enabled() && e.hierarchy.active() && e.usable;
    // The snapshot was just taken, so a known body of the same revision needs no second walk.
    Rigidbody* rigidbody = !participate                                                  ? nullptr
                           : e.rigidbodyKnown && e.rigidbodyRevision == rigidbodyRevision_ ? e.rigidbody
                                                                                         : AttachedRigidbodyOf(e);
    BodyEntry* attached = AttachedBodyOf(e, rigidbody);
    const bool trigger = c.isTrigger();
    // A trigger never becomes part of the compound, even under a Rigidbody: it gets its own
    // object, which follows the Transform.
    const bool asPart = participate && !trigger && attached;
    // A mesh that joins a body is built as a hull, since Bullet's triangle mesh shapes are meant
    // for static objects. Gaining or losing a body therefore asks for a new shape.
    const bool asHull = asPart && c.shape() == Collider::Shape::Mesh;
    const Vector3 scale = e.scale;
    // A part's pose in its body depends only on the links below the body's object.
    if (attached && (!seen.sameObjects || e.bodyLinkOf != attached)) {
        e.bodyLink = e.hierarchy.IndexOf(&attached->rigidbody->gameObject());
        e.bodyLinkOf = attached;
    }
    const std::size_t bodyLink = attached ? e.bodyLink : e.hierarchy.size();
    // With collider 0, arm 1, body 2 and root 3, bodyLink is 2. Moving the arm gives 1 < 2, so the
    // part moved within its body; moving the body gives 2, and the compound moves as a whole
    // without touching its parts.
    e.poseInBodyChanged = !seen.sameObjects || seen.firstChanged < bodyLink;
    if (e.poseInBodyChanged && e.body) e.body->partPosesChanged = true;
    const bool poseChanged = !seen.sameObjects || seen.firstChanged < e.hierarchy.size();
    e.onBodyObject = attached && bodyLink == 0;
    e.hierarchyChanged = poseChanged;
    // The world scale is built into the shape, so a scale change needs a new shape and not just a
    // new pose.
    const bool needShape = participate && (!e.built || e.builtRevision != c.shapeRevision() ||
                                           !(e.builtScale == scale) || e.builtAsHull != asHull);
    const bool placeChanged = participate != e.participating || trigger != e.trigger || needShape ||
                              attached != e.attachedBody || object.layer() != e.layer ||
                              (participate && !asPart && !e.object);
    if (placeChanged) {
        // Has to run before the fields below change, because it uses the old body, object and
        // shape to undo the old placement.
        Detach(e);
        ++e.generation;
        e.participating = participate;
        e.trigger = trigger;
        SetAttachedBody(e, attached);
        e.layer = object.layer();
        // The shape is kept, so a collider that comes back unchanged needs no rebuild.
        if (!participate) return;
        if (needShape) {
            retiredShapes_.push_back(e.shape);
            retiredMeshes_.push_back(e.mesh);
            const ColliderShapes::Built built = ColliderShapes::Build(c, scale, asHull);
            e.shape = built.shape;
            e.mesh = built.mesh;
            e.volume = built.volume;
            e.built = true;
            e.builtRevision = c.shapeRevision();
            e.builtScale = scale;
            e.builtAsHull = asHull;
        }
        if (asPart) {
            e.body = attached;
            attached->parts.push_back(&e);
            // SyncAll rebuilds the compound after all colliders are synced, so several new parts
            // cost one rebuild.
            attached->partsDirty = true;
        } else {
            AddStandalone(e);
        }
        return;
    }
    // Only standalone objects are moved here; parts go through UpdateCompoundPoses or
    // RebuildCompound.
    if (!participate || !e.object || !poseChanged) return;
    Vector3 position;
    Quaternion rotation;
    ColliderShapes::WorldPose(c, position, rotation);
    // Compared with the pose last given to Bullet, not the one last seen, so slow drift adds up:
    // with moves of 4e-6 per sync the third reaches 1.2e-5, passes the 1e-5 tolerance and is
    // applied.
    if (Near(position, e.poseSet) && Near(rotation, e.rotationSet)) return;
    e.poseSet = position;
    e.rotationSet = rotation;
    e.object->setWorldTransform(Pose(position, rotation));
    // The world does not refresh the boxes of static objects on its own, so without this the pairs
    // would still be found at the old place.
    UpdateAabb(e.object);
}

// The built body of a Rigidbody found for the collider: a body once built stays so until a body goes,
// which moves the revision on.
BodyEntry* PhysicsWorld::AttachedBodyOf(ColliderEntry& e, Rigidbody* rigidbody) {
    if (!rigidbody) return nullptr;
    if (e.builtBody && e.builtBodyRevision == rigidbodyRevision_ && e.builtBodyOf == rigidbody) {
        return e.builtBody;
    }
    BodyEntry* attached = BodyFor(rigidbody);
    // Not cached, so that the next sync asks again once the body is built.
    if (attached && !attached->body) return nullptr;
    e.builtBody = attached;
    e.builtBodyOf = rigidbody;
    e.builtBodyRevision = rigidbodyRevision_;
    return attached;
}

void PhysicsWorld::AddStandalone(ColliderEntry& e) {
    auto* object = new btCollisionObject();
    object->setCollisionShape(e.shape);
    object->setUserPointer(&e);
    object->setUserIndex3(kColliderObject);
    object->setUserIndex(e.layer);
    // A trigger with a body carries kHasBody and so can pair with static colliders; one without
    // depends on the other side having a body. Static solids carry nothing.
    object->setUserIndex2(e.trigger ? (kTrigger | (e.attachedBody ? kHasBody : 0)) : 0);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) {
        // Contacts are still found but push neither side. A trigger that belongs to a body is
        // kinematic because it moves along with it.
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (e.attachedBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    }
    object->setCollisionFlags(flags);
    // Triggers stay awake so that they keep seeing what rests inside them.
    object->setActivationState(e.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setFriction(0.6f);
    // Remembered as the pose last set, against which SyncCollider measures later moves.
    ColliderShapes::WorldPose(*e.collider, e.poseSet, e.rotationSet);
    object->setWorldTransform(Pose(e.poseSet, e.rotationSet));
    // Group and mask are left wide open, since PairFilter decides about the pairs.
    bt_->world.addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    e.object = object;
}

// Undoes either kind of placement and does nothing when there is none. The shape and attachedBody
// are left for the caller to handle.
void PhysicsWorld::Detach(ColliderEntry& e) {
    if (e.body) {
        std::erase(e.body->parts, &e);
        if (e.body->compound && e.shape) e.body->compound->removeChildShape(e.shape);
        // Taking a child out shifts the others, so their childIndex values hold again only after
        // the rebuild this asks for.
        e.body->partsDirty = true;
        e.body = nullptr;
        e.childIndex = -1;
    }
    if (e.object) {
        bt_->world.removeCollisionObject(e.object);
        delete e.object;
        e.object = nullptr;
    }
}

// Keeps the body's list of attached colliders, triggers included, in step with attachedBody,
// whereas parts holds only the solids.
void PhysicsWorld::SetAttachedBody(ColliderEntry& e, BodyEntry* body) {
    if (e.attachedBody == body) return;
    if (BodyEntry* old = e.attachedBody) {
        // Swap-remove: the last one takes the leaving one's place.
        ColliderEntry* last = old->attached.back();
        // In [A, B, C], when B leaves, C moves to place 1, giving [A, C]. The order is lost, which
        // is why Unregister sorts by index. If the last one leaves, it replaces itself and is
        // popped.
        old->attached[e.attachedPlace] = last;
        last->attachedPlace = e.attachedPlace;
        old->attached.pop_back();
    }
    e.attachedBody = body;
    if (body) {
        e.attachedPlace = body->attached.size();
        body->attached.push_back(&e);
    }
}

void PhysicsWorld::AddBody(BodyEntry& entry) {
    if (entry.inWorld || !entry.body) return;
    bt_->world.addRigidBody(entry.body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // The world gives every added body its gravity; a body without gravity keeps none.
    if (!entry.rigidbody->useGravity() || entry.rigidbody->isKinematic()) entry.body->setGravity(btVector3(0, 0, 0));
    entry.inWorld = true;
}

// The Bullet body itself lives on and can be added again.
void PhysicsWorld::RemoveBody(BodyEntry& entry) {
    if (!entry.inWorld) return;
    bt_->world.removeRigidBody(entry.body);
    entry.inWorld = false;
}

void PhysicsWorld::UpdateAabb(btCollisionObject* object) {
    // No broadphase handle means the object is not in the world, and it gets its box when it is
    // added.
    if (object->getBroadphaseHandle()) bt_->world.updateSingleAabb(object);
}

// The pose is relative to the Transform's origin, not the centre of mass: an unrotated body at x =
// 10 with a part at x = 12 gives 2. Scale is not divided out, as the shape is already built at
// world scale.
void PhysicsWorld::ComputeLocalPose(ColliderEntry& part, const BodyEntry& body) const {
    Vector3 position;
    Quaternion rotation;
    ColliderShapes::WorldPose(*part.collider, position, rotation);
    const Transform& t = body.rigidbody->transform();
    const Quaternion inverse = Quaternion::Inverse(t.rotation());
    part.localPos = inverse * (position - t.position());
    part.localRot = inverse * rotation;
}

void PhysicsWorld::RebuildCompound(BodyEntry& entry) {
    const bool wasIn = entry.inWorld;
    // Shape and mass are changed outside the world; the body goes back in at the end if it was
    // there.
    RemoveBody(entry);
    Vector3 weighted = Vector3::zero();
    double total = 0.0;
    for (ColliderEntry* part : entry.parts) {
        ComputeLocalPose(*part, entry);
        btVector3 lo, hi;
        part->shape->getAabb(btTransform::getIdentity(), lo, hi);
        // The middle of the shape's box, turned and moved into the body's space, stands for the
        // part's own centre.
        part->localCenter = part->localPos + part->localRot * FromBt((lo + hi) * 0.5f);
        weighted += part->localCenter * static_cast<float>(part->volume);
        total += part->volume;
    }
    const Rigidbody& rb = *entry.rigidbody;
    // A custom centre wins. Otherwise it is the mean weighted by volume: volume 1 at x = 0 and
    // volume 3 at x = 4 give 12 / 4 = 3. Without any volume it is the origin.
    entry.centerOfMass = rb.hasCustomCenterOfMass_ ? rb.customCenterOfMass_
                         : total > 0.0             ? weighted / static_cast<float>(total)
                                                   : Vector3::zero();
    auto* compound = new btCompoundShape(true, static_cast<int>(entry.parts.size()));
    for (std::size_t i = 0; i < entry.parts.size(); ++i) {
        ColliderEntry* part = entry.parts[i];
        part->childIndex = static_cast<int>(i);
        // Bullet takes a body's origin as its centre of mass, so the parts are shifted against it:
        // with the centre at 3, parts at 0 and 4 sit at -3 and 1.
        compound->addChildShape(Pose(part->localPos - entry.centerOfMass, part->localRot), part->shape);
    }
    retiredShapes_.push_back(entry.compound);
    entry.compound = compound;
    entry.body->setCollisionShape(entry.parts.empty() ? static_cast<btCollisionShape*>(entry.emptyShape) : compound);
    // InertiaOf reads the part centres and the centre of mass, so both must be final by now.
    RefreshMass(entry);
    entry.partsDirty = false;
    entry.partPosesChanged = false;
    // Forced, because a shifted centre of mass changes the Bullet pose even when the Transform
    // stood still. A queued MovePosition is left for the later call in SyncAll.
    PlaceBodyFromTransform(entry, true, false);
    if (wasIn) AddBody(entry);
}

// Moves the parts within the existing compound. Centre of mass and inertia keep the values of the
// last rebuild, so the offsets stay consistent with the body's pose.
void PhysicsWorld::UpdateCompoundPoses(BodyEntry& entry) {
    if (!entry.partPosesChanged) return;
    entry.partPosesChanged = false;
    bool changed = false;
    for (ColliderEntry* part : entry.parts) {
        if (!part->poseInBodyChanged) continue;
        const Vector3 oldPos = part->localPos;
        const Quaternion oldRot = part->localRot;
        ComputeLocalPose(*part, entry);
        if (Near(oldPos, part->localPos) && Near(oldRot, part->localRot)) continue;
        // The last argument puts off recomputing the compound's box, which is then done once for
        // all moved parts.
        entry.compound->updateChildTransform(part->childIndex, Pose(part->localPos - entry.centerOfMass, part->localRot),
                                             false);
        changed = true;
    }
    if (changed) {
        entry.compound->recalculateLocalAabb();
        UpdateAabb(entry.body);
    }
}

}  // namespace engine

namespace engine {

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;

namespace {

/// Principal moments of the body about its centre of mass: each part's own moments (mass shared by
/// volume) plus the parallel-axis term; a body without solid parts is treated as a 1 m cube.
btVector3 InertiaOf(const BodyEntry& entry, float mass) {
    if (entry.parts.empty()) return btVector3(mass / 6.0f, mass / 6.0f, mass / 6.0f);
    double total = 0.0;
    for (const ColliderEntry* part : entry.parts) total += part->volume;
    btVector3 inertia(0, 0, 0);
    for (const ColliderEntry* part : entry.parts) {
        // Mass 10 over volumes 1 and 3 gives shares of 2.5 and 7.5. When no part has volume, all
        // get the same share, which avoids dividing by zero.
        const float share = total > 0.0 ? static_cast<float>(mass * part->volume / total)
                                        : mass / static_cast<float>(entry.parts.size());
        btVector3 own(0, 0, 0);
        part->shape->calculateLocalInertia(share, own);
        const Vector3 d = part->localCenter - entry.centerOfMass;
        inertia += own + share * btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
    }
    // Bullet takes a zero moment as infinite, so the body could not turn about that axis. The
    // floor keeps all three above zero for a positive mass: mass 10 gives at least 0.001.
    const float floor = mass * 1e-4f;
    return btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
}

}  // namespace

// Brings kind, mass, inertia, gravity and filter bits of the Bullet body in line with the
// Rigidbody. It does not re-add the body, so a change of kind goes through RefreshBodyType.
void PhysicsWorld::RefreshMass(BodyEntry& entry) {
    const Rigidbody& rb = *entry.rigidbody;
    btRigidBody& body = *entry.body;
    int flags = body.getCollisionFlags();
    if (rb.isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass makes the body immovable by contacts, so only its Transform moves it.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setUserIndex2(kHasBody);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rb.mass(), InertiaOf(entry, rb.mass()));
        // The plain setter leaves a body in DISABLE_DEACTIVATION as it is, so one that was
        // kinematic needs the forced form to be able to sleep again.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
        body.setUserIndex2(kHasBody | kDynamic);
    }
    body.updateInertiaTensor();
    const bool gravity = rb.useGravity() && !rb.isKinematic();
    // The flag keeps Bullet from giving the body the world's gravity when that is set.
    body.setFlags(gravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // Follows setMassProps because Bullet stores gravity as a force, worked out from the mass.
    body.setGravity(gravity ? bt_->world.getGravity() : btVector3(0, 0, 0));
}

void PhysicsWorld::RefreshBodyType(BodyEntry& entry) {
    // Without a Bullet body there is nothing to switch; CreateBody reads the kind when it makes
    // one.
    if (!entry.body) return;
    const bool wasIn = entry.inWorld;
    // The dynamics world keeps kinematic and dynamic bodies apart: a change of kind re-adds the body.
    RemoveBody(entry);
    RefreshMass(entry);
    if (wasIn) AddBody(entry);
}

// Carries the Transform's pose into Bullet. With force the pose is set even if it seems unchanged;
// with stepping a queued MovePosition or MoveRotation is first applied to the Transform.
void PhysicsWorld::PlaceBodyFromTransform(BodyEntry& entry, bool force, bool stepping) {
    Rigidbody& rb = *entry.rigidbody;
    Transform& t = rb.transform();
    const bool moved = stepping && (entry.hasMovePosition || entry.hasMoveRotation);
    if (moved) {
        if (entry.hasMovePosition) t.SetPosition(entry.movePosition);
        if (entry.hasMoveRotation) t.SetRotation(entry.moveRotation);
        entry.hasMovePosition = entry.hasMoveRotation = false;
    }
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    // WriteBack does the reverse. Unrotated at height 2 with the centre of mass at 0.5, the Bullet
    // origin lies at 2.5, and 2.5 - 0.5 gives 2 again.
    const btTransform pose = Pose(position + rotation * entry.centerOfMass, rotation);
    if (rb.isKinematic()) {
        // Bullet derives a kinematic body's velocity from its last and new pose at the next step. Only
        // MovePosition/MoveRotation is motion; a body placed through its Transform jumps there at rest.
        entry.body->setWorldTransform(pose);
        // For a real move the old interpolation pose stays, and the velocity comes from the
        // difference: 0.1 units in a step of 0.02 s is 5 units per second.
        if (force || !moved) {
            entry.body->setInterpolationWorldTransform(pose);
            entry.body->setLinearVelocity(btVector3(0, 0, 0));
            entry.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        UpdateAabb(entry.body);
        return;
    }
    // The Transform still holds what WriteBack put there, so nobody moved it. Setting it anyway
    // would feed rounding back into the simulation and wake the body at each sync, so it could
    // never sleep.
    if (!force && entry.poseWritten && Near(position, entry.writtenPos) && Near(rotation, entry.writtenRot)) return;
    entry.body->setCenterOfMassTransform(pose);
    entry.body->setInterpolationWorldTransform(pose);
    entry.writtenPos = position;
    entry.writtenRot = rotation;
    entry.poseWritten = true;
    // A sleeping body that was moved must wake, or it would hang where it was put. Its velocity is
    // kept.
    if (!force) entry.body->activate(true);
    UpdateAabb(entry.body);
}

void PhysicsWorld::ApplyDrag(float dt) {
    for (auto& entry : bodies_) {
        // A sleeping body has no motion to slow down (Bullet stops it when it falls asleep).
        if (!entry || !entry->inWorld || !entry->body->isActive() || entry->rigidbody->isKinematic()) continue;
        const Rigidbody& rb = *entry->rigidbody;
        btRigidBody& body = *entry->body;
        // Drag 2 at dt 0.02 leaves 0.96 of the velocity. Drag 60 would give 1 - 1.2 = -0.2 and
        // turn the motion round, so the factor stops at 0.
        if (rb.drag() > 0.0f) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - dt * rb.drag()));
        if (rb.angularDrag() > 0.0f) {
            body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1.0f - dt * rb.angularDrag()));
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& entry : bodies_) {
        // Listeners run since the last sync may have unregistered bodies and left empty slots.
        // Kinematic bodies follow their Transform and are not written back.
        if (!entry || !entry->inWorld || entry->rigidbody->isKinematic() || !entry->body->isActive()) continue;
        const btTransform& pose = entry->body->getWorldTransform();
        const Quaternion rotation = FromBt(pose.getRotation());
        Transform& t = entry->rigidbody->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()) - rotation * entry->centerOfMass, rotation);
        // Read back from the Transform, not taken from Bullet, so that the next sync compares with
        // exactly what it will read, including rounding through the parents.
        entry->writtenPos = t.position();
        entry->writtenRot = t.rotation();
        entry->poseWritten = true;
    }
}

// Transforms go in, Bullet steps, poses come out, and contact events follow. While stepping_ is
// set, Unregister leaves retired shapes in place for FreeRetired at the end.
void PhysicsWorld::Step(float dt) {
    stepping_ = true;
    SyncAll(true);
    ApplyDrag(dt);
    RunListeners(true, dt);
    // With 0 substeps Bullet makes one step of exactly dt, without splitting or interpolating the
    // time.
    bt_->world.stepSimulation(dt, 0, dt);
    // Comes before the later listeners and the contact events, so that both see the Transforms
    // after the step.
    WriteBack();
    RunListeners(false, dt);
    contacts_->Process(bt_->dispatcher);
    hierarchyFresh_ = false;
    stepping_ = false;
    FreeRetired();
}

int PhysicsWorld::AddStepListener(bool before, std::function<void(float)> listener) {
    const int id = nextListenerId_++;
    listeners_.push_back(std::make_shared<Listener>(Listener{id, before, std::move(listener)}));
    return id;
}

void PhysicsWorld::RemoveStepListener(int id) {
    std::erase_if(listeners_, [id](const std::shared_ptr<Listener>& l) {
        if (l->id != id) return false;
        // A run in progress may still hold this listener in its copy, and the mark makes it skip
        // it. An unknown id changes nothing.
        l->removed = true;
        return true;
    });
}

void PhysicsWorld::RunListeners(bool before, float dt) {
    if (listeners_.empty()) return;
    // Run over a copy, so that listeners may come and go meanwhile; one removed meanwhile is skipped.
    std::vector<std::shared_ptr<Listener>> running = std::move(runningListeners_);
    // The buffer is taken from the member and returned at the end, so its storage is reused. A
    // listener added meanwhile is not in the copy and waits for a later run.
    running.assign(listeners_.begin(), listeners_.end());
    for (const auto& l : running) {
        if (l->before != before || l->removed) continue;
        hierarchyFresh_ = false;
        l->fn(dt);
    }
    running.clear();
    runningListeners_ = std::move(running);
}

// Relies on RebuildCompound giving part i the child index i. An index outside the parts, such as
// -1, falls back to the first part; a body without parts gives null.
ColliderEntry* PhysicsWorld::EntryOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex3() == kColliderObject) return static_cast<ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex3() != kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    if (body->parts.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(body->parts.size())) return body->parts[childIndex];
    return body->parts.front();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    ColliderEntry* entry = EntryOf(object, childIndex);
    return entry ? entry->collider : nullptr;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // A layer outside the table has no bits to look up and collides with everything.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (ignoredLayers_[a] >> b & 1u) == 0;
}

void PhysicsWorld::SetLayersIgnored(int a, int b, bool ignore) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "IgnoreLayerCollision: layers are 0..31");
    // A call that changes nothing must not cost a refilter of the whole world.
    if (LayersCollide(a, b) == !ignore) return;
    const std::uint32_t bitB = 1u << b;
    const std::uint32_t bitA = 1u << a;
    // Stored both ways, so that the order of a lookup does not matter: ignoring 3 and 5 sets bit 5
    // in entry 3 and bit 3 in entry 5.
    ignoredLayers_[a] = ignore ? (ignoredLayers_[a] | bitB) : (ignoredLayers_[a] & ~bitB);
    ignoredLayers_[b] = ignore ? (ignoredLayers_[b] | bitA) : (ignoredLayers_[b] & ~bitA);
    // The work is left to the next sync, so many changes in a row cost one refilter.
    filterChanged_ = true;
}

// Existing broadphase pairs outlive a change of the filter: drop those it now refuses, and re-add every
// object so that pairs it now allows are found.
void PhysicsWorld::RefilterAll() {
    filterChanged_ = false;
    for (auto& body : bodies_) {
        if (!body || !body->inWorld) continue;
        // Removing the body drops its pairs with its broadphase proxy; adding it asks PairFilter
        // about each overlap anew.
        RemoveBody(*body);
        AddBody(*body);
    }
    for (auto& collider : colliders_) {
        if (!collider || !collider->object) continue;
        bt_->world.removeCollisionObject(collider->object);
        bt_->world.addCollisionObject(collider->object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

Vector3 PhysicsWorld::gravity() const { return FromBt(bt_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
    bt_->world.setGravity(ToBt(gravity));
    // Bullet passes new gravity on to awake bodies in the world. RefreshMass also reaches sleeping
    // and removed ones, and wakes the dynamic ones so that they respond.
    for (auto& body : bodies_) {
        if (body && body->body) RefreshMass(*body);
    }
}

}  // namespace engine
