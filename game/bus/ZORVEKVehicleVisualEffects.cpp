/*
 * Runs the visible side of the bus: lamps, blinking signals, doors, mirrors, wipers, gauges and
 * the switches for collisions with traffic. OnEnable gathers the sibling components first, since
 * OnStart already asks one of them whether the player controls the bus. TurnSignal records each
 * request and then starts or stops coroutines according to the lighting mode; their handles are
 * kept in members so that a later call can end them. The blink routines report each half-blink to
 * the audio component, while a watcher routine resets the signals once the front wheels have
 * straightened after a turn.
 */
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MirrorCamera.hpp"
#include "game/bus/StrobesController.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/Util.hpp"

namespace {
const engine::WaitForSeconds& BlinkWait() {
    // One wait object serves every blink of every bus: the blink half-period.
    static const engine::WaitForSeconds wait(ZORVEKVehicleVisualEffects::kBlinkSeconds);
    return wait;
}

/// Sets the Euler components chosen by `axis` (those above 0) to `angle`, keeping the others.
void TurnNeedle(engine::Transform& needle, engine::Vector3 axis, float angle) {
    engine::Vector3 e = needle.localEulerAngles();
    if (axis.x > 0.0f) e.x = angle;
    if (axis.y > 0.0f) e.y = angle;
    if (axis.z > 0.0f) e.z = angle;
    needle.SetLocalEulerAngles(e);
}

template <class T>
T* Get(const engine::Ref<T>& ref) {
    return ref.get();
}
}  // namespace

// --- lifecycle ------------------------------------------------------------------------------------

void ZORVEKVehicleVisualEffects::OnEnable() {
    // Any of these components may be absent from the object, so the methods below test the
    // reference before using it.
    m_vehicle = engine::Ref<engine::VehicleController>(GetComponent<engine::VehicleController>());
    m_audio = engine::Ref<ZORVEKVehicleAudio>(GetComponent<ZORVEKVehicleAudio>());
    m_machineController = engine::Ref<MachineController>(GetComponent<MachineController>());
    m_vehicleStandardInput = engine::Ref<ZORVEKVehicleStandardInput>(GetComponent<ZORVEKVehicleStandardInput>());
    m_strobesController = engine::Ref<StrobesController>(StrobesController::SetupController(*this));
    // A new enabling starts without the sequences the last disabling stopped.
    leftBlink_ = rightBlink_ = hazardBlink_ = cancelWatcher_ = doorRoutine_ = {};
    // A door movement cut off by disabling leaves the timer part of the way between 0 and 1.
    doorTimer = 0.0f;
    Initialize();
}

void ZORVEKVehicleVisualEffects::Start() {
    EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(this, &ZORVEKVehicleVisualEffects::OnVehicleCameraChanged);
    EventManager::AddListener<GameplayEvent::RoofAroundWindshield>(this, &ZORVEKVehicleVisualEffects::OnCoveredFromRain);
    OnStart();
}

void ZORVEKVehicleVisualEffects::Update() {
    UpdateGauges();
    OnUpdate();
}

void ZORVEKVehicleVisualEffects::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(this, &ZORVEKVehicleVisualEffects::OnVehicleCameraChanged);
    EventManager::RemoveListener<GameplayEvent::RoofAroundWindshield>(this, &ZORVEKVehicleVisualEffects::OnCoveredFromRain);
    shutDownLeftMat.reset();
    shutDownRightMat.reset();
}

void ZORVEKVehicleVisualEffects::OnStart() {
    LightEmission = {{"Off", 0.0f}, {"Tail", 0.6f}, {"On", 1.0f}};
    // Only the bus under player control sets up its rear-view mirrors from the saved settings.
    if (IsControllable()) {
        const auto [left, right] = MirrorSettings();
        EnableRearviewMirror(left, right);
    }
    // Cleared first so that a repeated call does not add the wipers twice. Only fitted wipers get
    // an entry, so without a left one the right wiper is entry 0.
    wipers.clear();
    if (leftWiper) wipers.emplace_back(*this, leftWiper->transform(), lTurnCurve, lLocalRotationEnd, "_LWiper");
    if (rightWiper) wipers.emplace_back(*this, rightWiper->transform(), rTurnCurve, rLocalRotationEnd, "_RWiper");
    if (topWiper) wipers.emplace_back(*this, topWiper->transform(), tTurnCurve, tLocalRotationEnd, "_TWiper");
    if (rearCameraLeft) rearCameraLeft->gameObject().AddComponent<MirrorCamera>()->num = 0;
    if (rearCameraRight) rearCameraRight->gameObject().AddComponent<MirrorCamera>()->num = 1;
}

void ZORVEKVehicleVisualEffects::Initialize() {
    // In Emission mode each lamp has its own renderer; otherwise the brake and city lamps are
    // material slots of the body renderer. The keyword is switched on once here, and the lamp
    // methods afterwards change only the emission colour.
    if (lightingMode == LightMode::Emission) {
        leftSignal = engine::Ref<engine::Renderer>(turnLeftSignal ? turnLeftSignal->GetComponent<engine::Renderer>() : nullptr);
        rightSignal = engine::Ref<engine::Renderer>(turnRightSignal ? turnRightSignal->GetComponent<engine::Renderer>() : nullptr);
        for (engine::Renderer* r : {Get(cityLight), Get(brakeLight), Get(leftSignal), Get(rightSignal), Get(frontReverse),
                                    Get(rearReverse), Get(frontHazard), Get(rearHazard)}) {
            // The index -1 selects every material slot of the lamp.
            EnableMaterial(r, "_EMISSION", -1);
        }
    } else {
        EnableMaterial(Get(bodyRenderer), "_EMISSION", brakeLightIndex);
        EnableMaterial(Get(bodyRenderer), "_EMISSION", cityLightIndex);
    }
    StartRoutine(InitWiper());
}

std::pair<bool, bool> ZORVEKVehicleVisualEffects::MirrorSettings() {
    const GameController* game = GameController::Instance();
    // Without a game, a player or settings, both mirrors count as off.
    if (!game || !game->player || !game->player->settings) return {false, false};
    return {game->player->settings->leftRearView, game->player->settings->rightRearView};
}

bool ZORVEKVehicleVisualEffects::IsControllable() const {
    // A bus without an input component counts as not controllable.
    return m_vehicleStandardInput && m_vehicleStandardInput->IsControllable;
}

// --- lamps ----------------------------------------------------------------------------------------

void ZORVEKVehicleVisualEffects::EnableMaterial(engine::Renderer* renderer, const std::string& keyword, int index) {
    if (renderer == nullptr) return;
    const auto& materials = renderer->materials();
    for (int i = 0; i < static_cast<int>(materials.size()); ++i) {
        // A negative index matches all slots, while index 1 of three materials touches only the
        // second. An index past the end matches nothing, and empty slots are skipped.
        if ((index < 0 || i == index) && materials[static_cast<std::size_t>(i)]) {
            materials[static_cast<std::size_t>(i)]->EnableKeyword(keyword);
        }
    }
}

void ZORVEKVehicleVisualEffects::TurnLightEmission(engine::Renderer* renderer, float emission, int index) {
    if (renderer == nullptr) return;
    const auto& materials = renderer->materials();
    for (int i = 0; i < static_cast<int>(materials.size()); ++i) {
        if ((index < 0 || i == index) && materials[static_cast<std::size_t>(i)]) {
            // The same value goes into all four channels, so a lamp varies in brightness and not
            // in hue: Tail gives 0.6 in each.
            materials[static_cast<std::size_t>(i)]->SetColor("_EmissionColor", {emission, emission, emission, emission});
        }
    }
}

void ZORVEKVehicleVisualEffects::SetBrakeLights(float value) {
    if (lightingMode == LightMode::Emission) {
        SetLevel(Get(brakeLight), value);
    } else {
        TurnLightEmission(Get(bodyRenderer), value, brakeLightIndex);
    }
}

void ZORVEKVehicleVisualEffects::SetCityLights(float value) {
    // Recorded ahead of the branch, so the level is known in either lighting mode.
    cityLightLevel = value;
    if (lightingMode == LightMode::Emission) {
        SetLevel(Get(cityLight), value);
        // The front reverse lamps follow the city lights in this mode, so their level changes with
        // them.
        SetLevel(Get(frontReverse), value);
    } else {
        TurnLightEmission(Get(bodyRenderer), value, cityLightIndex);
    }
}

void ZORVEKVehicleVisualEffects::SetBrakeLights(const std::string& type) {
    const auto it = LightEmission.find(type);
    // An unknown name leaves both the lamps and the recorded name as they were. A known one is
    // recorded and its number goes to the float overload, so \"Tail\" ends as SetBrakeLights(0.6).
    if (it == LightEmission.end()) return;
    brakeLights = type;
    SetBrakeLights(it->second);
}

void ZORVEKVehicleVisualEffects::SetCityLights(const std::string& type) {
    const auto it = LightEmission.find(type);
    if (it == LightEmission.end()) return;
    cityLights = type;
    SetCityLights(it->second);
}

float ZORVEKVehicleVisualEffects::Level(const char* name) const {
    const auto it = LightEmission.find(name);
    // Looks up without inserting, so a name missing from the table reads as dark and does not
    // become a new entry.
    return it == LightEmission.end() ? 0.0f : it->second;
}

// --- signals --------------------------------------------------------------------------------------

void ZORVEKVehicleVisualEffects::TurnSignal(VehicleState* state, bool on, bool sounding) {
    // States are compared by address, so callers must pass the shared VehicleState objects and not
    // copies of them. The flags record the request itself, and the hazard request leaves the left
    // and right flags alone.
    if (state == VehicleState::SIGNAL_LEFT) leftSignalOn = on;
    if (state == VehicleState::SIGNAL_RIGHT) rightSignalOn = on;
    if (state == VehicleState::SIGNAL_HAZARD) hazardOn = on;
    if (state == VehicleState::SIGNAL_REVERSE) reverseLampsOn = on;
    if (sounding) ++soundedSignalCalls;
    if (lightingMode == LightMode::Emission) {
        TurnSignalEmission(state, on, sounding);
    } else {
        TurnSignalObjects(state, on, sounding);
    }
    // The strobes are told about the state in both lighting modes, after the lamps have been dealt
    // with.
    StobesControllerUtil::SetStateIfNotNULL(m_strobesController.get(), state, on);
}

void ZORVEKVehicleVisualEffects::StopBlink(engine::RoutineHandle& handle) {
    if (handle) StopRoutine(handle);
    // Emptying the handle matters because the signal code reads a set handle as a sequence still
    // running.
    handle = {};
}

void ZORVEKVehicleVisualEffects::TurnSignalObjects(VehicleState* state, bool on, bool sounding) {
    const bool left = state == VehicleState::SIGNAL_LEFT, right = state == VehicleState::SIGNAL_RIGHT;
    if (left || right) {
        engine::RoutineHandle& blink = left ? leftBlink_ : rightBlink_;
        const engine::Ref<engine::GameObject>& lamp = left ? turnLeftSignal : turnRightSignal;
        if (on) {
            // A routine already blinking this lamp has to end first; two of them toggling one
            // object would work against each other.
            StopBlink(blink);
            // Left and right share a single watcher, so starting one side ends the watch kept for
            // the other.
            StopBlink(cancelWatcher_);
            blink = StartRoutine(LightBlinking(lamp, sounding));
            cancelWatcher_ = StartRoutine(TrackFrontWheelsAngle(state));
            return;
        }
        if (blink) {
            StopBlink(blink);
            // The routine may have been stopped in its lit half, so the lamp is put out
            // explicitly.
            Util::SetActiveIfNotNull(lamp.get(), false);
        }
        StopBlink(cancelWatcher_);
    } else if (state == VehicleState::SIGNAL_HAZARD) {
        // The hazard lights use the same two handles as the turn signals, so a running turn signal
        // has to end before both sides start together.
        StopBlink(leftBlink_);
        StopBlink(rightBlink_);
        if (on) {
            leftBlink_ = StartRoutine(LightBlinking(turnLeftSignal, sounding));
            rightBlink_ = StartRoutine(LightBlinking(turnRightSignal, sounding));
        }
    } else if (state == VehicleState::SIGNAL_REVERSE) {
        Util::SetActiveIfNotNull(turnLeftSignal.get(), on);
        Util::SetActiveIfNotNull(turnRightSignal.get(), on);
    }
}

void ZORVEKVehicleVisualEffects::TurnSignalEmission(VehicleState* state, bool on, bool sounding) {
    const bool left = state == VehicleState::SIGNAL_LEFT, right = state == VehicleState::SIGNAL_RIGHT;
    if (left || right) {
        engine::RoutineHandle& blink = left ? leftBlink_ : rightBlink_;
        const engine::Ref<engine::Renderer>& lamp = left ? leftSignal : rightSignal;
        const engine::Ref<engine::GameObject>& indicator = left ? leftSignIndicator : rightSignIndicator;
        if (on) {
            StopBlink(blink);
            StopBlink(cancelWatcher_);
            // The emission version also switches an indicator object, which follows the lamp in
            // each half of the blink.
            blink = StartRoutine(LightBlinking(lamp, sounding, indicator, -1));
            cancelWatcher_ = StartRoutine(TrackFrontWheelsAngle(state));
            return;
        }
        if (blink) {
            StopBlink(blink);
            // Stopping the routine freezes the lamp at its current level, so lamp and indicator
            // are both switched off here.
            SetLevel(lamp.get(), Level("Off"));
            Util::SetActiveIfNotNull(indicator.get(), false);
        }
        StopBlink(cancelWatcher_);
    } else if (state == VehicleState::SIGNAL_HAZARD) {
        if (on) {
            // All three sequences are stopped before any is started, so the hazard lamps and both
            // turn signals begin lit in the same call and share the same wait.
            StopBlink(hazardBlink_);
            StopBlink(leftBlink_);
            StopBlink(rightBlink_);
            hazardBlink_ = StartRoutine(LightBlinking({frontHazard, rearHazard}, sounding, -1));
            leftBlink_ = StartRoutine(LightBlinking(leftSignal, sounding, leftSignIndicator, -1));
            rightBlink_ = StartRoutine(LightBlinking(rightSignal, sounding, rightSignIndicator, -1));
            return;
        }
        // Each handle is checked separately, so only lamps whose sequence was running are put out.
        // The two indicators go dark together with the hazard lamps.
        if (hazardBlink_) {
            StopBlink(hazardBlink_);
            SetLevel(Get(frontHazard), Level("Off"));
            SetLevel(Get(rearHazard), Level("Off"));
            Util::SetActiveIfNotNull(leftSignIndicator.get(), false);
            Util::SetActiveIfNotNull(rightSignIndicator.get(), false);
        }
        if (leftBlink_) {
            StopBlink(leftBlink_);
            SetLevel(Get(leftSignal), Level("Off"));
        }
        if (rightBlink_) {
            StopBlink(rightBlink_);
            SetLevel(Get(rightSignal), Level("Off"));
        }
    } else if (state == VehicleState::SIGNAL_REVERSE) {
        if (!rearReverse) {
            engine::Log::Error("Rear Reverse Light is missing!");
            return;
        }
        // Checks the table first because Level would answer 0 for a missing name; without both
        // entries the lamp stays as it is.
        if (LightEmission.count("On") && LightEmission.count("Off")) SetLevel(Get(rearReverse), Level(on ? "On" : "Off"));
    }
}

void ZORVEKVehicleVisualEffects::SignalsAudio(bool on) {
    if (m_audio) m_audio->DoSignalsAudio(on);
}

engine::Routine ZORVEKVehicleVisualEffects::LightBlinking(engine::Ref<engine::GameObject> light, bool sounding) {
    for (;;) {
        if (light) {
            // Flips whatever state the object has, so a lamp that was already active starts with
            // its dark half. The sound follows the new state, not a count kept by the routine.
            light->SetActive(!light->activeSelf());
            if (sounding) SignalsAudio(light->activeSelf());
        }
        co_await BlinkWait();
    }
}

engine::Routine ZORVEKVehicleVisualEffects::LightBlinking(engine::Ref<engine::Renderer> light, bool sounding,
                                                          engine::Ref<engine::GameObject> indicator, int) {
    // Keeps its own phase and starts with the lit half, whatever the lamp showed before. A full
    // cycle lasts two waits.
    for (bool on = true;; on = !on) {
        SetLevel(light.get(), Level(on ? "On" : "Off"));
        Util::SetActiveIfNotNull(indicator.get(), on);
        if (sounding) SignalsAudio(on);
        co_await BlinkWait();
    }
}

// The list is taken by value because a coroutine outlives the call that starts it: its frame keeps
// a copy across each wait, where a reference to the caller's temporary list would dangle.
engine::Routine ZORVEKVehicleVisualEffects::LightBlinking(std::vector<engine::Ref<engine::Renderer>> lights,
                                                          bool sounding, int) {
    for (bool on = true;; on = !on) {
        for (const auto& light : lights) SetLevel(light.get(), Level(on ? "On" : "Off"));
        if (sounding) SignalsAudio(on);
        co_await BlinkWait();
    }
}

// Works in two steps: it arms once both front wheels have turned far enough to the signalled side,
// then resets the signals when both are back at or past straight. With a limit of 20 and a right
// signal, angles of 22 and 21 arm it, and 0 and -1 finish it.
engine::Routine ZORVEKVehicleVisualEffects::TrackFrontWheelsAngle(VehicleState* state) {
    const bool right = state == VehicleState::SIGNAL_RIGHT;
    bool armed = false;
    for (;;) {
        const auto* data = m_vehicle ? &m_vehicle->wheelData() : nullptr;
        // Wheels 0 and 1 are taken as the front pair; with fewer than two wheels the routine goes
        // on waiting.
        if (data && data->size() >= 2) {
            const float a = (*data)[0].steerAngle, b = (*data)[1].steerAngle, limit = autoCancelSignalAngle;
            // Once set, armed stays set, since the wheels leave the limit again on their way back
            // to straight.
            if (!armed) armed = right ? (a >= limit && b >= limit) : (a <= -limit && b <= -limit);
            const bool straight = right ? (a <= 0.0f && b <= 0.0f) : (a >= 0.0f && b >= 0.0f);
            if (armed && straight) {
                // Dropped before the reset: if that leads back to TurnSignal, StopBlink then finds
                // no handle and does not stop the routine that is still executing.
                cancelWatcher_ = {};
                if (m_machineController && m_machineController->signalStates) {
                    m_machineController->signalStates->Reset(*m_machineController);
                }
                co_return;
            }
        }
        // The angles are sampled ten times a second, so a swing that falls between two samples
        // goes unnoticed.
        co_await engine::WaitForSeconds(0.1f);
    }
}

// --- doors ----------------------------------------------------------------------------------------

void ZORVEKVehicleVisualEffects::ToggleDoors(bool open) {
    lastToggleDoorsOpen = open;
    ++toggleDoorsCalls;
    if (doorAnimator) {
        // The flag is the opposite of open. This agrees with the other branch, where open turns
        // the doors from 100 degrees to 0.
        doorAnimator->SetBool(DoorAnimParamIsOpen, !open);
    } else {
        StopBlink(doorRoutine_);
        // A new movement starts its timer from zero, so it begins at its fixed start angle and not
        // where an interrupted door had stopped.
        doorTimer = 0.0f;
        doorRoutine_ = open ? StartRoutine(ToggleDoorsRoutine(100.0f, 0.0f)) : StartRoutine(ToggleDoorsRoutine(0.0f, 100.0f));
    }
    StobesControllerUtil::SetDoorIfNotNULL(m_strobesController.get(), open);
}

engine::Routine ZORVEKVehicleVisualEffects::ToggleDoorsRoutine(float fromAngle, float toAngle) {
    // Finds the shorter way round, within -180 to 180. From 100 to 0, fmod gives -100, which
    // becomes 260 and then -100 again; from 350 to 10, -340 becomes 20.
    float d = std::fmod(toAngle - fromAngle, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    while (doorTimer < 1.0f) {
        doorTimer += engine::Time::deltaTime();
        // The cap stops a long last frame from turning the door past its goal. Going from 100 to 0
        // with the timer at 0.25, the angle is 75.
        const float angle = fromAngle + d * std::min(doorTimer, 1.0f);
        for (engine::GameObject* door : {frontDoor.get(), rearDoor.get()}) {
            if (door == nullptr) continue;
            engine::Vector3 e = door->transform().localEulerAngles();
            e.y = angle;
            door->transform().SetLocalEulerAngles(e);
        }
        // Ends in the frame that reaches the goal instead of waiting for another one.
        if (doorTimer >= 1.0f) break;
        co_await engine::NextFrame{};
    }
    doorTimer = 0.0f;
    // Clears its own handle on finishing, so the next ToggleDoors does not try to stop a routine
    // that has ended.
    doorRoutine_ = {};
}

// --- strobes, gauges ------------------------------------------------------------------------------

void ZORVEKVehicleVisualEffects::SetStrobes(bool isOn) {
    strobesOn = isOn;
    StobesControllerUtil::SetEnabledStateIfNotNull(m_strobesController.get(), isOn);
}

bool ZORVEKVehicleVisualEffects::HaveAnyStrobeElement() const {
    return m_strobesController && !m_strobesController->isEmpty();
}

void ZORVEKVehicleVisualEffects::SetWiperMode(MachineController::Wiper mode) {
    // The component is looked up on each call, so this does not depend on OnEnable having filled
    // m_machineController.
    if (auto* machine = GetComponent<MachineController>()) machine->wiperMode = mode;
}

void ZORVEKVehicleVisualEffects::UpdateGauges() {
    // A maximum steering angle of zero would make the division below invalid, so the wheel then
    // keeps its rotation.
    if (steeringWheel && m_vehicle && m_vehicle->maxSteerAngle != 0.0f) {
        engine::Vector3 e = steeringWheel->localEulerAngles();
        // degreesOfRotation covers the whole way from lock to lock, so half of it belongs to each
        // side: with 900, full steering turns the wheel 450 degrees and half steering 225.
        e.z = degreesOfRotation * 0.5f * (m_vehicle->steerAngle() / m_vehicle->maxSteerAngle);
        steeringWheel->SetLocalEulerAngles(e);
    }
    const GameController* game = GameController::Instance();
    if (speedometer && game && m_vehicle) {
        // Converts metres per second to km/h and applies the game's speed factor: 10 m/s with a
        // factor of 1 gives 36. Reversing reads as a positive speed too.
        const float kmh = std::fabs(m_vehicle->speed() * 3.6f * game->speedMarkup);
        // std::clamp needs an upper limit no lower than the lower one, which the inner max
        // ensures; a maximum set below the minimum pins the needle at the minimum.
        const float angle = std::clamp(speedoMinValue + speedoStep * kmh, speedoMinValue, std::max(speedoMinValue, speedoMaxValue));
        TurnNeedle(*speedometer, speedoActiveAxis, angle);
    }
    if (rpm && m_audio) {
        // Only the upper end is capped. With a positive rpmStep the absolute value already keeps
        // the needle from falling below rpmMinValue.
        const float angle = std::min(rpmMinValue + rpmStep * std::fabs(m_audio->simulatedEngineRpm()), rpmMaxValue);
        TurnNeedle(*rpm, rpmActiveAxis, angle);
    }
}

// --- bounds and colliders -------------------------------------------------------------------------

const engine::Bounds& ZORVEKVehicleVisualEffects::localBounds() {
    // The bounds are worked out on first request and then reused, so a later change of collider
    // has no effect while the flag stays set.
    if (!_localBoundsCalculated) {
        CalculateLocalBounds();
        _localBoundsCalculated = true;
    }
    return _localBounds;
}

void ZORVEKVehicleVisualEffects::CalculateLocalBounds() {
    engine::Collider* collider = vehicleColliderComponent();
    // The cast yields null for a missing collider and also for one that is not a mesh collider.
    _localBounds = Util::CalculateVehicleLocalBounds(transform(), dynamic_cast<engine::MeshCollider*>(collider));
}

engine::Collider* ZORVEKVehicleVisualEffects::vehicleColliderComponent() {
    // The component is cached once found; until then each call searches again.
    if (!_vehicleColliderComponent && vehicleCollider) {
        _vehicleColliderComponent = engine::Ref<engine::Collider>(vehicleCollider->GetComponent<engine::Collider>());
    }
    return _vehicleColliderComponent.get();
}

void ZORVEKVehicleVisualEffects::AddColliderList(engine::Collider* collider) {
    colliderList.emplace_back(collider);
}

void ZORVEKVehicleVisualEffects::RemoveColliderList(engine::Collider* collider) {
    const auto it = std::find_if(colliderList.begin(), colliderList.end(),
                                 [collider](const engine::Ref<engine::Collider>& c) { return c.get() == collider; });
    // Removes the first match only, so a collider added twice has to be removed twice. One that is
    // not listed is ignored.
    if (it != colliderList.end()) colliderList.erase(it);
}

void ZORVEKVehicleVisualEffects::EnableColliderWithTrafficCar() {
    collidesWithTrafficCars = true;
    // BlinkVehicleModel may have left the model or the steering wheel hidden, so both are shown
    // again here.
    Util::SetActiveIfNotNull(vehicleModel.get(), true);
    if (steeringWheel) Util::SetActiveIfNotNull(&steeringWheel->gameObject(), true);
    if (engine::Collider* c = vehicleColliderComponent()) c->SetEnabled(true);
    // Passing false ends the ignoring. The setting applies to whole layers, so it affects
    // everything on them and not just this bus.
    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Traffic AI"),
                                          engine::LayerMask::NameToLayer("Player"), false);
    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Traffic Sensor"),
                                          engine::LayerMask::NameToLayer("Player"), false);
}

void ZORVEKVehicleVisualEffects::DisableColliderWithTrafficCar() {
    // With the collider object missing or already inactive, nothing below runs, so a repeated call
    // leaves the flag and the layer settings untouched.
    if (!vehicleCollider || !vehicleCollider->activeSelf()) return;
    collidesWithTrafficCars = false;
    vehicleCollider->SetActive(false);
    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Traffic AI"),
                                          engine::LayerMask::NameToLayer("Player"), true);
    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Traffic Sensor"),
                                          engine::LayerMask::NameToLayer("Player"), true);
}

void ZORVEKVehicleVisualEffects::BlinkVehicleModel() {
    // Each call flips the current state, so repeated calls make the bus flicker and an even number
    // restores it. The model and the steering wheel stay in step only if both start out equally
    // visible.
    Util::ToggleActiveIfNotNull(vehicleModel.get());
    Util::ToggleActiveIfNotNull(steeringWheel.get());
}
