// The trigger box on a gate's portal: reports the bus driving in, or waits for it to park at a destination.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"

class GameController;

namespace engine {
class BoxCollider;
class VehicleController;
}  // namespace engine

/// On a gate's portal object; the scene data adds it when a track is initialised. A portal tagged
/// "DestinationPoint" never switches tracks: outside the source city it waits for the bus to stand
/// still inside it and then raises GameplayEvent::ArrivedAtStation.
class RouteScenePortal : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    /// Distance the bus is pushed out along the portal's facing when it touches a portal during
    /// the first load of a route.
    static constexpr float kFirstLoadPush = 15.0f;

    engine::Ref<engine::BoxCollider> coll;
    /// Raised when the bus drives into the portal.
    engine::Event<> OnHit;
    engine::Ref<engine::VehicleController> v_controller;
    GameController* _gc = nullptr;

    /// Takes the box collider (adding a 1 x 1 x 1 one when there is none) and makes it a trigger.
    void Awake() override;
    /// Takes the game controller and the bus's vehicle controller.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// Waits until the bus's rounded speed has been 0 for a second, then raises ArrivedAtStation.
    engine::Routine WaitForParking(bool isEnd);
    /// The parking wait is running.
    bool IsWaitingForParking() const { return parking_; }

private:
    int RoundedSpeed();
    void TakeVehicleController();
    void StartParkingWait(bool isEnd);

    engine::RoutineHandle parkingWait_;
    bool parking_ = false;
};
