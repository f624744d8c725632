/*
 * Plays a placeholder's list of camera shots in order and attaches such a placeholder to a bus.
 * BeginCinematicView, called repeatedly, sets up the shot at currentIndex, starts its timer and
 * runs it until its IsDone is set, then moves on and wraps round at the end. setCurrentPos records
 * that the current shot has been set up. To restart, ResetIndex rewinds this state and Init then
 * selects the first shot.
 */
#include "game/bus/CinematicController.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Physics.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"

using Shot = std::shared_ptr<CinematicPosition>;

// Covers the ordered list only; the uncategorised shots keep their flags.
void CinematicCameraPlaceholder::ResetCameraPlaceHolder() {
    for (const Shot& shot : ListCinematicPositions) {
        if (shot) shot->IsDone = false;
    }
}

// Null means no placeholder, which differs from an empty list. The pointer leads into the
// placeholder and must not outlive it.
const std::vector<Shot>* CinematicController::Shots() const {
    return cameraPlaceHolder ? &cameraPlaceHolder->ListCinematicPositions : nullptr;
}

namespace {
// The first match in list order wins, and null entries are skipped.
Shot FirstOfKind(const std::vector<Shot>& shots, CinematicCameraView kind) {
    for (const Shot& shot : shots) {
        if (shot && shot->CamView == kind) return shot;
    }
    return nullptr;
}
}  // namespace

Shot CinematicController::GetCinematicPosition(CinematicCameraView kind) const {
    return cameraPlaceHolder ? FirstOfKind(cameraPlaceHolder->ListCinematicPositions, kind) : nullptr;
}

Shot CinematicController::GetUncategorizedCinematicPosition(CinematicCameraView kind) const {
    return cameraPlaceHolder ? FirstOfKind(cameraPlaceHolder->ListUncategorizedCinematicPositions, kind) : nullptr;
}

void CinematicController::ResetIndex() {
    currentIndex = 0;
    // Cleared separately because the current shot need not belong to the present placeholder's
    // list.
    if (_cinePos) _cinePos->IsDone = false;
    if (cameraPlaceHolder) cameraPlaceHolder->ResetCameraPlaceHolder();
    setCurrentPos = false;
}

void CinematicController::Init() {
    const auto* shots = Shots();
    // An index outside the list leaves the current shot as it was.
    if (shots != nullptr && currentIndex >= 0 && currentIndex < static_cast<int>(shots->size())) {
        _cinePos = (*shots)[static_cast<std::size_t>(currentIndex)];
    }
}

// Takes the shot by value, so that the suspended routine shares ownership and the shot survives
// the wait even if the list changes.
engine::Routine CinematicController::CineTimer(Shot shot) {
    shot->IsEndTimer = false;
    co_await engine::WaitForSeconds(shot->Timer);
    shot->IsEndTimer = true;
}

void CinematicController::BeginCinematicView(engine::GameObject& camera, engine::GameObject& target) {
    const auto* shots = Shots();
    if (shots == nullptr || shots->empty()) return;
    // A finished shot only advances the index here; the next one is set up by the following call.
    // Clearing IsDone lets that call reach the other branch and lets the shot play again on the
    // next round.
    if (_cinePos && _cinePos->IsDone) {
        setCurrentPos = false;
        ++currentIndex;
        // Stopped so that the old timer cannot set IsEndTimer on a shot that has already been
        // left.
        if (timer_) StopRoutine(*timer_);
        timer_.reset();
        _cinePos->IsDone = false;
    } else {
        // Runs once per shot; later calls go straight to RunCineCamView.
        if (!setCurrentPos && currentIndex < static_cast<int>(shots->size())) {
            _cinePos = (*shots)[static_cast<std::size_t>(currentIndex)];
            _cinePos->SetCineCamView(camera, target);
            timer_ = StartRoutine(CineTimer(_cinePos));
            setCurrentPos = true;
            _cinePos->ResetVariables();
            if (_cinePos->CamView != CinematicCameraView::POS_01) _cinePos->UpdatePosition(target, camera);
        }
        if (_cinePos) _cinePos->RunCineCamView(camera, target);
    }
    // With three shots the index reaches 3 after the last one and returns to 0 within the same
    // call.
    if (currentIndex >= static_cast<int>(shots->size())) ResetIndex();
}

// Draws at random and redraws whatever is already in the order, so the entries must be distinct.
// An empty list gives an empty order.
std::vector<Shot> CinematicController::ShuffleOrder(const std::vector<Shot>& shots) {
    std::vector<Shot> order;
    const int count = static_cast<int>(shots.size());
    while (static_cast<int>(order.size()) < count) {
        Shot pick;
        do {
            pick = shots[static_cast<std::size_t>(engine::Random::Range(0, count))];
        } while (std::find(order.begin(), order.end(), pick) != order.end());
        order.push_back(pick);
    }
    return order;
}

void CinematicHelper::AddHolderToObject(engine::GameObject& bus) {
    // A bus that already carries a placeholder is left alone, so repeated calls do not stack
    // holders.
    if (bus.GetComponentInChildren<CinematicCameraPlaceholder>(true) != nullptr) return;
    if (!placeholder) {
        engine::Log::Error("The cinematic helper has no placeholder template");
        return;
    }
    engine::GameObject* holder = engine::Instantiate(placeholder, &bus.transform());
    // A zero local pose puts the holder on the bus's origin, so its children are placed relative
    // to the bus.
    holder->transform().SetLocalPosition(engine::Vector3::zero());
    holder->transform().SetLocalRotation(engine::Quaternion::identity());
    // Activated explicitly, so that an inactive template still gives an active copy.
    holder->SetActive(true);
    ZORVEKVehicleCameraController* camera = ZORVEKVehicleCameraController::Main();
    CinematicController* cine = camera != nullptr ? camera->GetComponent<CinematicController>() : nullptr;
    // Without a main camera or a controller on it, the holder stays on the bus but is not handed
    // over.
    if (cine != nullptr) cine->SetCameraPlaceHolder(holder->GetComponent<CinematicCameraPlaceholder>());
}

void CinematicObstacleCheck::Update() {
    // Tests the straight line to the target and only logs a hit; the camera is not moved.
    if (Target && engine::Physics::Linecast(transform().position(), Target->transform().position())) {
        engine::Log::Info("blocked");
    }
}
