/*
 * Times how long the local car stays in contact with a remote one and turns that remote car into a
 * ghost. The local car's OnCollisionStay calls UpdateCollisionPenalty on the car it touches, which
 * keeps its own count and calls ReinstateUntouchables once past the limit. That car's Update then
 * counts down and calls RevokeUntouchables, which reads the original layers from the lists
 * PopulateTransforms filled.
 */
#include "game/extras/NetworkCollisionPenalty.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

void NetworkCollisionPenalty::Awake() {
    m_rigidBody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    PopulateTransforms();
}

void NetworkCollisionPenalty::PopulateTransforms() {
    if (isLocalPlayer) return;
    // Refilling during a penalty would record "Untouchables" as the car's own layers, and
    // RevokeUntouchables could no longer bring the real ones back.
    transforms.clear();
    transformLayers.clear();
    for (engine::Transform* t : gameObject().GetComponentsInChildren<engine::Transform>()) {
        transforms.emplace_back(t);
        transformLayers.push_back(t->gameObject().layer());
    }
}

void NetworkCollisionPenalty::OnCollisionStay(engine::Collision& collision) {
    if (!isLocalPlayer) return;
    engine::Rigidbody* other = collision.rigidbody();
    if (other == nullptr || other == m_rigidBody.get()) return;
    if (auto* penalty = other->gameObject().GetComponent<NetworkCollisionPenalty>()) penalty->UpdateCollisionPenalty();
}

void NetworkCollisionPenalty::UpdateCollisionPenalty() {
    if (isLocalPlayer) return;
    // Tested before the step is added: with steps of 0.02 s, the ghost starts after about 250 of
    // them, on the call after the one that passed 5.
    if (lastCollisionCount > MAX_COLLISION_TIME) {
        ReinstateUntouchables();
        isPenaltied = true;
    } else {
        lastCollisionCount += engine::Time::fixedDeltaTime();
    }
}

void NetworkCollisionPenalty::ReinstateUntouchables() {
    const int untouchables = engine::LayerMask::NameToLayer("Untouchables");
    for (const auto& t : transforms) {
        if (t) t->gameObject().SetLayer(untouchables);
    }
    if (m_rigidBody) m_rigidBody->SetIsKinematic(true);
}

void NetworkCollisionPenalty::RevokeUntouchables() {
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        if (transforms[i]) transforms[i]->gameObject().SetLayer(transformLayers[i]);
    }
    lastCollisionCount = 0.0f;
    if (m_rigidBody) m_rigidBody->SetIsKinematic(false);
}

void NetworkCollisionPenalty::Update() {
    if (isLocalPlayer || !isPenaltied) return;
    const int player = engine::LayerMask::NameToLayer("Player");
    const auto near = engine::Physics::OverlapSphere(transform().position(), static_cast<float>(penaltyCheckRadius));
    for (engine::Collider* collider : near) {
        // Refills the countdown, so the penalty ends only after 5 seconds in a row without a
        // "Player" collider in range.
        if (collider->gameObject().layer() == player) penaltyTime = PENALTY_TIME;
    }
    penaltyTime -= engine::Time::deltaTime();
    if (penaltyTime <= 0.0f) {
        RevokeUntouchables();
        isPenaltied = false;
    }
}
