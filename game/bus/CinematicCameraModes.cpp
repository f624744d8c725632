/*
 * Connects camera modes to the shots of a CinematicController, which Initialize looks up and
 * keeps. The sequence mode rewinds the controller on entering and leaving and drives it from its
 * updates; the fixed mode fetches one shot on entering and then only holds the camera's angles.
 * Initialize has to run before OnEnable, which does nothing without a controller.
 */
#include "game/bus/CinematicCameraModes.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/math/Quaternion.hpp"

namespace {
// A controller on the camera's own object wins over one found elsewhere; the result is empty when
// neither exists.
engine::Ref<CinematicController> FindController(engine::Transform& camera) {
    CinematicController* cine = camera.gameObject().GetComponent<CinematicController>();
    if (cine == nullptr) cine = engine::FindObjectOfType<CinematicController>();
    return engine::Ref<CinematicController>(cine);
}
}  // namespace

void CinematicCameraView_01::Initialize(engine::Transform& camera) {
    if (!cineController) cineController = FindController(camera);
}

void CinematicCameraView_01::OnEnable(engine::Transform&, engine::Transform*, engine::Vector3) {
    if (!cineController) return;
    // The index is rewound first, because Init picks the shot that currentIndex points to.
    cineController->ResetIndex();
    cineController->Init();
    cineController->StartingCinematic = true;
}

void CinematicCameraView_01::OnDisable(engine::Transform&, engine::Transform*, engine::Vector3) {
    if (!cineController) return;
    cineController->ResetIndex();
    cineController->Init();
    cineController->StartingCinematic = false;
}

void CinematicCameraView_01::Update(engine::Transform& camera, engine::Transform* target, engine::Vector3) {
    if (!cineController || target == nullptr || !cineController->StartingCinematic) return;
    cineController->BeginCinematicView(camera.gameObject(), target->gameObject());
    // Aimed last, so that facing the target replaces whatever rotation the shot left.
    camera.LookAt(*target);
}

void FixedShotView::Initialize(engine::Transform& camera) {
    if (!cineController) cineController = FindController(camera);
}

void FixedShotView::OnEnable(engine::Transform& camera, engine::Transform* target, engine::Vector3) {
    if (!cineController || target == nullptr) return;
    _cinePos = cineController->GetUncategorizedCinematicPosition(kind_);
    if (!_cinePos) return;
    _cinePos->SetCineCamView(camera.gameObject(), target->gameObject());
    // Read after the shot has handled the camera, so that Update holds that pitch and not the
    // previous mode's.
    originalEulerAngles = camera.eulerAngles();
}

void FixedShotView::Update(engine::Transform& camera, engine::Transform*, engine::Vector3) {
    const engine::Vector3 angles = camera.eulerAngles();
    // Pins the pitch and removes roll, but leaves yaw free to change.
    camera.SetEulerAngles({originalEulerAngles.x, angles.y, 0.0f});
}
