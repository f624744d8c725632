/*
 * Takes one passenger from waiting at a stop, through the bus door, to walking away after the
 * ride. Update drives the animator and a clip clock that ends boarding and getting off, while
 * FixedUpdate handles facing, walking and queueing. The phase decides where a walk leads: to
 * boarding before the ride, to standing still after it. Trigger callbacks collect nearby
 * passengers, and those inside a forward cone block the way. A drop event puts a rider into the
 * controller's queue, the controller wakes it at the stairs, and OffBoard asks for the next one.
 */
#include "game/route/PassengerAI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/PassengerSpawner.hpp"

namespace {
constexpr float kArriveDistance = 0.3f;
// Half the opening of the forward cone, in degrees: somebody 40 degrees to either side counts as
// ahead, somebody at 60 does not.
constexpr float kAheadAngle = 50.0f;
constexpr float kWaveYaw = 60.0f;

// fmod keeps the sign of its input, so negative results are lifted by a full turn: -30 gives 330
// and 725 gives 5.
float NonNegativeDegrees(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Height is left out so that a door point above or below the passenger's feet can still be reached
// on foot.
float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

void PassengerAI::Awake() {
    body_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    walkTimer = walkDelay;
    // The configured speed is the upper bound of the draw and is then overwritten by the result,
    // so figures from one template walk at different paces. With the default of 2 the pace lies
    // between 1 and 2.
    moveSpeed = engine::Random::Range(1.0f, moveSpeed);
    // Registered until OnDestroy rather than until OnDisable, because a rider is inactive during
    // the trip and still has to hear that its city was reached.
    EventManager::AddListener<GameplayEvent::DropArea>(this, &PassengerAI::OnDropArea);
}

void PassengerAI::Start() { randIdleEverySec = engine::Random::Range(5.0f, 15.0f); }

void PassengerAI::OnDestroy() { EventManager::RemoveListener<GameplayEvent::DropArea>(this, &PassengerAI::OnDropArea); }

// The neighbours belong to the place where the figure was active, so none may block it when it
// reappears elsewhere. Clearing ignorePeople ends the right of way won in StepQueue, which nothing
// else here resets.
void PassengerAI::OnDisable() {
    passengersOnTrigger.clear();
    passengersAhead.clear();
    ignorePeople = false;
}

void PassengerAI::Initialize(PassengerController* pc, PassengerSpawner* ps, const std::string& srcCity,
                             const std::string& destCity, bool wave) {
    // The two references are replaced together or not at all; if either argument is null, both
    // keep their earlier values.
    if (pc != nullptr && ps != nullptr) {
        passController = engine::Ref<PassengerController>(pc);
        passSpawner = engine::Ref<PassengerSpawner>(ps);
    }
    waving = wave;
    SourceCity = srcCity;
    DestinationCity = destCity;
    if (waving) {
        const engine::Vector3 e = transform().eulerAngles();
        transform().SetRotation(engine::Quaternion::Euler(NonNegativeDegrees(e.x), NonNegativeDegrees(e.y) + kWaveYaw,
                                                          NonNegativeDegrees(e.z)));
    }
}

bool PassengerAI::IsBusInRange() {
    PassengerController* pc = passController.get();
    if (pc == nullptr) {
        return false;
    }
    // Squared distances are compared, which saves the roots. With minDistBus at 10 the bound is
    // 200, so a door counts as near within about 14.1 units, not 10.
    const float reach = 2.0f * minDistBus * minDistBus;
    const engine::Vector3 here = transform().position();
    const auto within = [&](const engine::Ref<engine::GameObject>& door) {
        return door && (door->transform().position() - here).sqrMagnitude() < reach;
    };
    if (within(pc->frontBusDoor) || within(pc->rearBusDoor)) {
        pc->isAnyPassengerNearPlayerBus = true;
        return true;
    }
    return false;
}

bool PassengerAI::IsBusNearAndCanEnter() {
    PassengerController* pc = passController.get();
    // The range test comes first for two reasons: it is false without a controller, which guards
    // the calls after it, and it raises the near flag even while the bus is still rolling or its
    // doors are shut.
    return IsBusInRange() && !pc->IsBusMoving() && pc->IsBusDoorOpen() && !pc->IsBusPassengesrLimitReached();
}

void PassengerAI::DecideWhichDoor() {
    PassengerController* pc = passController.get();
    engine::GameObject* front = pc != nullptr ? pc->frontBusDoor.get() : nullptr;
    engine::GameObject* rear = pc != nullptr ? pc->rearBusDoor.get() : nullptr;
    const engine::Vector3 here = transform().position();
    // The nearer door wins and a tie goes to the front. If just one door exists it is taken
    // whatever the distance; with none, the target becomes the passenger's own position.
    bool useFront = front != nullptr;
    if (front != nullptr && rear != nullptr) {
        useFront = (front->transform().position() - here).sqrMagnitude() <=
                   (rear->transform().position() - here).sqrMagnitude();
    }
    if (front == nullptr && rear == nullptr) {
        moveTarget = here;
        targetStairs = nullptr;
        return;
    }
    engine::GameObject* door = useFront ? front : rear;
    moveTarget = door->transform().position();
    targetStairs = useFront ? pc->frontBusStairs : pc->rearBusStairs;
}

void PassengerAI::FaceTowards(const engine::Vector3& point) {
    const engine::Vector3 here = transform().position();
    // The height difference is dropped so the figure turns without tilting. A point practically
    // underfoot gives no direction to look in, so the old facing is kept.
    engine::Vector3 direction{point.x - here.x, 0.0f, point.z - here.z};
    if (direction.sqrMagnitude() < 1e-10f) {
        return;
    }
    transform().SetRotation(engine::Quaternion::LookRotation(direction));
}

float PassengerAI::AngleTo(const PassengerAI& other) const {
    const engine::Vector3 forward = transform().forward();
    const engine::Vector3 to = other.transform().position() - transform().position();
    const float lengths = forward.magnitude() * to.magnitude();
    // Two figures on the same spot have no angle between them; the zero returned here makes the
    // other one count as ahead.
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1, for which acos would give NaN; the clamp
    // prevents that. The factor on the next line turns radians into degrees.
    const float cosine = std::clamp(engine::Vector3::Dot(forward, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

void PassengerAI::Update() {
    const float dt = engine::Time::deltaTime();
    if (passengerState == State::Queue && walkTimer > 0.0f) {
        walkTimer -= dt;
    }
    UpdateAnimator(dt);
    AdvanceClips(dt);
    // A figure that has fallen this far below the world will not come back, so it is removed.
    if (transform().position().y <= -1000.0f) {
        engine::Destroy(&gameObject());
    }
}

// Boarding that is broken off falls into the last branch and loses its progress, so the next
// attempt plays from zero. With the default lengths a passenger getting off is moved to the door
// at 0.5 seconds and finished at 1.2; offBoardMoved_ keeps the move from repeating in the frames
// between.
void PassengerAI::AdvanceClips(float dt) {
    if (passengerState == State::Boarding) {
        clipTime_ += dt;
        if (clipTime_ >= getOnClipLength) {
            clipTime_ = 0.0f;
            OnBoard();
        }
    } else if (passengerState == State::OffBoarding && dropInProgress) {
        clipTime_ += dt;
        if (!offBoardMoved_ && clipTime_ >= offBoardMoveAt) {
            offBoardMoved_ = true;
            StartOffBoardAnim();
        }
        if (clipTime_ >= getOffClipLength) {
            clipTime_ = 0.0f;
            OffBoard();
        }
    } else {
        clipTime_ = 0.0f;
    }
}

void PassengerAI::UpdateAnimator(float dt) {
    engine::Animator* animator = animator_.get();
    if (animator == nullptr) {
        return;
    }
    switch (passengerState) {
        case State::Idle: {
            // The timer picks a gesture once per interval, and the next idle frame takes the
            // parameters back, so a gesture is requested for a single frame. The first wait is the
            // 5 to 15 seconds drawn in Start, later ones are 10 to 20.
            timer += dt;
            if (timer >= randIdleEverySec) {
                if (waving) {
                    animator->SetBool("waving", true);
                } else {
                    animator->SetInteger("idle_random", engine::Random::Range(1, 4));
                }
                timer = 0.0f;
                randIdleEverySec = engine::Random::Range(10.0f, 20.0f);
            } else {
                animator->SetInteger("idle_random", 0);
                animator->SetBool("waving", false);
            }
            animator->SetFloat("moveSpeed", 0.0f);
            break;
        }
        case State::Queue:
            animator->SetInteger("idle_random", 0);
            animator->SetBool("waving", false);
            animator->SetFloat("moveSpeed", 0.0f);
            break;
        case State::Walking:
            animator->SetInteger("idle_random", 0);
            animator->SetBool("waving", false);
            animator->SetFloat("walk_blend", moveSpeed);
            animator->SetFloat("moveSpeed", moveSpeed);
            break;
        default:
            animator->SetFloat("moveSpeed", 0.0f);
            break;
    }
    // Set outside the switch so both flags follow the state in every case, including a boarding
    // that drops back to the queue.
    animator->SetBool("getOn", passengerState == State::Boarding);
    animator->SetBool("getOff", passengerState == State::OffBoarding);
}

void PassengerAI::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    switch (passengerState) {
        case State::Idle:
            if (IsBusNearAndCanEnter()) {
                // The turn towards the door comes before the look at passengersAhead, since that
                // list depends on the facing. While somebody is ahead the passenger stays idle and
                // tries again on the next physics step.
                DecideWhichDoor();
                FaceTowards(moveTarget);
                if (passengersAhead.empty()) {
                    passengerState = State::Walking;
                }
            }
            break;
        case State::Queue:
            StepQueue();
            break;
        case State::Walking:
            StepWalking(dt);
            break;
        case State::Boarding:
            if (targetStairs) {
                FaceTowards(targetStairs->transform().position());
                // Doors closing, the bus moving off or the last seat being taken sends the
                // passenger back to the queue before the clip ends and OnBoard runs.
                if (!IsBusNearAndCanEnter()) {
                    passengerState = State::Queue;
                }
            }
            break;
        default:
            break;
    }
    CheckPassengerCollision();
}

void PassengerAI::StepQueue() {
    // After the ride the bus no longer matters: the passenger waits just for a clear way and for
    // the delay to run out.
    if (passengerPhase == Phase::DroppedOff) {
        if (passengersAhead.empty() && walkTimer <= 0.0f) {
            walkTimer = walkDelay;
            passengerState = State::Walking;
        }
        return;
    }
    if (!IsBusNearAndCanEnter()) {
        return;
    }
    DecideWhichDoor();
    FaceTowards(moveTarget);
    if (!passengersAhead.empty()) {
        const float mine = (moveTarget - transform().position()).magnitude();
        for (const auto& ahead : passengersAhead) {
            PassengerAI* other = ahead.get();
            if (other == nullptr) {
                continue;
            }
            // Two passengers who each see the other ahead would wait forever, so the one nearer
            // the door goes first. At distances 3 and 4 the first sets ignorePeople and walks,
            // while the second finds 4 greater than 3 and keeps waiting. The first such pair found
            // decides the step; people who merely stand in front do not trigger this.
            const bool mutual = std::find(other->passengersAhead.begin(), other->passengersAhead.end(), this) !=
                                other->passengersAhead.end();
            if (!mutual) {
                continue;
            }
            if (mine < (moveTarget - other->transform().position()).magnitude()) {
                ignorePeople = true;
                passengerState = State::Walking;
            }
            return;
        }
        return;
    }
    if (walkTimer <= 0.0f) {
        walkTimer = walkDelay;
        passengerState = State::Walking;
    }
}

void PassengerAI::StepWalking(float dt) {
    // The state may change several times in one step and the last change counts. Losing the bus or
    // meeting somebody sends the passenger to the queue, though this step's move is still made,
    // and arriving at the target overrides both.
    if (passengerPhase == Phase::PickedUp && !ignorePeople && !IsBusNearAndCanEnter()) {
        passengerState = State::Queue;
    }
    FaceTowards(moveTarget);
    const engine::Vector3 next = transform().position() + transform().forward() * (dt * moveSpeed);
    if (engine::Rigidbody* body = body_.get()) {
        body->MovePosition(next);
    } else {
        transform().SetPosition(next);
    }
    if (!passengersAhead.empty() && !ignorePeople) {
        passengerState = State::Queue;
    }
    // Measured from the computed position, so the result is the same whether the body or the
    // transform carried out the move.
    if (HorizontalDistance(next, moveTarget) <= kArriveDistance) {
        passengerState = passengerPhase == Phase::PickedUp ? State::Boarding : State::None;
    }
}

// Erasing invalidates the iterator, so each loop stops after one removal and leaves other stale
// entries to later physics steps. Gone or inactive passengers are dropped here because their
// trigger exit may not arrive.
void PassengerAI::CheckPassengerCollision() {
    for (auto it = passengersOnTrigger.begin(); it != passengersOnTrigger.end(); ++it) {
        PassengerAI* other = it->get();
        if (other == nullptr || !other->gameObject().activeInHierarchy()) {
            passengersOnTrigger.erase(it);
            break;
        }
        if (AngleTo(*other) < kAheadAngle &&
            std::find(passengersAhead.begin(), passengersAhead.end(), other) == passengersAhead.end()) {
            passengersAhead.push_back(*it);
        }
    }
    for (auto it = passengersAhead.begin(); it != passengersAhead.end(); ++it) {
        PassengerAI* other = it->get();
        if (other == nullptr || !other->gameObject().activeInHierarchy() || AngleTo(*other) > kAheadAngle) {
            passengersAhead.erase(it);
            return;
        }
    }
}

PassengerAI* PassengerAI::PassengerOf(engine::Collider& other) {
    // Just the capsule collider stands for a passenger; colliders of other shapes on the same
    // figure must not count as a second meeting or as an early exit.
    if (!other.gameObject().CompareTag("Passenger") || dynamic_cast<engine::CapsuleCollider*>(&other) == nullptr) {
        return nullptr;
    }
    return other.gameObject().GetComponentInParent<PassengerAI>();
}

void PassengerAI::OnTriggerEnter(engine::Collider& other) {
    PassengerAI* passenger = PassengerOf(other);
    if (passenger == nullptr || passenger == this) {
        return;
    }
    if (std::find(passengersOnTrigger.begin(), passengersOnTrigger.end(), passenger) == passengersOnTrigger.end()) {
        passengersOnTrigger.emplace_back(passenger);
    }
}

void PassengerAI::OnTriggerExit(engine::Collider& other) {
    PassengerAI* passenger = PassengerOf(other);
    if (passenger == nullptr) {
        return;
    }
    std::erase_if(passengersOnTrigger, [passenger](const auto& p) { return p == passenger; });
    std::erase_if(passengersAhead, [passenger](const auto& p) { return p == passenger; });
}

void PassengerAI::OnBoard() {
    // The event goes out before the figure is parked and switched off, so the controller has
    // seated it and taken it off its spawner by then. The figure then rides under the holder of
    // its destination city.
    EventManager::TriggerEvent(GameplayEvent::PassengerOnBoard(this, passSpawner.get()));
    if (PassengerController* pc = passController.get()) {
        if (auto holder = pc->containers.find(DestinationCity); holder != pc->containers.end() && holder->second) {
            transform().SetParent(&holder->second->transform());
        }
    }
    gameObject().SetActive(false);
}

void PassengerAI::OnDropArea(const GameplayEvent::DropArea& e) {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || e.trackIndex < 0 || e.trackIndex >= static_cast<int>(gc->playerTracks->size())) {
        return;
    }
    // The drop area has to belong to this passenger's destination. dropInProgress stays set
    // afterwards, so a second drop event cannot queue the same passenger twice.
    if ((*gc->playerTracks)[e.trackIndex]->Name() != DestinationCity || dropInProgress) {
        return;
    }
    PassengerController* pc = passController.get();
    if (pc == nullptr) {
        return;
    }
    dropInProgress = true;
    engine::Log::Info(gameObject().name() + " | GET OFF THE BUS");
    pc->dropOffQueue.emplace_back(this);
    passengerState = State::OffBoarding;
    passengerPhase = Phase::DroppedOff;
}

void PassengerAI::PrepareToLeaveBus(int playerIndex) {
    PassengerController* pc = passController.get();
    if (pc == nullptr) {
        return;
    }
    engine::GameObject* frontStairs = pc->frontBusStairs.get();
    engine::GameObject* frontDoor = pc->frontBusDoor.get();
    engine::GameObject* rearStairs = pc->rearBusStairs.get();
    engine::GameObject* rearDoor = pc->rearBusDoor.get();
    // Missing points are borrowed: without any stairs the bus itself serves as all four, otherwise
    // front and rear stand in for each other. The front stairs are filled before the rear ones,
    // which may then copy them.
    if (frontStairs == nullptr && rearStairs == nullptr) {
        frontStairs = rearStairs = frontDoor = rearDoor = pc->targetBus.get();
    } else {
        frontStairs = frontStairs != nullptr ? frontStairs : rearStairs;
        frontDoor = frontDoor != nullptr ? frontDoor : rearDoor;
        rearStairs = rearStairs != nullptr ? rearStairs : frontStairs;
        rearDoor = rearDoor != nullptr ? rearDoor : frontDoor;
        // Stair points without any door point: the passenger turns from the stairs themselves.
        frontDoor = frontDoor != nullptr ? frontDoor : frontStairs;
        rearDoor = rearDoor != nullptr ? rearDoor : rearStairs;
    }
    // The number still waiting drops by one per passenger, so the doors alternate: with three in
    // the queue the calls get 2, 1 and 0 and use front, rear and front.
    const bool rear = playerIndex % 2 != 0;
    targetStairs = engine::Ref<engine::GameObject>(rear ? rearStairs : frontStairs);
    targetDoor = engine::Ref<engine::GameObject>(rear ? rearDoor : frontDoor);
    if (!targetStairs || !targetDoor) {
        return;
    }
    const engine::Vector3 stairs = targetStairs->transform().position();
    const engine::Vector3 door = targetDoor->transform().position();
    transform().SetPosition(stairs);
    // The figure faces from the door towards the stairs, so walking away means going backwards
    // from here. With the stairs at x 0 and the door at x 1 it looks along -x, and the target
    // below lies 6 units along +x, shifted sideways at random so people spread out. Coinciding
    // points give no direction and take the identity rotation.
    const engine::Vector3 out{stairs.x - door.x, 0.0f, stairs.z - door.z};
    transform().SetRotation(out.magnitude() < 1e-5f ? engine::Quaternion::identity()
                                                    : engine::Quaternion::LookRotation(out));
    const int k = engine::Random::Range(-5, 5);
    moveTarget = transform().position() + transform().right() * static_cast<float>(k) - transform().forward() * 6.0f;
    // The clip clock is reset before the figure is activated, so the get-off clip starts at zero
    // and its move to the door happens again.
    clipTime_ = 0.0f;
    offBoardMoved_ = false;
    gameObject().SetActive(true);
}

void PassengerAI::StartOffBoardAnim() {
    if (targetDoor) {
        transform().SetPosition(targetDoor->transform().position());
    }
}

void PassengerAI::OffBoard() {
    if (PassengerController* pc = passController.get()) {
        // This keeps the drop-off going: each passenger who finishes the clip starts the step that
        // releases the next one.
        pc->DropPassengerOnQueue();
    }
    if (targetDoor) {
        transform().SetRotation(targetDoor->transform().rotation());
    }
    passengerState = State::Walking;
}
