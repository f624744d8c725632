// The vehicle camera on the gameplay scene's main camera; so far only its mode and target.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/bus/VehicleCameraMode.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"

/// Shows the player's bus. The game controller sets `target` to the spawned bus.
class ZORVEKVehicleCameraController : public engine::Behaviour {
public:
    using Mode = VehicleCameraMode;

    /// The requested camera mode; only 0 to 4 are valid.
    Mode mode = Mode::SmoothFollow;
    /// The object whose transform the camera follows; absent before a bus is spawned.
    engine::Ref<engine::GameObject> target;
    /// Camera modes the player can reach, counted by the HUD's camera counter.
    int totalVehicleCamera = 4;
    /// The state of the active mode was saved before a track switch and not yet restored.
    bool stateSavedOnExit = false;

    /// Enters the chase camera anew and announces it.
    void ResetSmoothFollowCamera() {
        mode = Mode::SmoothFollow;
        EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(Mode::SmoothFollow));
    }
    /// Keeps the active mode's state across a track switch (while enabled).
    void SaveStateOnExitRoute() {
        if (enabled()) stateSavedOnExit = true;
    }
    void RestoreStateOnEnterRoute() {
        if (enabled()) stateSavedOnExit = false;
    }
};
