// A passenger figure: waits, walks to the bus's door, queues, climbs in, rides hidden and steps off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"
#include "game/core/GameplayEvent.hpp"

class PassengerController;
class PassengerSpawner;

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

/// The state machine of one passenger, advanced on physics steps; its animator is driven every
/// frame. The get-on and get-off clips end in the figure's events: `OnBoard` once "getOn" has
/// played for `getOnClipLength`; `StartOffBoardAnim` at `offBoardMoveAt` and `OffBoard` at the end
/// of "getOff" (`getOffClipLength`).
class PassengerAI : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    enum class State { Idle = 0, Queue = 1, Walking = 2, Waiting = 3, Boarding = 4, OffBoarding = 5, None = 6 };
    enum class Phase { PickedUp = 0, DroppedOff = 1 };

    engine::Ref<PassengerController> passController;
    engine::Ref<PassengerSpawner> passSpawner;
    State passengerState = State::Idle;
    Phase passengerPhase = Phase::PickedUp;
    float moveSpeed = 2.0f;
    float walkDelay = 1.0f;
    float walkTimer = 0.0f;
    float minDistBus = 10.0f;
    engine::Ref<engine::GameObject> targetDoor;
    engine::Ref<engine::GameObject> targetStairs;
    engine::Vector3 moveTarget{};
    std::string SourceCity;
    std::string DestinationCity;
    std::vector<engine::Ref<PassengerAI>> passengersOnTrigger;
    std::vector<engine::Ref<PassengerAI>> passengersAhead;
    bool ignorePeople = false;
    bool waving = false;
    bool dropInProgress = false;
    float timer = 0.0f;
    float randIdleEverySec = 0.0f;
    /// Lengths of the figure's clips and the moment of the get-off clip at which it reaches the door.
    float getOnClipLength = 1.2f;
    float getOffClipLength = 1.2f;
    float offBoardMoveAt = 0.5f;

    void Initialize(PassengerController* pc, PassengerSpawner* ps, const std::string& srcCity,
                    const std::string& destCity, bool wave);
    /// `playerIndex` is the number of passengers still queued behind it.
    void PrepareToLeaveBus(int playerIndex);
    void OnBoard();
    void StartOffBoardAnim();
    void OffBoard();
    void GetOffTheBus() {}

    /// Whether a door point is within reach; sets the controller's near flag when it is.
    bool IsBusInRange();
    bool IsBusNearAndCanEnter();
    void DecideWhichDoor();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OnDropArea(const GameplayEvent::DropArea& e);

private:
    void StepQueue();
    void StepWalking(float dt);
    void CheckPassengerCollision();
    void FaceTowards(const engine::Vector3& point);
    float AngleTo(const PassengerAI& other) const;
    void UpdateAnimator(float dt);
    void AdvanceClips(float dt);
    static PassengerAI* PassengerOf(engine::Collider& other);

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Animator> animator_;
    float clipTime_ = 0.0f;
    bool offBoardMoved_ = false;
};
