/*
 * Wires two test buttons to the cinematic controller and, each frame, runs the cinematic view and
 * then checks the line from camera to target. Start records the camera's offset, whose height
 * Update later uses for its back-off point. A click only prepares the controller and raises its
 * flag; the view itself is driven from Update while that flag is set.
 */
#include "game/extras/TestCameraCinematic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Button.hpp"
#include "game/bus/CinematicController.hpp"

void TestCameraCinematic::Start() {
    // The listeners hold this reference and test it, so a click does nothing once the component is
    // gone.
    const engine::Ref<TestCameraCinematic> self(this);
    if (CinematicButton) CinematicButton->onClick.AddListener([self] {
        if (self) self->OnCinematicButtonClick();
    });
    if (TestShuffleOrder) TestShuffleOrder->onClick.AddListener([self] {
        if (self) self->TestShuffleOrderFunction();
    });
    if (MainCamera && Target) Offset = MainCamera->transform().position() - Target->transform().position();
}

void TestCameraCinematic::OnCinematicButtonClick() {
    if (!cinematicController) return;
    cinematicController->ResetIndex();
    cinematicController->Init();
    cinematicController->StartingCinematic = true;
}

void TestCameraCinematic::TestShuffleOrderFunction() {
    // Clearing first leaves the list empty, not stale, when there is no placeholder to shuffle
    // from.
    CinematicPositionList.clear();
    if (CamPlaceholder) CinematicPositionList = CinematicController::ShuffleOrder(CamPlaceholder->ListCinematicPositions);
}

void TestCameraCinematic::Update() {
    if (!MainCamera || !Target) return;
    if (cinematicController && cinematicController->StartingCinematic) {
        cinematicController->BeginCinematicView(*MainCamera, *Target);
    }
    if (!IsAnyObstacleInFront(*MainCamera, *Target)) return;
    engine::Log::Info("Obstacle in front, go foward");
    const engine::Vector3 target = Target->transform().position();
    // Keeps the target's x and the starting height difference, and lies 100 units back along world
    // z: a target at (5, 0, 200) with Offset.y of 3 gives (5, 3, 100).
    const engine::Vector3 backOff{target.x, target.y + Offset.y, target.z - kBackOffDistance};
    engine::Transform& camera = MainCamera->transform();
    // Scaling by the frame time keeps the pace independent of frame rate: a 0.02 s frame moves the
    // camera at most 0.2 units.
    camera.SetPosition(engine::Vector3::MoveTowards(camera.position(), backOff, kBackOffSpeed * engine::Time::deltaTime()));
}

bool TestCameraCinematic::IsAnyObstacleInFront(const engine::GameObject& camera, const engine::GameObject& target) {
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(camera.transform().position(), target.transform().position(), hit)) return false;
    const engine::Transform* hitTransform = hit.transform();
    // The line ends inside the target, so its own body is no obstacle either.
    if (hitTransform == nullptr || hitTransform == &target.transform() || hitTransform->parent() == &target.transform()) {
        return false;
    }
    engine::Log::Info(hitTransform->gameObject().name());
    return true;
}
