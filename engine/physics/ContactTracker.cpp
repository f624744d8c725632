// Turns each physics step's contacts into trigger and collision events, by comparing with the last step.
#include "engine/physics/ContactTracker.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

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
    ++step_;
    const int count = dispatcher.getNumManifolds();
    reading_ = true;
    // A record at a place is last step's, read (and replaced) by the manifold now at that place only.
    sleeping_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) ReadManifold(*dispatcher.getManifoldByIndexInternal(i), static_cast<std::size_t>(i));
    reading_ = false;

    std::vector<Event> events = std::move(events_);
    events.clear();
    std::vector<Event> exits;
    for (std::size_t i = 0; i < pairs_.size();) {
        PairState& pair = pairs_[i];
        if (pair.seenStep == step_) {
            if (pair.listened) events.push_back(MakeEvent(pair.fresh ? Phase::Enter : Phase::Stay, pair));
            ++i;
            continue;
        }
        if (StillAsBefore(pair) && (HasReceivers(*pair.a) || HasReceivers(*pair.b))) {
            exits.push_back(MakeEvent(Phase::Exit, pair));
        }
        Remove(i);
    }
    // Events go out in the order of the pairs' collider ids, the current pairs first, then the exits.
    auto byKey = [](const Event& x, const Event& y) { return x.key < y.key; };
    std::sort(events.begin(), events.end(), byKey);
    std::sort(exits.begin(), exits.end(), byKey);
    for (Event& exit : exits) events.push_back(std::move(exit));
    // The new set is in place before any callback runs, so that Forget from a callback edits it.
    if (!events.empty()) world_.NoteGameCodeRuns();
    for (const Event& event : events) Deliver(event);
    events.clear();
    events_ = std::move(events);
}

ContactTracker::Event ContactTracker::MakeEvent(Phase phase, const PairState& pair) {
    Event event{phase, pair.key, pair.a->ref, pair.b->ref, pair.trigger, {}, pair.impulseOnA};
    if (!pair.trigger && phase != Phase::Exit) event.contacts = pair.contacts;
    return event;
}

void ContactTracker::ReadManifold(const btPersistentManifold& manifold, std::size_t index) {
    const btCollisionObject* objA = manifold.getBody0();
    const btCollisionObject* objB = manifold.getBody1();
    const bool asleep = !objA->isActive() && !objB->isActive();
    if (asleep && RevisitSleeping(manifold, index)) return;
    int pairsRead = 0;
    // The points of one manifold nearly always belong to one pair: remember the last one's slot.
    ColliderEntry* lastA = nullptr;
    ColliderEntry* lastB = nullptr;
    std::size_t lastSlot = 0;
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
        if (a != lastA || b != lastB) {
            ++pairsRead;
            lastSlot = Touch(a, b, trigger);
            lastA = a;
            lastB = b;
        }
        PairState& pair = pairs_[lastSlot];
        if (pair.trigger || !pair.listened) continue;
        // Bullet's normal points from body 1 towards body 0; a's side wants it pointing at a.
        const btVector3 normalOnA = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
        const btVector3& onA = swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        pair.contacts.push_back({ToVector(onA), ToVector(normalOnA), point.getDistance(), a->collider, b->collider});
        pair.impulseOnA += ToVector(normalOnA * point.getAppliedImpulse());
    }
    if (asleep) RememberSleeping(manifold, index, pairsRead, lastSlot);
}

void ContactTracker::RememberSleeping(const btPersistentManifold& manifold, std::size_t index, int pairsRead,
                                      std::size_t slot) {
    if (pairsRead != 1) return;
    sleeping_[index] = {&manifold, manifold.getBody0(), manifold.getBody1(), manifold.getNumContacts(), pairs_[slot].key,
                        slot, step_};
}

// Taken over only when it is the same manifold of the same objects with the same points as last step,
// and its pair was seen then with both sides taking part as they did and the same listeners interest.
bool ContactTracker::RevisitSleeping(const btPersistentManifold& manifold, std::size_t index) {
    SleepingManifold& seen = sleeping_[index];
    if (seen.manifold != &manifold || seen.step + 1 != step_ || seen.objectA != manifold.getBody0() || seen.objectB != manifold.getBody1() ||
        seen.contacts != manifold.getNumContacts() || seen.contacts == 0) {
        return false;
    }
    if (seen.slot >= pairs_.size() || pairs_[seen.slot].key != seen.key) {
        auto slot = slots_.find(seen.key);
        if (slot == slots_.end()) return false;
        seen.slot = slot->second;
    }
    PairState& pair = pairs_[seen.slot];
    if (pair.seenStep + 1 != step_ || !StillAsBefore(pair)) return false;
    const bool receiversAsBefore = pair.receiversRevision == PhysicsCallbacks::revision() &&
                                   pair.bodyRevision == world_.rigidbodyRevision();
    if (!receiversAsBefore && pair.listened != (HasReceivers(*pair.a) || HasReceivers(*pair.b))) return false;
    pair.receiversRevision = PhysicsCallbacks::revision();
    pair.bodyRevision = world_.rigidbodyRevision();
    pair.seenStep = step_;
    pair.fresh = false;
    seen.step = step_;
    return true;
}

// The pair of a and b (a's id the smaller) as seen in this step: Enter unless it was there in the last
// step with both sides taking part as they did then.
std::size_t ContactTracker::Touch(ColliderEntry* a, ColliderEntry* b, bool trigger) {
    const Key key = Key(a->id) << 32 | static_cast<std::uint32_t>(b->id);
    auto [it, added] = slots_.try_emplace(key, pairs_.size());
    if (added) {
        PairState fresh;
        fresh.a = a;
        fresh.b = b;
        fresh.key = key;
        pairs_.push_back(std::move(fresh));
        ++a->pairCount;
        ++b->pairCount;
    }
    const std::size_t slot = it->second;
    PairState& pair = pairs_[slot];
    if (pair.seenStep == step_) return slot;
    const bool same = !added && pair.seenStep + 1 == step_ && pair.generationA == a->generation &&
                      pair.generationB == b->generation;
    if (!same) {
        pair.trigger = trigger;
        pair.generationA = a->generation;
        pair.generationB = b->generation;
    }
    pair.fresh = !same;
    pair.seenStep = step_;
    pair.listened = HasReceivers(*a) || HasReceivers(*b);
    pair.receiversRevision = PhysicsCallbacks::revision();
    pair.bodyRevision = world_.rigidbodyRevision();
    pair.contacts.clear();
    pair.impulseOnA = Vector3::zero();
    return slot;
}

void ContactTracker::Remove(std::size_t slot) {
    PairState& pair = pairs_[slot];
    --pair.a->pairCount;
    --pair.b->pairCount;
    slots_.erase(pair.key);
    if (slot + 1 != pairs_.size()) {
        pair = std::move(pairs_.back());
        slots_[pair.key] = slot;
    }
    pairs_.pop_back();
}

void ContactTracker::Forget(int colliderId) {
    for (std::size_t i = pairs_.size(); i-- > 0;) {
        if (pairs_[i].a->id == colliderId || pairs_[i].b->id == colliderId) Remove(i);
    }
}

bool ContactTracker::HasReceivers(ColliderEntry& entry) {
    if (reading_ && entry.listenedStep == step_) return entry.listened;
    const bool listened = !ReceiversOf(*entry.collider).empty();
    if (reading_) {
        entry.listenedStep = step_;
        entry.listened = listened;
    }
    return listened;
}

// The callback components of the collider's object and, when different, its rigid body's object, as weak
// references (a callback may remove the others). Kept per collider until a receiver is made or destroyed
// anywhere or the collider's body changes.
const std::vector<Ref<Component>>& ContactTracker::ReceiversOf(Collider& collider) {
    static thread_local std::vector<Ref<Component>> uncached;
    ColliderEntry* entry = collider.entry_;
    Rigidbody* body = entry ? world_.AttachedRigidbodyOf(*entry) : collider.attachedRigidbody();
    const unsigned long long revision = PhysicsCallbacks::revision();
    if (entry && entry->receiversRevision == revision && entry->receiversBody == body &&
        entry->receiversBodyRevision == world_.rigidbodyRevision()) {
        return entry->receivers;
    }
    GameObject* objects[2] = {&collider.gameObject(), nullptr};
    if (body && &body->gameObject() != objects[0]) objects[1] = &body->gameObject();
    std::vector<Ref<Component>>& found = entry ? entry->receivers : uncached;
    found.clear();
    for (GameObject* object : objects) {
        if (!object) continue;
        for (const auto& component : object->components()) {
            if (dynamic_cast<PhysicsCallbacks*>(component.get())) found.emplace_back(component.get());
        }
    }
    if (entry) {
        entry->receiversRevision = revision;
        entry->receiversBody = body;
        entry->receiversBodyRevision = world_.rigidbodyRevision();
    }
    return found;
}

// A pair ends with Exit only when both sides still take part as they did; anything else drops it.
bool ContactTracker::StillAsBefore(const PairState& pair) const {
    return pair.a->participating && pair.b->participating && pair.a->generation == pair.generationA &&
           pair.b->generation == pair.generationB;
}

void ContactTracker::Deliver(const Event& event) {
    Collider* a = event.refA.get();
    Collider* b = event.refB.get();
    if (!a || !b) return;
    if (event.trigger) {
        DeliverTrigger(*a, *b, event.phase);
        if (Collider* stillB = event.refB.get()) {
            if (Collider* stillA = event.refA.get()) DeliverTrigger(*stillB, *stillA, event.phase);
        }
        return;
    }
    if (event.phase == Phase::Exit) return;
    DeliverCollision(*a, *b, event, true, event.phase);
    if (Collider* stillB = event.refB.get()) {
        if (Collider* stillA = event.refA.get()) DeliverCollision(*stillB, *stillA, event, false, event.phase);
    }
}

void ContactTracker::DeliverTrigger(Collider& self, Collider& other, Phase phase) {
    const Ref<Collider> otherRef(&other);
    const std::vector<Ref<Component>> receivers = ReceiversOf(self);
    for (const Ref<Component>& receiver : receivers) {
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

void ContactTracker::DeliverCollision(Collider& self, Collider& other, const Event& pair, bool selfIsA, Phase phase) {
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
    const std::vector<Ref<Component>> receivers = ReceiversOf(self);
    for (const Ref<Component>& receiver : receivers) {
        PhysicsCallbacks* callbacks = Ready(receiver);
        if (!callbacks || !otherRef) continue;
        if (phase == Phase::Enter) callbacks->OnCollisionEnter(collision);
        else callbacks->OnCollisionStay(collision);
    }
}

}  // namespace engine
