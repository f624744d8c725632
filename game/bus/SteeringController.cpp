/*
 * Adjusts the touch wheel and the scale of the "Horizontal" axis. ApplySteerChanges turns the
 * player's sensitivity into a base scale and a step and picks the steer; Update then combines
 * these with the wheel's current deflection each frame. Until a steer in Wheel mode is selected,
 * the axis stays at scale 1.
 */
#include "game/bus/SteeringController.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/input/TouchSteeringWheel.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"

// Looked up again on each call, so callers must accept nullptr when no rig is above this object.
engine::InputRig* SteeringController::rig() const {
    auto* holder = gameObject().GetComponentInParent<engine::TouchInputRig>(true);
    return holder ? &holder->rig : nullptr;
}

engine::TouchSteeringWheel* SteeringController::touchSteeringWheel() const {
    engine::InputRig* r = rig();
    return r ? r->FindSteeringWheel(touchSteeringWheelName) : nullptr;
}

engine::AxisConfig* SteeringController::horizontalConfig() const {
    engine::InputRig* r = rig();
    return r ? r->GetAxisConfig("Horizontal") : nullptr;
}

void SteeringController::Awake() {
    const GameController* game = GameController::Instance();
    ZORVEKVehicleAudio* audio = game && game->playerBus ? game->playerBus->GetComponent<ZORVEKVehicleAudio>() : nullptr;
    // Only logged: without the bus there is no audio, and Update uses the default return time.
    if (game == nullptr || !game->playerBus) engine::Log::Error("Player bus is null");
    _busAudio = engine::Ref<ZORVEKVehicleAudio>(audio);
}

void SteeringController::Start() {
    if (engine::TouchSteeringWheel* wheel = touchSteeringWheel()) {
        wheel->limitTurnSpeed = true;
        wheel->maxTurnAngle = defaultMaxTurnAngle;
    }
}

void SteeringController::ApplySteerChanges(float steerSensitivity, const std::string& steerID) {
    // Sensitivity 50 gives 1.0, 0 gives 0.3 and 100 gives 1.7.
    _playerScale = 1.0f + (steerSensitivity - 50.0f) * 0.014f;
    if (engine::AxisConfig* axis = horizontalConfig()) axis->scale = _playerScale;
    const float rest = 1.0f - _playerScale;
    // The step pulls the scale towards 1 as the wheel turns. At a wheel value of 1, sensitivity
    // 100 drops from 1.7 to about 1.12, and sensitivity 0 rises from 0.3 to 1.3.
    _scaleStep = rest < 0.0f ? rest / 12.0f : rest / 7.0f;
    _selectedSteer = Database::GetSteer(steerID);
}

void SteeringController::Update() {
    engine::TouchSteeringWheel* wheel = touchSteeringWheel();
    engine::AxisConfig* axis = horizontalConfig();
    if (wheel == nullptr || _selectedSteer.mode != Steer::SteerMode::Wheel) {
        if (axis) axis->scale = 1.0f;
        return;
    }
    // The engine sound stands for the engine sound source: spring back faster the higher the engine runs.
    if (_busAudio && _busAudio->engineSoundOn() && _busAudio->simulatedEngineRpm() > 0.0f) {
        // 2000 rpm gives 0.5 and 800 rpm gives 1.25; the test above for rpm over zero also
        // prevents a division by zero.
        wheel->maxReturnTime = 1000.0f / _busAudio->simulatedEngineRpm();
    } else {
        wheel->maxReturnTime = defaultMaxReturnTime / 1000.0f;
    }
    _actualScale = _playerScale + _scaleStep * (std::fabs(wheel->GetValue()) * 10.0f);
    if (axis) axis->scale = _actualScale;
}
