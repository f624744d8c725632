// The walking driver: a character moved by the A, S, D and W keys or sent to an objective, and its animator.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"

class DriverActivityCameraController;

namespace engine {
class Animator;
class Collision;
}  // namespace engine

/// On the character of a scene of its own. Every frame the keys move it along its camera rig's
/// facing (Walking) or leave it standing (Idle); touching an object named "Objective" ends a walk
/// toward one.
class DriverActivity : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    enum class State : int { Idle = 0, Queue = 1, Walking = 2, Waiting = 3, Boarding = 4, OffBoarding = 5, None = 6 };

    engine::Ref<DriverActivityCameraController> driverCameraController;
    State passengerState = State::Idle;
    engine::Ref<engine::Animator> DriverAnimator;
    float speed = 1.5f;
    bool HasReachedTarget = false;
    bool IsGoingToTarget = false;
    bool IsMoving = false;

    /// Click to walk: a press of the primary button on an object named "Objective" sends the character there.
    void Objective();
    void GoToObjective(engine::GameObject* target);
    void UpdateAnimation();
    void Movement();

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::Routine WalkTo(engine::Ref<engine::GameObject> target);
};
