// The ghost rule between players' cars: a remote car that stays in contact with the local car for too
// long stops colliding until no player has been near it for a while.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

/// On every player's car. Only the local car's component counts contacts, and it counts them on the
/// remote car it touches; a remote car in its penalty (a ghost) sits on the layer "Untouchables" with a
/// kinematic body and checks each frame whether a "Player" collider is still within `penaltyCheckRadius`.
class NetworkCollisionPenalty : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    static constexpr float MAX_COLLISION_TIME = 5.0f;
    static constexpr float PENALTY_TIME = 5.0f;

    engine::Ref<engine::Rigidbody> m_rigidBody;
    /// Contact time with the local car, in seconds; only the end of a penalty resets it.
    float lastCollisionCount = 0.0f;
    float penaltyTime = 0.0f;
    std::vector<engine::Ref<engine::Transform>> transforms;
    std::vector<int> transformLayers;
    bool isPenaltied = false;
    int penaltyCheckRadius = 10;
    bool isLocalPlayer = false;

    void Awake() override;
    void Update() override;
    void OnCollisionStay(engine::Collision& collision) override;

    void SetLocalPlayer(bool local) { isLocalPlayer = local; }
    /// One physics step of contact with the local car.
    void UpdateCollisionPenalty();
    /// Makes the car a ghost: its objects go to "Untouchables" and its body turns kinematic.
    void ReinstateUntouchables();
    /// Ends the penalty: the objects get their own layers back and the contact time starts from 0.
    void RevokeUntouchables();
    /// Remembers the car's active objects and their layers (nothing on the local car).
    void PopulateTransforms();
};
