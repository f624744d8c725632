// Turns each physics step's contacts into trigger and collision events, by comparing with the last step.
#include "engine/physics/ContactTracker.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {
namespace {

using physics_detail::ColliderEntry;

// Bullet keeps points up to its breaking threshold; a solid pair counts as touching within this gap.
constexpr float kTouchGap = 0.01f;

Vector3 ToVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

/// The objects that hear about a collider: its own and, when different, its rigid body's.
std::vector<GameObject*> Listeners(Collider& collider) {
    std::vector<GameObject*> objects{&collider.gameObject()};
    if (Rigidbody* body = collider.attachedRigidbody()) {
        if (&body->gameObject() != objects.front()) objects.push_back(&body->gameObject());
    }
    return objects;
}

/// Callback components of the listening objects, as weak references: a callback may remove the others.
std::vector<Ref<Component>> Receivers(Collider& collider) {
    std::vector<Ref<Component>> found;
    for (GameObject* object : Listeners(collider)) {
        for (const auto& component : object->components()) {
            if (dynamic_cast<PhysicsCallbacks*>(component.get())) found.emplace_back(component.get());
        }
    }
    return found;
}

PhysicsCallbacks* Ready(const Ref<Component>& ref) {
    Component* component = ref.get();
    if (!component) return nullptr;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->isActiveAndEnabled()) {
        return nullptr;
    }
    return dynamic_cast<PhysicsCallbacks*>(component);
}

}  // namespace

void ContactTracker::Process(btCollisionDispatcher& dispatcher) {
    std::map<Key, PairState> current;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) ReadManifold(*dispatcher.getManifoldByIndexInternal(i), current);

    std::vector<Event> events;
    for (auto& [key, pair] : current) {
        auto last = pairs_.find(key);
        const bool same = last != pairs_.end() && last->second.generationA == pair.generationA &&
                          last->second.generationB == pair.generationB;
        events.push_back({same ? Phase::Stay : Phase::Enter, pair});
    }
    for (auto& [key, pair] : pairs_) {
        if (!current.count(key) && StillAsBefore(pair)) events.push_back({Phase::Exit, pair});
    }
    // The new set is in place before any callback runs, so that Forget from a callback edits it.
    pairs_ = std::move(current);
    for (const Event& event : events) Deliver(event);
}

void ContactTracker::ReadManifold(const btPersistentManifold& manifold, std::map<Key, PairState>& current) {
    const btCollisionObject* objA = manifold.getBody0();
    const btCollisionObject* objB = manifold.getBody1();
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        ColliderEntry* a = world_.EntryOf(objA, point.m_index0);
        ColliderEntry* b = world_.EntryOf(objB, point.m_index1);
        if (!a || !b || a == b || !a->participating || !b->participating) continue;
        if (a->attachedBody && a->attachedBody == b->attachedBody) continue;
        const bool trigger = a->trigger || b->trigger;
        if (point.getDistance() > (trigger ? 0.0f : kTouchGap)) continue;
        const bool swap = a->id > b->id;
        if (swap) std::swap(a, b);
        auto [it, fresh] = current.try_emplace(Key{a->id, b->id});
        PairState& pair = it->second;
        if (fresh) {
            pair.a = a;
            pair.b = b;
            pair.refA = a->ref;
            pair.refB = b->ref;
            pair.trigger = trigger;
            pair.generationA = a->generation;
            pair.generationB = b->generation;
        }
        if (trigger) continue;
        // Bullet's normal points from body 1 towards body 0; a's side wants it pointing at a.
        const btVector3 normalOnA = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
        const btVector3& onA = swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        pair.contacts.push_back({ToVector(onA), ToVector(normalOnA), point.getDistance(), a->collider, b->collider});
        pair.impulseOnA += ToVector(normalOnA * point.getAppliedImpulse());
    }
}

void ContactTracker::Forget(int colliderId) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == colliderId || it->first.second == colliderId) it = pairs_.erase(it);
        else ++it;
    }
}

// A pair ends with Exit only when both sides still take part as they did; anything else drops it.
bool ContactTracker::StillAsBefore(const PairState& pair) const {
    if (!pair.refA || !pair.refB) return false;
    return pair.a->participating && pair.b->participating && pair.a->generation == pair.generationA &&
           pair.b->generation == pair.generationB;
}

void ContactTracker::Deliver(const Event& event) {
    Collider* a = event.pair.refA.get();
    Collider* b = event.pair.refB.get();
    if (!a || !b) return;
    if (event.pair.trigger) {
        DeliverTrigger(*a, *b, event.phase);
        if (Collider* stillB = event.pair.refB.get()) {
            if (Collider* stillA = event.pair.refA.get()) DeliverTrigger(*stillB, *stillA, event.phase);
        }
        return;
    }
    if (event.phase == Phase::Exit) return;
    DeliverCollision(*a, *b, event.pair, true, event.phase);
    if (Collider* stillB = event.pair.refB.get()) {
        if (Collider* stillA = event.pair.refA.get()) DeliverCollision(*stillB, *stillA, event.pair, false, event.phase);
    }
}

void ContactTracker::DeliverTrigger(Collider& self, Collider& other, Phase phase) {
    const Ref<Collider> otherRef(&other);
    for (const Ref<Component>& receiver : Receivers(self)) {
        PhysicsCallbacks* callbacks = Ready(receiver);
        Collider* stillOther = otherRef.get();
        if (!callbacks || !stillOther) continue;
        switch (phase) {
            case Phase::Enter: callbacks->OnTriggerEnter(*stillOther); break;
            case Phase::Stay: callbacks->OnTriggerStay(*stillOther); break;
            case Phase::Exit: callbacks->OnTriggerExit(*stillOther); break;
        }
    }
}

void ContactTracker::DeliverCollision(Collider& self, Collider& other, const PairState& pair, bool selfIsA, Phase phase) {
    Collision collision;
    collision.collider_ = &other;
    collision.rigidbody_ = other.attachedRigidbody();
    for (ContactPoint c : pair.contacts) {
        if (!selfIsA) {
            c.normal = -c.normal;
            std::swap(c.thisCollider, c.otherCollider);
        }
        collision.contacts_.push_back(c);
    }
    collision.impulse_ = selfIsA ? pair.impulseOnA : -pair.impulseOnA;
    const Vector3 at = collision.contacts_.empty() ? self.transform().position() : collision.contacts_.front().point;
    const Rigidbody* selfBody = self.attachedRigidbody();
    const Vector3 selfVelocity = selfBody ? selfBody->GetPointVelocity(at) : Vector3::zero();
    const Vector3 otherVelocity = collision.rigidbody_ ? collision.rigidbody_->GetPointVelocity(at) : Vector3::zero();
    collision.relativeVelocity_ = otherVelocity - selfVelocity;

    const Ref<Collider> otherRef(&other);
    for (const Ref<Component>& receiver : Receivers(self)) {
        PhysicsCallbacks* callbacks = Ready(receiver);
        if (!callbacks || !otherRef) continue;
        if (phase == Phase::Enter) callbacks->OnCollisionEnter(collision);
        else callbacks->OnCollisionStay(collision);
    }
}

}  // namespace engine
