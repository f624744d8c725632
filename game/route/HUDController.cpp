/*
 * Carries the state of the bus over to the looks of the touch controls and leaves opacity, signal
 * colours and the visibility key to the current HUDState. OnEnable looks up the bus components,
 * Start enters the NORMAL state, and Update passes each frame to the state and the screenshot
 * tool. A state calls back into the ChangeHUD helpers to restyle the controls. The Sync methods
 * are pushed from outside and change sprites only, so they and the states can run in either order.
 */
#include "game/route/HUDController.hpp"

#include "game/route/ScreenShooter.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/GameController.hpp"
#include "game/route/UIController.hpp"

namespace {
constexpr const char* kMainCameraTag = "MainCamera";
}

// Replaces the neutral sprite and leaves the pressed look alone. An unset animator is skipped, so
// callers need no check of their own.
void HUDController::SetSprite(const engine::Ref<engine::ButtonSpriteAnimator>& animator, const std::string& sprite) {
    if (animator) {
        animator->neutral.sprite = sprite;
    }
}

void HUDController::Awake() { isAdsClose = false; }

// Without a bus the three bus references keep what they held and an error is logged. The input rig
// is looked up in either case, because it sits on this object.
void HUDController::OnEnable() {
    GameController* gc = GameController::Instance();
    engine::GameObject* bus = gc != nullptr ? gc->playerBus.get() : nullptr;
    if (bus == nullptr) {
        engine::Log::Error("Player bus is null in game controller");
    } else {
        m_visualEffects = engine::Ref<ZORVEKVehicleVisualEffects>(bus->GetComponent<ZORVEKVehicleVisualEffects>());
        m_controller = engine::Ref<engine::VehicleController>(bus->GetComponent<engine::VehicleController>());
        m_machine = engine::Ref<MachineController>(bus->GetComponent<MachineController>());
    }
    _inputRig = engine::Ref<engine::TouchInputRig>(GetComponent<engine::TouchInputRig>());
}

void HUDController::Start() {
    screenShooter = std::make_shared<ScreenShooter>(*this);
    // Lets the first reveal of the float button pass without the bounce sound; EnableHUDFloatUnit
    // clears it at that reveal.
    _firstFloatUnit = true;
    SetState(HUDState::NORMAL);
    EnableHUDFloatUnit(false);
    isHUDFloatAvailable = false;
}

void HUDController::Update() {
    if (hudState != nullptr) {
        hudState->HandleInput(*this);
    }
    if (screenShooter) screenShooter->HandleInput();
}

// Null is ignored, so a state once set is never cleared here. Setting the current state again runs
// its Enter again, which reapplies the looks.
void HUDController::SetState(HUDState* state) {
    if (state == nullptr) {
        return;
    }
    hudState = state;
    state->Enter(*this);
}

void HUDController::SyncHeadlamp(int index) {
    // An index outside the list keeps the sprite already shown: with three sprites, -1 and 3 both
    // change nothing.
    if (headlampAnimator && index >= 0 && index < static_cast<int>(headLampSprite.size())) {
        SetSprite(headlampAnimator, headLampSprite[static_cast<std::size_t>(index)]);
    }
}

void HUDController::SyncWiper(int mode) {
    if (wiperAnimator && mode >= 0 && mode < static_cast<int>(wiperSprites.size())) {
        SetSprite(wiperAnimator, wiperSprites[static_cast<std::size_t>(mode)]);
    }
}

// The flag is crossed on purpose of the label: a running engine gets offSprite and a stopped one
// onSprite. SyncDoor crosses its flag the same way, while the parking brake and the strobes follow
// theirs directly.
void HUDController::SyncStarter(bool engineOn) { SetSprite(starterAnimator, engineOn ? offSprite : onSprite); }

void HUDController::SyncDoor(bool isOpen) { SetSprite(doorAnimator, isOpen ? closeSprite : openSprite); }

void HUDController::SetParkingBrakesButtonState(bool isOn) {
    SetSprite(parkingButtonAnimator, isOn ? parkingOnSprite : parkingOfSprinte);
}

void HUDController::SyncGearAnimator(bool forward) {
    SetSprite(gearAnimator, forward ? forwardGearSprite : reverseGearSprite);
}

void HUDController::SyncStrobes(bool isOn) {
    if (!strobesAnimator) {
        engine::Log::Error("strobesAnimator is empty in UIController -> ControllerRig");
    } else {
        SetSprite(strobesAnimator, isOn ? strobesOnSprite : strobesOffSprite);
    }
    if (!strobesButton) {
        engine::Log::Error("strobesButton is empty in UIController -> ControllerRig");
        return;
    }
    // The button disappears for a bus without strobe elements, and also when OnEnable found no
    // visual effects.
    strobesButton->SetActive(m_visualEffects && m_visualEffects->HaveAnyStrobeElement());
}

// The state does the tinting because the lit and unlit colours depend on the current opacity
// level.
void HUDController::SyncCarSignals(VehicleState* state) {
    if (hudState != nullptr) {
        hudState->SyncSignal(*this, state);
    }
}

void HUDController::DisplayHornButton(bool on) {
    if (hornAnimator) {
        // Only the colour changes, so the horn object stays active; the default hideColor has
        // alpha 0.
        hornAnimator->neutral.color = on ? showColor : hideColor;
    }
}

void HUDController::ShowNativeUnit(bool on) {
    if (nativeUnit) {
        nativeUnit->SetEnabled(on);
    }
}

void HUDController::ShowTouchScreenButtonOnly(bool on) {
    for (const auto* object : {&dynamicController, &pauseButton, &visibilityButton}) {
        if (*object) {
            (*object)->SetActive(on);
        }
    }
}

void HUDController::SetSwitchState(const std::string& name, bool on) {
    if (_inputRig) {
        _inputRig->rig.SetSwitchState(name, on);
    }
}

void HUDController::EnableStarter(bool on) {
    if (starterAnimator) {
        // Switches the parent object, so whatever else hangs under it goes on or off too. A
        // starter without a parent is left as it is.
        if (engine::Transform* parent = starterAnimator->transform().parent()) {
            parent->gameObject().SetActive(on);
        }
    }
}

// Reads gearState without changing it, so the gear must be set before the call. With true, Fire2
// is the throttle and Fire3 the brake; with false they trade places and separateReverse is on.
void HUDController::SyncAxisScale() {
    if (engine::InputRig::active() == nullptr || !m_machine) {
        return;
    }
    if (auto* input = m_machine->GetComponent<ZORVEKVehicleStandardInput>()) {
        input->separateReverse = !gearState;
        input->throttleAxis = gearState ? "Fire2" : "Fire3";
        input->brakeAxis = gearState ? "Fire3" : "Fire2";
    }
}

void HUDController::SetTotalCamera() {
    engine::GameObject* camera = engine::GameObject::FindWithTag(kMainCameraTag);
    const auto* cameras = camera != nullptr ? camera->GetComponent<ZORVEKVehicleCameraController>() : nullptr;
    if (cameras != nullptr) {
        cameraTotal = cameras->totalVehicleCamera;
    }
    using M = VehicleCameraMode;
    // A total of 4 leaves out DeckView; other totals get the five-mode list. If no camera
    // controller was found, cameraTotal keeps its earlier value, initially 4.
    activeCameraModes = cameraTotal == 4 ? std::vector<M>{M::SmoothFollow, M::DriverView, M::MouseOrbit, M::Cinematic_01}
                                         : std::vector<M>{M::SmoothFollow, M::DriverView, M::DeckView, M::MouseOrbit,
                                                          M::Cinematic_01};
}

void HUDController::SetCameraState(VehicleCameraMode mode) {
    // Places count from 1. The call that finds the list empty fills it and shows place 1. Later,
    // MouseOrbit at index 3 of five modes gives "4/5", and at index 2 of four gives "3/4"; a mode
    // outside the list gives place 0.
    int place = 1;
    if (activeCameraModes.empty()) {
        SetTotalCamera();
    } else {
        const auto found = std::find(activeCameraModes.begin(), activeCameraModes.end(), mode);
        place = found == activeCameraModes.end() ? 0 : static_cast<int>(found - activeCameraModes.begin()) + 1;
    }
    if (cameraButtonText) {
        cameraButtonText->SetText(std::to_string(place) + "/" + std::to_string(cameraTotal));
    }
}

void HUDController::EnableHUDFloatUnit(bool on) {
    if (!floatHudButton) {
        return;
    }
    // Hiding needs no permission, and a button already in view ends here too, so repeated show
    // calls do not replay the sound.
    if (!on || floatHudButton->activeInHierarchy()) {
        floatHudButton->SetActive(on);
        return;
    }
    // From here on the button is hidden and is to be shown, which is allowed only while the float
    // unit is available.
    if (!isHUDFloatAvailable) {
        return;
    }
    floatHudButton->SetActive(true);
    if (_firstFloatUnit) {
        _firstFloatUnit = false;
        return;
    }
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr;
    if (auto* source = ui != nullptr ? ui->GetComponent<engine::AudioSource>() : nullptr; source && bounceSound) {
        source->PlayOneShot(bounceSound);
    }
}

// Withdraws the availability as well as the button, so later show calls do nothing until
// isHUDFloatAvailable is set again.
void HUDController::ApplyFloatUnit() {
    EnableHUDFloatUnit(false);
    isHUDFloatAvailable = false;
}

void HUDController::ChangeHUDOpacity(engine::ButtonSpriteAnimator& animator, float opacity) {
    animator.neutral.color.a = opacity;
}

void HUDController::ChangeHUDOpacity(engine::Text& text, float opacity) { text.SetAlpha(opacity); }

void HUDController::ChangeHUDConfig(engine::SpriteConfig& config, float opacity, float scale) {
    config.color.a = opacity;
    config.scale = scale;
}
