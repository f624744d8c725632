// The physics world of one engine: Bullet objects for the colliders and bodies, syncing, stepping.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btStridingMeshInterface;

namespace engine {

class Collider;
class Component;
class ContactTracker;
class Engine;
class GameObject;
class Rigidbody;

namespace physics_detail {

struct BodyEntry;

/// What a collider's pose, activity and attached body depend on: its object and every ancestor, with
/// their local poses and active flags as last seen. While nothing in it changed, nothing has to be
/// recomputed from the hierarchy.
class HierarchySnapshot {
public:
    struct Comparison {
        bool sameObjects = false;  ///< the same chain of objects up to the root
        /// Index of the lowest link whose local pose or active flag changed (size() when none did).
        std::size_t firstChanged = 0;
    };
    /// Compares the chain above `object` with the snapshot and then takes the snapshot anew.
    Comparison Update(const GameObject& object);
    /// True when the chain above `object` is still the one of the snapshot (objects only, no poses).
    bool SameObjects(const GameObject& object) const;
    bool active() const { return active_; }
    std::size_t size() const { return links_.size(); }
    /// Position of `object` in the chain, or size() when it is not in it.
    std::size_t IndexOf(const GameObject* object) const;

private:
    struct Link {
        const GameObject* object = nullptr;
        std::uint64_t stamp = 0;  ///< the Transform's change stamp when the link was compared
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool active = false;
    };
    std::vector<Link> links_;
    bool active_ = false;
    std::uint64_t clock_ = 0;  ///< Transform::changeClock() at the last Update
};

/// The simulation's side of a collider. A participating collider is either a part of its body's compound
/// (solid, with a Rigidbody) or an object of its own (static solid, or any trigger).
struct ColliderEntry {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    int id = 0;  ///< unique within the world, never reused: pair keys
    btCollisionShape* shape = nullptr;
    btStridingMeshInterface* mesh = nullptr;
    btCollisionObject* object = nullptr;  ///< own object, while standalone
    BodyEntry* body = nullptr;            ///< owning body, while a compound part
    BodyEntry* attachedBody = nullptr;    ///< the body it moves with (also for triggers), as last synced
    std::size_t attachedPlace = 0;        ///< place in attachedBody's list of attached colliders
    int childIndex = -1;
    /// Counts changes of how the collider takes part (in or out, trigger or solid, body, layer, shape):
    /// a contact pair remembers it, and a pair whose side changed is dropped without Exit.
    int generation = 0;
    bool participating = false;
    bool trigger = false;
    int layer = 0;
    std::uint32_t builtRevision = 0;
    bool built = false;
    bool builtAsHull = false;
    Vector3 builtScale = Vector3::one();
    Vector3 poseSet = Vector3::zero();  ///< world pose last given to the own object
    Quaternion rotationSet = Quaternion::identity();
    Vector3 localPos = Vector3::zero();  ///< pose in the body's frame, while a compound part
    Quaternion localRot = Quaternion::identity();
    double volume = 0.0;
    Vector3 localCenter = Vector3::zero();  ///< shape centre in the body object's frame, for the centre of mass

    std::size_t index = 0;  ///< place in the world's list
    HierarchySnapshot hierarchy;
    /// The nearest Rigidbody up the chain, as found for hierarchy revision rigidbodyRevision.
    Rigidbody* rigidbody = nullptr;
    std::uint64_t rigidbodyRevision = 0;
    bool rigidbodyKnown = false;
    /// The built body of rigidbody, as found for rigidbodyRevision (a body stays built while no body goes).
    BodyEntry* builtBody = nullptr;
    const Rigidbody* builtBodyOf = nullptr;
    std::uint64_t builtBodyRevision = 0;
    /// Position of the body's object in the snapshot's chain, for body bodyLinkOf (the chain kept its objects).
    std::size_t bodyLink = 0;
    const BodyEntry* bodyLinkOf = nullptr;
    /// Links of the hierarchy below the body's object changed in this sync (a part's pose in its body).
    bool poseInBodyChanged = true;
    /// Anything in the hierarchy changed in this sync; and whether the collider is on its body's own object.
    bool hierarchyChanged = true;
    bool onBodyObject = false;
    Vector3 scale = Vector3::one();  ///< lossy scale, as of the hierarchy snapshot
    bool usable = false;             ///< ColliderShapes::Usable, as of usableRevision
    std::uint32_t usableRevision = 0;
    bool usableKnown = false;
    /// The callback components of the objects that hear about this collider, as found for receivers
    /// revision receiversRevision with attached body receiversBody (of rigidbody revision receiversBodyRevision).
    std::vector<Ref<Component>> receivers;
    unsigned long long receiversRevision = 0;
    const Rigidbody* receiversBody = nullptr;
    std::uint64_t receiversBodyRevision = 0;
    /// Whether it has receivers, as found while reading the contacts of step listenedStep (no callback
    /// runs while they are read, so one answer holds for the whole read).
    std::uint64_t listenedStep = 0;
    bool listened = false;
    int pairCount = 0;  ///< contact pairs it is in
};

/// The simulation's side of a Rigidbody.
struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    Ref<Rigidbody> ref;
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    btCollisionShape* emptyShape = nullptr;
    std::vector<ColliderEntry*> parts;
    /// Every collider whose attachedBody this is, in no particular order (the body's removal reaches them).
    std::vector<ColliderEntry*> attached;
    bool inWorld = false;
    bool partsDirty = true;
    /// A part's pose in the body may have changed in this sync (its hierarchy below the body's object did).
    bool partPosesChanged = true;
    int layer = 0;
    Vector3 centerOfMass = Vector3::zero();  ///< in the object's frame, as the body was built
    bool poseWritten = false;                ///< the Transform holds writtenPos/Rot from the simulation
    Vector3 writtenPos = Vector3::zero();
    Quaternion writtenRot = Quaternion::identity();
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition = Vector3::zero();
    Quaternion moveRotation = Quaternion::identity();
    std::size_t index = 0;  ///< place in the world's list
};

}  // namespace physics_detail

/// One per engine, made on first use and ended with the engine (the engine's physics step hook owns it).
/// Components register themselves when made and leave when destroyed; each step first brings the Bullet
/// objects in line with the components (active state, trigger flag, shape, layer, Transform), steps, writes
/// dynamic bodies back into their Transforms and then delivers trigger and collision events.
class PhysicsWorld {
public:
    /// The current engine's world, made and hooked to the engine when there is none.
    static PhysicsWorld& Current();
    /// The current engine's world, or nullptr when none was made (or no engine runs).
    static PhysicsWorld* TryCurrent();
    static void Install(Engine& engine);

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);

    /// Brings the Bullet objects in line with the components and Transforms (no stepping).
    void Sync();
    /// One fixed step of dt seconds: sync, drag and moves, Bullet step, Transforms, events.
    void Step(float dt);
    /// Builds the body of a Rigidbody now when it has none yet.
    physics_detail::BodyEntry* EnsureBody(Rigidbody& rigidbody);
    /// Applies a change of the kinematic flag or mass to a built body.
    void RefreshBodyType(physics_detail::BodyEntry& entry);

    btDiscreteDynamicsWorld& bullet();
    /// The collider behind a Bullet object and compound child index (see BulletBridge.hpp).
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    physics_detail::ColliderEntry* EntryOf(const btCollisionObject* object, int childIndex) const;

    bool LayersCollide(int a, int b) const;
    void SetLayersIgnored(int a, int b, bool ignore);
    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    int AddStepListener(bool before, std::function<void(float)> listener);
    void RemoveStepListener(int id);

    /// The collider's attached Rigidbody, found again only when its hierarchy or the set of bodies changed.
    Rigidbody* AttachedRigidbodyOf(physics_detail::ColliderEntry& entry);
    std::uint64_t rigidbodyRevision() const { return rigidbodyRevision_; }
    /// Called before game code runs inside a step (event delivery): the hierarchy may change from then on.
    void NoteGameCodeRuns() { hierarchyFresh_ = false; }

private:
    struct Bullet;
    struct Listener {
        int id;
        bool before;
        std::function<void(float)> fn;
        bool removed = false;
    };

    void SyncAll(bool stepping);
    void SyncCollider(physics_detail::ColliderEntry& entry);
    physics_detail::BodyEntry* AttachedBodyOf(physics_detail::ColliderEntry& entry, Rigidbody* rigidbody);
    void SyncBody(physics_detail::BodyEntry& entry);
    void CreateBody(physics_detail::BodyEntry& entry);
    void RefreshMass(physics_detail::BodyEntry& entry);
    void ComputeLocalPose(physics_detail::ColliderEntry& part, const physics_detail::BodyEntry& body) const;
    void RebuildCompound(physics_detail::BodyEntry& entry);
    void UpdateCompoundPoses(physics_detail::BodyEntry& entry);
    void Detach(physics_detail::ColliderEntry& entry);
    static void SetAttachedBody(physics_detail::ColliderEntry& entry, physics_detail::BodyEntry* body);
    void AddStandalone(physics_detail::ColliderEntry& entry);
    void RemoveBody(physics_detail::BodyEntry& entry);
    void AddBody(physics_detail::BodyEntry& entry);
    void PlaceBodyFromTransform(physics_detail::BodyEntry& entry, bool force, bool stepping);
    void UpdateAabb(btCollisionObject* object);
    void ApplyDrag(float dt);
    void WriteBack();
    void RunListeners(bool before, float dt);
    physics_detail::BodyEntry* BodyFor(Rigidbody* rigidbody);
    void FreeRetired();
    void RefilterAll();
    void Compact();

    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<std::unique_ptr<physics_detail::ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<physics_detail::BodyEntry>> bodies_;
    std::array<std::uint32_t, 32> ignoredLayers_{};  ///< bit b of row a: layers a and b do not collide
    bool queriesHitTriggers_ = true;
    bool filterChanged_ = false;
    bool stepping_ = false;
    int nextColliderId_ = 1;
    /// Bumped whenever a Rigidbody comes or goes: cached attached bodies are looked up again.
    std::uint64_t rigidbodyRevision_ = 1;
    /// True from a step's own sync until game code next runs: the snapshots are the hierarchy as it is.
    bool hierarchyFresh_ = false;
    /// Entries left empty by Unregister, removed in one pass at the next sync.
    std::size_t emptyColliders_ = 0;
    std::size_t emptyBodies_ = 0;
    int nextListenerId_ = 1;
    std::vector<std::shared_ptr<Listener>> listeners_;
    std::vector<std::shared_ptr<Listener>> runningListeners_;  ///< reused by RunListeners
    /// Shapes replaced during a sync, deleted once no Bullet object can still refer to them.
    std::vector<btCollisionShape*> retiredShapes_;
    std::vector<btStridingMeshInterface*> retiredMeshes_;
    Engine* owner_ = nullptr;
};

}  // namespace engine
