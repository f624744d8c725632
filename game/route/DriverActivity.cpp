/*
 * Moves the driver character and keeps its animator in step with passengerState. There are two
 * ways to move: Movement, run from Update, follows the held keys, and WalkTo, a routine started by
 * GoToObjective, steps toward an object at the end of each frame. Both write the same position and
 * state, and call UpdateAnimation after changing the state. A walk ends through HasReachedTarget,
 * which OnCollisionEnter sets on contact with the objective.
 */
#include "game/route/DriverActivity.hpp"

#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "game/route/DriverActivityCameraController.hpp"

namespace {
constexpr float kTurnRate = 5.0f;
constexpr float kObjectiveRayLength = 100.0f;
constexpr const char* kObjectiveName = "Objective";

/// The normalised linear blend of two rotations, the shorter way round.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
    // A negative dot product means the two quaternions lie more than a quarter turn apart in four
    // dimensions. Since q and -q are the same rotation, flipping the sign of b then gives the
    // shorter path.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0.0f ? -1.0f : 1.0f;
    engine::Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                         a.w + (s * b.w - a.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Blending shortens the quaternion, so it is scaled back to unit length; a zero length has no
    // direction to scale and yields b.
    return length > 0.0f ? engine::Quaternion{q.x / length, q.y / length, q.z / length, q.w / length} : b;
}
}  // namespace

void DriverActivity::Start() {
    if (driverCameraController) {
        driverCameraController->SetTarget(&gameObject());
        driverCameraController->Init();
    }
    passengerState = State::Idle;
    UpdateAnimation();
}

void DriverActivity::Update() { Movement(); }

void DriverActivity::Movement() {
    const float h = engine::Input::GetAxisRaw("Horizontal");
    const float v = engine::Input::GetAxisRaw("Vertical");
    using engine::KeyCode;
    const bool keyHeld = engine::Input::GetKey(KeyCode::A) || engine::Input::GetKey(KeyCode::S) ||
                         engine::Input::GetKey(KeyCode::D) || engine::Input::GetKey(KeyCode::W);
    // The letter keys alone decide whether the character walks; the axes only give the direction.
    if (keyHeld) {
        // Directions are taken from the camera pivot, so W walks where the rig faces; without a
        // rig the character's own axes serve.
        engine::Transform* pivot = driverCameraController && driverCameraController->CameraPosition
                                       ? &driverCameraController->CameraPosition->transform()
                                       : &transform();
        // Not normalised: a diagonal is faster.
        const engine::Vector3 direction = pivot->right() * h + pivot->forward() * v;
        const float dt = engine::Time::deltaTime();
        transform().SetPosition(transform().position() + direction * (dt * speed));
        passengerState = State::Walking;
        // Opposite keys can cancel to a zero vector, which gives LookRotation no direction; the
        // facing is then kept.
        if (direction.magnitude() > 0.0f) {
            transform().SetRotation(
                Nlerp(transform().rotation(), engine::Quaternion::LookRotation(direction), dt * kTurnRate));
        }
        IsMoving = true;
    } else {
        passengerState = State::Idle;
    }
    UpdateAnimation();
}

void DriverActivity::UpdateAnimation() {
    engine::Animator* animator = DriverAnimator.get();
    if (animator == nullptr) return;
    switch (passengerState) {
        case State::Idle:
            // The idle number is drawn again on every call, and Movement calls this each frame
            // while no key is held. The Queue and Walking states set it to 0.
            animator->SetInteger("idle_random", engine::Random::Range(1, 4));
            animator->SetFloat("moveSpeed", 0.0f);
            break;
        case State::Queue:
            animator->SetInteger("idle_random", 0);
            animator->SetBool("waving", false);
            animator->SetFloat("moveSpeed", 0.0f);
            break;
        case State::Walking:
            animator->SetInteger("idle_random", 0);
            animator->SetBool("waving", false);
            animator->SetFloat("walk_blend", speed);
            animator->SetFloat("moveSpeed", speed);
            break;
        default: animator->SetFloat("moveSpeed", 0.0f); break;
    }
    // Set outside the switch, so that leaving Boarding or OffBoarding also clears its flag.
    animator->SetBool("getOn", passengerState == State::Boarding);
    animator->SetBool("getOff", passengerState == State::OffBoarding);
}

void DriverActivity::Objective() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr || !engine::Input::GetKeyDown(engine::KeyCode::Mouse0)) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    engine::RaycastHit hit;
    // Only the first thing hit within 100 units counts: an object in front of the objective blocks
    // the click.
    if (engine::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f}), hit, kObjectiveRayLength) &&
        hit.collider() != nullptr && hit.collider()->gameObject().name() == kObjectiveName) {
        GoToObjective(&hit.collider()->gameObject());
        UpdateAnimation();
    }
}

void DriverActivity::GoToObjective(engine::GameObject* target) {
    StartRoutine(WalkTo(engine::Ref<engine::GameObject>(target)));
}

engine::Routine DriverActivity::WalkTo(engine::Ref<engine::GameObject> target) {
    co_await engine::WaitForEndOfFrame();
    for (;;) {
        // The target is checked again on each pass, as it may be destroyed between frames.
        if (!target) co_return;
        const engine::Vector3 at = transform().position();
        const engine::Vector3 goal = target->transform().position();
        // Height is left out: the character keeps its own y and approaches in the ground plane.
        engine::Vector3 to{goal.x - at.x, 0.0f, goal.z - at.z};
        const float step = engine::Time::deltaTime() * speed;
        const float left = to.magnitude();
        // The last step lands on the goal instead of passing it: at speed 1.5 and a 0.02 s frame
        // the step is 0.03, so 0.02 left snaps to the goal. This branch also takes a distance of
        // 0, which keeps the division from having a zero divisor.
        transform().SetPosition(left <= step ? engine::Vector3{goal.x, at.y, goal.z} : at + to * (step / left));
        // Movement sets Idle in Update while no key is held, so the walking state is set anew on
        // each pass.
        passengerState = State::Walking;
        UpdateAnimation();
        IsGoingToTarget = true;
        // Standing on the goal does not end the walk; the contact flag does.
        if (HasReachedTarget) {
            passengerState = State::Idle;
            UpdateAnimation();
            IsGoingToTarget = false;
            co_return;
        }
        co_await engine::WaitForEndOfFrame();
    }
}

void DriverActivity::OnCollisionEnter(engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (other == nullptr || other->name() != kObjectiveName) return;
    passengerState = State::Idle;
    UpdateAnimation();
    HasReachedTarget = true;
}
