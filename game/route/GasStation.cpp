/*
 * Runs a refuelling stop, from the bus entering the trigger until the controls are handed back.
 * The trigger starts Wait, which polls until the bus stands still in a going game; Preparation
 * then fills the fuel menu and hooks its callbacks to this station. A purchase is charged and
 * recorded in the career at once, and only then do the camera flight, the counting display and a
 * short hold follow. The tank itself is changed at the very end, in EnableCameraController, from
 * the target level fixed at the purchase.
 */
#include "game/route/GasStation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/text/Culture.hpp"
#include "engine/text/Format.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/FuelMenu.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/route/UIController.hpp"

namespace {
// The turn outlasts the flight by two seconds, so counting starts while the camera is still
// turning towards the pump.
constexpr float kFlightSeconds = 3.0f;
constexpr float kTurnSeconds = 5.0f;
constexpr float kHoldSeconds = 3.0f;
constexpr float kPumpNearClip = 0.1f;

std::string Counter(const char* pattern, float value) {
    return engine::Format::Composite(pattern, engine::Culture::Invariant(), value);
}

template <class T>
engine::Ref<T> ComponentOf(const engine::Ref<engine::GameObject>& object) {
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}
}  // namespace

void GasStation::Start() {
    beingProcessed = false;
    _audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    _gc = GameController::Instance();
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void GasStation::OnTriggerEnter(engine::Collider& other) {
    // The flag keeps a second collider of the bus, or a new entry, from starting another Wait
    // beside the first.
    if (other.gameObject().tag() != TagManager::Player || beingProcessed) return;
    GameController* gc = GameController::Instance();
    if (gc == nullptr || !gc->playerBus) return;
    bus = gc->playerBus;
    v_controller = ComponentOf<engine::VehicleController>(bus);
    v_rigidbodyPause = ComponentOf<ZORVEKRigidbodyPause>(bus);
    beingProcessed = true;
    StartRoutine(Wait());
}

// The speed is sampled before the wait and judged after it, so the menu opens at least waitTime
// after the bus was seen at rest. A bus without a vehicle controller counts as standing. Real time
// keeps the polling alive while the clock is stopped; a paused game just goes round again.
engine::Routine GasStation::Wait() {
    for (;;) {
        // Whole metres a second, halves to even: a bus rolling at 0.4 m/s is at rest.
        const float sample = std::nearbyint(v_controller ? v_controller->speed() : 0.0f);
        co_await engine::WaitForSecondsRealtime(waitTime);
        if (sample != 0.0f) continue;
        GameController* gc = GameController::Instance();
        if (gc != nullptr && gc->GetGameState() == GameState::ON_GOING) {
            Preparation();
            co_return;
        }
    }
}

void GasStation::Preparation() {
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr;
    fuelMenu = engine::Ref<FuelMenu>(ui != nullptr && ui->fuelMenu ? ui->fuelMenu->GetComponent<FuelMenu>() : nullptr);
    fuelBus = ComponentOf<MachineController>(bus);
    if (fuelBus) fuelBus->inSPBU = true;
    current = 0.0f;
    if (!fuelMenu || !fuelBus) return;
    // The menu holds these callbacks and may outlive the station, so each one checks self before
    // calling into it.
    engine::Ref<GasStation> self(this);
    fuelMenu->OnCloseMenu = [self] {
        if (self) self->OnMenuClosed();
    };
    fuelMenu->StartRefill = [self](float price, float level) {
        if (self) self->StartRefillAnimation(price, level);
    };
    fuelMenu->SetCapacity(fuelBus->capacity);
    // Rounded down to match the slider's whole litres: 41.5 litres are shown as 41. The purchase
    // below goes back to the exact level.
    fuelMenu->SetCurrentLevel(std::floor(fuelBus->FuelLevel()));
    fuelMenu->gameObject().SetActive(true);
    if (AdManager::instance != nullptr) AdManager::instance->ShowBigBanner();
}

void GasStation::OnDestroy() {
    if (!fuelMenu) return;
    // A dialog left open by a station that goes with its track could never be closed by its buttons.
    if (fuelMenu->gameObject().activeSelf() && !refilling_) OnMenuClosed();
    // Nor may it be offered again for this station (an advertisement offer still running).
    fuelMenu->OnCloseMenu = nullptr;
    fuelMenu->StartRefill = nullptr;
}

void GasStation::OnMenuClosed() {
    if (fuelMenu) fuelMenu->gameObject().SetActive(false);
    if (AdManager::instance != nullptr) AdManager::instance->HideBigBanner();
}

// A negative currentFuel means the target is worked out here as level plus litres needed;
// otherwise it is the target itself. Example: capacity 100, level 41.5, needed 59 gives a wanted
// level of 100.5, so the target is 100 and 58.5 litres are bought. At a price of 9 that is 526.5,
// charged as 526 because the cast drops the fraction.
void GasStation::StartRefillAnimation(float gasPrice, float currentFuel) {
    if (!fuelMenu || !fuelBus) return;
    refilling_ = true;
    if (v_rigidbodyPause) v_rigidbodyPause->SetPause(true);
    _gasPrice = gasPrice;
    const float needed = fuelMenu->FuelNeeded();
    // The bought litres go on top of the unrounded level the dialog started from.
    const float level = fuelBus->FuelLevel();
    const float wanted = currentFuel < 0.0f ? level + needed : currentFuel;
    // The slider counts whole litres from the level rounded down: a full tank is never more than
    // fits, and the litres that do not fit are not charged.
    _fuelFinal = std::min(wanted, fuelBus->capacity);
    litresBought_ = wanted > fuelBus->capacity ? std::clamp(fuelBus->capacity - level, 0.0f, needed) : needed;
    EventManager::TriggerEvent(GameplayEvent::PayFuel(static_cast<int>(litresBought_ * gasPrice)));
    // The fuel paid for is kept with the money it cost: a route left or a process ended before the
    // pump is done still has it.
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->gameMode != nullptr) gc->gameMode->KeepFuel(_fuelFinal);
    UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr;
    if (ui != nullptr && ui->controllerRig) ui->controllerRig->SetActive(false);
    camController = engine::Ref<ZORVEKVehicleCameraController>(ZORVEKVehicleCameraController::Main());
    // Switched off so that it does not contend with the tweens for the camera's pose;
    // EnableCameraController switches it on again.
    if (camController) camController->SetEnabled(false);
    if (!mainCamera) mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    if (mainCamera) mainCamera->nearClipPlane = kPumpNearClip;
    // Without a camera or zoom position this starts the counting routine straight away. That
    // routine waits at least a second before its first count, so the reset below still comes
    // first.
    FlyCameraToPump();
    ResetGasMachine();
}

void GasStation::FlyCameraToPump() {
    engine::Ref<GasStation> self(this);
    if (!mainCamera || !zoomPosition) {
        RefillProcess();
        return;
    }
    engine::Transform& camera = mainCamera->transform();
    engine::DOMove(camera, zoomPosition->transform().position(), kFlightSeconds)
        ->SetEase(engine::Ease::OutQuart)
        ->OnComplete([self] {
            if (self) self->RefillProcess();
        });
    if (!zoomTarget) return;
    // Measured from the pump position rather than from where the camera is now, so the view is
    // right once the flight has ended. Two points that coincide give no direction, and the
    // identity rotation is used instead.
    engine::Vector3 look = zoomTarget->transform().position() - zoomPosition->transform().position();
    if (look.magnitude() < 0.00001f) look = {0.0f, 0.0f, 0.0f};
    const engine::Quaternion from = camera.rotation();
    const engine::Quaternion to =
        look.magnitude() > 0.0f ? engine::Quaternion::LookRotation(look) : engine::Quaternion::identity();
    engine::Ref<engine::Camera> lens = mainCamera;
    // The tween drives a plain 0 to 1 fraction, and the rotation is interpolated from the fixed
    // starting pose, so no error builds up over the frames.
    engine::Tweens::To<float>([] { return 0.0f; },
                              [lens, from, to](float t) {
                                  if (lens) lens->transform().SetRotation(engine::Quaternion::Slerp(from, to, t));
                              },
                              1.0f, kTurnSeconds);
}

void GasStation::RefillProcess() { StartRoutine(UpdateText(litresBought_)); }

// Counts the display up to the litres bought; the tank is not touched here. The last step is cut
// to fit: with a step of 1 and a total of 58.5 the count goes from 58 to 58.5, and the loop ends
// on exact equality. refillStep must be above zero for the loop to end. A total of zero skips the
// counting but still runs the sounds and the ending.
engine::Routine GasStation::UpdateText(float total) {
    PlayClip(beginClip, false);
    co_await engine::WaitForSeconds((beginClip ? beginClip->length() : 0.0f) + 1.0f);
    PlayClip(processClip, true);
    while (current < total) {
        current = std::min(current + refillStep, total);
        UpdateGasMachine();
        co_await engine::WaitForSecondsRealtime(updateSpeed);
    }
    // The looping clip is stopped explicitly because PlayClip leaves the source playing when
    // endClip is missing.
    StopClip();
    PlayClip(endClip, false);
    EndRefillAnimation();
}

void GasStation::UpdateGasMachine() {
    if (totalPriceText) totalPriceText->SetText(Counter("{0,6:0}", current * _gasPrice));
    if (totalFuelText) totalFuelText->SetText(Counter("{0,6:0}", current));
}

// Needs _gasPrice and litresBought_ to be set already. The bottom price is the full cost, shown
// before counting begins.
void GasStation::ResetGasMachine() {
    if (totalPriceText) totalPriceText->SetText("0");
    if (totalFuelText) totalFuelText->SetText("0");
    if (priceTopText) priceTopText->SetText(Counter("{0,5:0}", _gasPrice));
    if (priceBottomText) priceBottomText->SetText(Counter("{0,5:0}", _gasPrice * litresBought_));
}

void GasStation::EndRefillAnimation() {
    // The camera holds its place at the pump for the length of the hold.
    engine::Ref<GasStation> self(this);
    Invoke(
        [self] {
            if (self) self->EnableCameraController();
        },
        kHoldSeconds);
}

void GasStation::EnableCameraController() {
    if (fuelBus) {
        // The gap is taken from the level at this moment, not at the purchase, so fuel burned
        // during the animation is made up too.
        fuelBus->UpdateFuel(_fuelFinal - fuelBus->FuelLevel());
        fuelBus->KeepFuelInCareer();
    }
    if (camController) camController->SetEnabled(true);
    GameController* gc = GameController::Instance();
    UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr;
    if (ui != nullptr && ui->controllerRig) ui->controllerRig->SetActive(true);
    // With the engine off the body stays held; the engine start releases it later.
    if (fuelBus && fuelBus->isEngineOn() && v_rigidbodyPause) v_rigidbodyPause->pause = false;
    refilling_ = false;
}

// Without a clip just the loop flag changes, and whatever is playing goes on.
void GasStation::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    if (!_audioSource) return;
    _audioSource->loop = loop;
    if (clip) {
        _audioSource->SetClip(clip);
        _audioSource->Play();
    }
}

void GasStation::StopClip() {
    if (_audioSource) _audioSource->Stop();
}
