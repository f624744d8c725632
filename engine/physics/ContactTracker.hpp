// Turns each physics step's contacts into trigger and collision events, by comparing with the last step.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/physics/Collision.hpp"

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class PhysicsWorld;

namespace physics_detail {
struct ColliderEntry;
}

/// Owned by the physics world. After every step Process reads the dispatcher's contact manifolds,
/// collects the overlapping trigger pairs and touching solid pairs, and delivers Enter (new pair), Stay
/// (pair of the last step too) and Exit (pair gone while both sides still take part as before). All events
/// of a step are collected before any is delivered, so callbacks may destroy, deactivate or add anything.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    void Process(btCollisionDispatcher& dispatcher);
    /// Drops every pair of a collider that leaves the world for good, without Exit.
    void Forget(int colliderId);

    /// Number of pairs seen in the last step (tests and benchmarks).
    std::size_t pairCount() const { return pairs_.size(); }

private:
    using Key = std::pair<int, int>;
    struct PairState {
        physics_detail::ColliderEntry* a = nullptr;
        physics_detail::ColliderEntry* b = nullptr;
        Ref<Collider> refA;
        Ref<Collider> refB;
        bool trigger = false;
        int generationA = 0;
        int generationB = 0;
        std::vector<ContactPoint> contacts;  ///< from a's side
        Vector3 impulseOnA = Vector3::zero();
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        PairState pair;
    };

    void ReadManifold(const btPersistentManifold& manifold, std::map<Key, PairState>& current);
    bool StillAsBefore(const PairState& pair) const;
    void Deliver(const Event& event);
    void DeliverTrigger(Collider& self, Collider& other, Phase phase);
    void DeliverCollision(Collider& self, Collider& other, const PairState& pair, bool selfIsA, Phase phase);

    PhysicsWorld& world_;
    std::map<Key, PairState> pairs_;
};

}  // namespace engine
