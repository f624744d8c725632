/*
 * Applies what each game state does to the clock, the sound, the bus's body and the driving
 * controls, and keeps the history that Back walks through. Each Enter sets its effects first;
 * going and paused then push themselves, while NotStarted empties the history before pushing, so
 * it becomes the bottom entry. Loading stays off the history, which is why its Back differs. Back
 * just returns a state: the caller has to enter it for its effects to apply.
 */
#include "game/route/GameState.hpp"

#include <algorithm>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/RemoteConfigManager.hpp"
#include "game/route/UIController.hpp"

namespace {
NotStarted notStarted;
OnLoading onLoading;
OnGoing onGoing;
OnPaused onPaused;
}  // namespace

NotStarted* const GameState::NOT_STARTED = &notStarted;
OnLoading* const GameState::ON_LOADING = &onLoading;
OnGoing* const GameState::ON_GOING = &onGoing;
OnPaused* const GameState::ON_PAUSED = &onPaused;
std::vector<GameState*> GameState::_olds;

void GameState::Enter(UIController*, ZORVEKRigidbodyPause*) {}

// With NotStarted, OnGoing, OnPaused on the history, OnPaused is popped and OnGoing returned.
// OnGoing stays on top, so entering it afterwards adds no second entry.
GameState* GameState::Back() {
    if (_olds.size() < 2) {
        return this;
    }
    _olds.pop_back();
    return _olds.back();
}

void GameState::Push(GameState* state) {
    if (!_olds.empty() && _olds.back() == state) {
        return;
    }
    _olds.push_back(state);
}

void GameState::Clear() { _olds.clear(); }

// While GameTime is false the scale keeps the value set last.
void GameState::SetTimeScale(float scale) {
    if (RemoteConfigManager::GameTime) {
        engine::Time::SetTimeScale(scale);
    }
}

void GameState::Freeze(ZORVEKRigidbodyPause* rigidbodyPause) {
    if (rigidbodyPause != nullptr) {
        rigidbodyPause->pause = true;
    }
}

void GameState::ShowDrivingControls(UIController* uiControl, bool show) {
    if (uiControl == nullptr) {
        return;
    }
    if (uiControl->controllerRig) {
        uiControl->controllerRig->SetActive(show);
    }
    if (uiControl->dashboardCanvas) {
        uiControl->dashboardCanvas->SetActive(show);
    }
}

void NotStarted::Enter(UIController*, ZORVEKRigidbodyPause* rigidbodyPause) {
    SetTimeScale(1.0f);
    engine::AudioListener::SetPause(false);
    Freeze(rigidbodyPause);
    Clear();
    PushMe();
}

void OnLoading::Enter(UIController*, ZORVEKRigidbodyPause* rigidbodyPause) {
    SetTimeScale(1.0f);
    engine::AudioListener::SetPause(true);
    Freeze(rigidbodyPause);
}

// The top is returned without a pop, because loading put nothing there to remove. With an empty
// history the base returns this state.
GameState* OnLoading::Back() {
    if (!History().empty()) {
        return History().back();
    }
    return GameState::Back();
}

void OnGoing::Enter(UIController* uiControl, ZORVEKRigidbodyPause* rigidbodyPause) {
    SetTimeScale(1.0f);
    engine::AudioListener::SetPause(false);
    ShowDrivingControls(uiControl, true);
    // With the engine off the body stays as it is; the engine start sequence releases it.
    if (rigidbodyPause != nullptr) {
        const auto* machine = rigidbodyPause->GetComponent<MachineController>();
        if (machine != nullptr && machine->engineState() == VehicleState::ENGINE_ON) {
            rigidbodyPause->pause = false;
        }
    }
    PushMe();
}

// Driving controls are hidden here and come back in OnGoing's Enter.
void OnPaused::Enter(UIController* uiControl, ZORVEKRigidbodyPause* rigidbodyPause) {
    SetTimeScale(0.0f);
    Freeze(rigidbodyPause);
    engine::AudioListener::SetPause(true);
    if (uiControl != nullptr) {
        ShowDrivingControls(uiControl, false);
        if (AdManager::instance != nullptr) {
            AdManager::instance->ShowBigBanner();
        }
    }
    PushMe();
}
