// Turns each physics step's contacts into trigger and collision events, by comparing with the last step.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/physics/Collision.hpp"

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class Component;
class PhysicsWorld;

namespace physics_detail {
struct ColliderEntry;
}

/// Owned by the physics world. After every step Process reads the dispatcher's contact manifolds,
/// collects the overlapping trigger pairs and touching solid pairs, and delivers Enter (new pair), Stay
/// (pair of the last step too) and Exit (pair gone while both sides still take part as before). All events
/// of a step are collected before any is delivered, so callbacks may destroy, deactivate or add anything.
/// Pairs live in flat storage from step to step; a pair whose sides have no callback components is kept
/// (so that a listener added later sees Stay, not Enter) but neither its contacts nor events are made.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    void Process(btCollisionDispatcher& dispatcher);
    /// Drops every pair of a collider that leaves the world for good, without Exit.
    void Forget(int colliderId);

    /// Number of pairs seen in the last step (tests and benchmarks).
    std::size_t pairCount() const { return pairs_.size(); }

private:
    using Key = std::uint64_t;
    struct PairState {
        physics_detail::ColliderEntry* a = nullptr;
        physics_detail::ColliderEntry* b = nullptr;
        Key key = 0;
        bool trigger = false;
        int generationA = 0;
        int generationB = 0;
        std::uint64_t seenStep = 0;   ///< last step whose contacts had the pair
        bool fresh = false;           ///< this step's phase is Enter
        bool listened = false;        ///< a side has callback components (this step)
        /// The receivers and rigid-body revisions `listened` was found for: while both hold and the
        /// sides take part as before, the answer holds too.
        unsigned long long receiversRevision = 0;
        std::uint64_t bodyRevision = 0;
        std::vector<ContactPoint> contacts;  ///< from a's side, this step, while listened
        Vector3 impulseOnA = Vector3::zero();
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Key key = 0;
        Ref<Collider> refA;
        Ref<Collider> refB;
        bool trigger = false;
        std::vector<ContactPoint> contacts;
        Vector3 impulseOnA = Vector3::zero();
    };

    /// A manifold whose two objects slept through the step: Bullet left its points as they were, so the
    /// one pair read from it last step is taken over without reading them again.
    struct SleepingManifold {
        const btPersistentManifold* manifold = nullptr;
        const void* objectA = nullptr;
        const void* objectB = nullptr;
        int contacts = 0;
        Key key = 0;
        std::size_t slot = 0;  ///< where the pair was; checked against the key, as removals move pairs
        std::uint64_t step = 0;
    };

    void ReadManifold(const btPersistentManifold& manifold, std::size_t index);
    bool RevisitSleeping(const btPersistentManifold& manifold, std::size_t index);
    void RememberSleeping(const btPersistentManifold& manifold, std::size_t index, int pairsRead, std::size_t slot);
    /// The slot of the pair of a and b (a's id the smaller), marked as seen in this step.
    std::size_t Touch(physics_detail::ColliderEntry* a, physics_detail::ColliderEntry* b, bool trigger);
    void Remove(std::size_t slot);
    bool StillAsBefore(const PairState& pair) const;
    bool HasReceivers(physics_detail::ColliderEntry& entry);
    const std::vector<Ref<Component>>& ReceiversOf(Collider& collider);
    static Event MakeEvent(Phase phase, const PairState& pair);
    void Deliver(const Event& event);
    void DeliverTrigger(Collider& self, Collider& other, Phase phase);
    void DeliverCollision(Collider& self, Collider& other, const Event& event, bool selfIsA, Phase phase);

    PhysicsWorld& world_;
    std::vector<PairState> pairs_;
    std::unordered_map<Key, std::size_t> slots_;
    std::uint64_t step_ = 0;
    bool reading_ = false;  ///< reading this step's manifolds: no callback can run
    std::vector<Event> events_;
    /// By the manifold's place in the dispatcher's list, which stays while no manifold comes or goes.
    std::vector<SleepingManifold> sleeping_;
};

}  // namespace engine
