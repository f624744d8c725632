/*
 * Follows the target with a pivot object and turns pointer drags into turns of that pivot or
 * shifts of the camera mount inside it. Init has to run first: it parents the camera to the mount
 * and creates Dummy, the point the camera looks at, and Update does nothing until then. Each
 * Update places Dummy and the pivot before Drag uses them, so the aim is taken from the current
 * frame's position.
 */
#include "game/route/DriverActivityCameraController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/render/Camera.hpp"

namespace {
constexpr float kLookHeight = 2.0f;
constexpr float kMinHeight = 0.5f, kMaxHeight = 5.0f;
constexpr float kMinDepth = -5.0f, kMaxDepth = -1.0f;
constexpr float kDragRate = 5.0f;
}  // namespace

void DriverActivityCameraController::Awake() { _camera = engine::Ref<engine::Camera>(engine::Camera::main()); }

void DriverActivityCameraController::SetCameraView() {
    // Looked up again in case there was no main camera when Awake ran.
    if (!_camera) _camera = engine::Ref<engine::Camera>(engine::Camera::main());
    if (!_camera || !inner_CameraPosition) return;
    engine::Transform& camera = _camera->transform();
    // Parenting comes first, so that the zero local position below puts the camera exactly on the
    // mount.
    camera.SetParent(&inner_CameraPosition->transform());
    camera.SetRotation(engine::Quaternion::identity());
    camera.SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void DriverActivityCameraController::Init() {
    SetCameraView();
    Dummy = engine::Ref<engine::GameObject>(engine::GameObject::Create("Dummy"));
    isInitialized = true;
}

void DriverActivityCameraController::Update() {
    if (!isInitialized || !Target) return;
    const engine::Transform& target = Target->transform();
    if (Dummy) {
        Dummy->transform().SetPosition(target.position() + engine::Vector3{0.0f, kLookHeight, 0.0f});
        Dummy->transform().SetRotation(target.rotation());
    }
    if (CameraPosition) CameraPosition->transform().SetPosition(target.position());
    Drag();
}

void DriverActivityCameraController::Drag() {
    const engine::Vector2 p2 = engine::Input::mousePosition();
    const engine::Vector3 pointer{p2.x, p2.y, 0.0f};
    // A new press restarts the measure, so the jump from the last release point is not taken as a
    // drag.
    if (engine::Input::GetKeyDown(engine::KeyCode::Mouse0)) first_position = pointer;
    if (!engine::Input::GetKey(engine::KeyCode::Mouse0)) return;
    const float dt = engine::Time::deltaTime();
    const float dx = pointer.x - first_position.x;
    const float dy = pointer.y - first_position.y;
    // A move of 20 pixels in a 0.02 s frame at speed 10 gives a yaw of 4.
    rotation.y = dx * dt * Panning_Speed;
    const float length = (pointer - first_position).magnitude();
    // Just the vertical share of the drag's direction, from -1 to 1, so the length of the drag
    // does not speed up the mount.
    const float ny = length > 0.00001f ? dy / length : 0.0f;
    // The larger axis wins and the other is ignored; a tie goes to the vertical.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx != 0.0f && CameraPosition) {
            engine::Transform& pivot = CameraPosition->transform();
            pivot.SetLocalRotation(pivot.localRotation() * engine::Quaternion::Euler(rotation));
        }
    } else if (dy != 0.0f && inner_CameraPosition) {
        engine::Transform& mount = inner_CameraPosition->transform();
        const engine::Vector3 local = mount.localPosition();
        // The mount covers only a part of the way to its goal: a straight upward drag in a 0.02 s
        // frame sets the goal 0.1 higher and, with k at 0.2, moves it 0.02.
        const float k = std::clamp(dt * Panning_Speed, 0.0f, 1.0f);
        const engine::Vector3 goal{local.x, std::fabs(std::clamp(local.y + ny * kDragRate * dt, kMinHeight, kMaxHeight)),
                                   std::clamp(local.z + ny * kDragRate * dt, kMinDepth, kMaxDepth)};
        mount.SetLocalPosition(local + (goal - local) * k);
    }
    // The next frame measures from here, so the drag counts frame by frame.
    first_position = pointer;
    if (_camera && Dummy) {
        engine::Transform& camera = _camera->transform();
        const engine::Vector3 look = Dummy->transform().position() - camera.position();
        if (look.magnitude() > 0.00001f) camera.SetRotation(engine::Quaternion::LookRotation(look));
    }
}
