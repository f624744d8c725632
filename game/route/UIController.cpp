/*
 * Drives the in-game interface of a route. Start registers the event listeners, looks up the bus,
 * camera and menu components and then applies the player's settings, which reach their targets
 * through those components. After that, events update the HUD, the minimap placement and the
 * player's cash, while Update polls the keys and refills the dashboard. Both dashboard layouts are
 * fed through _minimapPlacement, so the current one gets the figures. A component that was not
 * found leaves an empty ref, and the step that needs it is skipped.
 */
#include "game/route/UIController.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/SteeringController.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/core/PopupParam.hpp"
#include "game/core/SettingsMenu.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/ServiceMenuContainer.hpp"
#include "game/traffic/TrafficController.hpp"

namespace {
constexpr const char* kMainCameraTag = "MainCamera";
constexpr float kNoRestorePointFound = 999999.0f;
constexpr float kWarningBlinkRate = 8.0f;
const engine::Vector2 kDriverViewTouchZoneMin{226.5f, 161.5f};
const engine::Vector2 kDriverViewTouchZoneMax{-150.5f, 0.0f};

template <class T>
engine::Ref<T> ComponentOf(const engine::Ref<engine::GameObject>& object) {
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}
}  // namespace

HUDController* UIController::CarInput() const {
    return controllerRig ? controllerRig->GetComponent<HUDController>() : nullptr;
}

// The old placement is switched off before the new one is switched on, so passing the current
// placement again still ends with it active. Passing null leaves no panel, and DisplayDashboard
// then returns early.
void UIController::SetMinimapPlacement(MinimapPlacement* placement) {
    if (_minimapPlacement != nullptr) {
        _minimapPlacement->SetActive(false);
    }
    _minimapPlacement = placement;
    if (placement != nullptr) {
        placement->SetActive(true);
        // Filled at once: the panel is written every frame only while the game is going, and a panel
        // placed while it is not (the driver view chosen before driving off) would show its blank texts.
        DisplayDashboard();
    }
}

bool UIController::GameIsGoing() const {
    return gameController != nullptr && gameController->GetGameState() == GameState::ON_GOING;
}

// The listeners are registered before the bus is looked up, so they are in place even when Start
// gives up for want of a bus; listening_ makes OnDestroy remove them in that case too.
void UIController::Start() {
    EventManager::AddListener<GameplayEvent::GameOver>(this, &UIController::GameOver);
    EventManager::AddListener<GameplayEvent::HUDChanged>(this, &UIController::OnHUDChanged);
    EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(this, &UIController::OnVehicleCameraChanged);
    EventManager::AddListener<GameplayEvent::PayFuel>(this, &UIController::OnPayFuel);
    EventManager::AddListener<GameplayEvent::TollPaid>(this, &UIController::OnPayToll);
    listening_ = true;
    gameController = GameController::Instance();
    _busObject = gameController != nullptr ? gameController->playerBus : engine::Ref<engine::GameObject>();
    if (!_busObject) {
        engine::Log::Error("_busObject is null");
        return;
    }
    TakeBusComponents();
    SyncHUD(nullptr);
    if (_vehicleCameraController) {
        _vehicleCameraController->mode = VehicleCameraMode::SmoothFollow;
    }
    if (HUDController* hud = CarInput()) {
        hud->SetCameraState(VehicleCameraMode::SmoothFollow);
    }
    ApplyPlayerSettings();
    mapOnTop.Initialize();
    mapAttached.Initialize();
    SetMinimapPlacement(&mapOnTop);
}

// Besides the bus, this reads the camera found by its tag, the two menus and the controller rig.
// Start is the one caller, so a later change of _busObject would not reach these refs.
void UIController::TakeBusComponents() {
    _vehicleRigidbody = ComponentOf<engine::Rigidbody>(_busObject);
    _vehicleRigidBodyPause = ComponentOf<ZORVEKRigidbodyPause>(_busObject);
    _vehicleVisualEffects = ComponentOf<ZORVEKVehicleVisualEffects>(_busObject);
    _vehicleController = ComponentOf<engine::VehicleController>(_busObject);
    _machineController = ComponentOf<MachineController>(_busObject);
    _vehicleCameraController = ComponentOf<ZORVEKVehicleCameraController>(
        engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag(kMainCameraTag)));
    _serviceMenuContainer = ComponentOf<ServiceMenuContainer>(serviceMenu);
    _settingMenuContainer = ComponentOf<SettingsMenu>(settingMenu);
    _inputRig = ComponentOf<engine::TouchInputRig>(controllerRig);
    _steeringController = ComponentOf<SteeringController>(controllerRig);
}

void UIController::OnEnable() {
    if (CraneServiceButton) {
        CraneServiceButton->SetActive(true);
    }
}

void UIController::OnDestroy() {
    // Start may not have run for this object, and then there is nothing to remove. The list below
    // has to match the one in Start, since a listener left behind would be called on a destroyed
    // object.
    if (!listening_) {
        return;
    }
    EventManager::RemoveListener<GameplayEvent::GameOver>(this, &UIController::GameOver);
    EventManager::RemoveListener<GameplayEvent::HUDChanged>(this, &UIController::OnHUDChanged);
    EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(this, &UIController::OnVehicleCameraChanged);
    EventManager::RemoveListener<GameplayEvent::PayFuel>(this, &UIController::OnPayFuel);
    EventManager::RemoveListener<GameplayEvent::TollPaid>(this, &UIController::OnPayToll);
    listening_ = false;
}

// The HUD is filled from the vehicle state carried by the event, not from _machineController. A
// null event, or one without a state, leaves the HUD as it was.
void UIController::SyncHUD(const GameplayEvent::HUDChanged* event) {
    HUDController* hud = CarInput();
    if (hud == nullptr || event == nullptr || event->vehicleState == nullptr) {
        return;
    }
    const MachineController& machine = *event->vehicleState;
    hud->SyncHeadlamp(static_cast<int>(machine.headlamp));
    hud->SyncCarSignals(machine.signalStates);
    hud->SyncStarter(machine.isEngineOn());
    hud->SyncGearAnimator(machine.gearStateForward);
    hud->SyncDoor(machine.isDoorsOpened());
    hud->SyncWiper(static_cast<int>(machine.wiperMode));
    hud->SyncStrobes(machine.isStrobesOn());
    hud->SetParkingBrakesButtonState(machine.isParkingBrakeOn());
}

void UIController::ApplySteering(const GameSettings& settings) {
    HUDController* hud = CarInput();
    auto apply = [hud](const Steer& steer) {
        if (hud != nullptr) {
            hud->DisplayHornButton(steer.mode != Steer::SteerMode::Wheel);
            hud->ShowNativeUnit(steer.mode == Steer::SteerMode::Wheel);
        }
    };
    const std::vector<Steer>* steers = _settingMenuContainer ? &_settingMenuContainer->steers : nullptr;
    // With a list, each entry's switch is set, so the old choice goes off as the new one goes on:
    // with ids 0, 1 and 2 and steerID 1, only 1 ends up on. A steerID not in the list switches
    // them all off and leaves the HUD alone.
    if (steers != nullptr && !steers->empty()) {
        for (const Steer& steer : *steers) {
            if (_inputRig) {
                _inputRig->rig.SetSwitchState(steer.id, steer.id == settings.steerID);
            }
            if (steer.id == settings.steerID) {
                apply(steer);
            }
        }
        return;
    }
    // With no list to walk, the chosen switch is turned on but no other is turned off, and the
    // steer data comes from the database.
    if (_inputRig) {
        _inputRig->rig.SetSwitchState(settings.steerID, true);
    }
    apply(Database::GetSteer(settings.steerID));
}

// Leaves at once when there is no player or no settings, so nothing is half applied.
// _playerSettings shares ownership of the player's settings object, which keeps the reference used
// below valid.
void UIController::ApplyPlayerSettings() {
    GameController* gc = gameController != nullptr ? gameController : GameController::Instance();
    if (gc == nullptr || gc->player == nullptr || !gc->player->settings) {
        return;
    }
    _playerSettings = gc->player->settings;
    const GameSettings& settings = *_playerSettings;
    ApplySteering(settings);
    // The tilt's full range narrows with the sensitivity, in steps of a tenth.
    const int k = static_cast<int>(std::ceil(static_cast<float>(settings.steerSensitivity) / 10.0f));
    // Each step takes 5 off 70: a sensitivity of 50 gives k = 5 and a range of 45, 55 rounds up to
    // k = 6 and gives 40, and 100 gives 20.
    float range = 70.0f - 25.0f * (static_cast<float>(k) / 5.0f);
    // Reached above a sensitivity of 120, where k is 13 or more and the formula gives 5 or less;
    // the fixed 10 keeps the range from falling to zero or below.
    if (range <= 5.0f) {
        range = 10.0f;
    }
    if (_inputRig) {
        _inputRig->rig.tilt().analogRange = engine::Vector2(range, 5.0f);
    }
    // SwipeController flips _leftControl, so this comparison keeps a second call with unchanged
    // settings from mirroring the controls back.
    if (settings.steerLeft != _leftControl) {
        SwipeController();
    }
    engine::QualitySettings::SetQualityLevel(settings.graphic);
    if (_steeringController) {
        _steeringController->ApplySteerChanges(static_cast<float>(settings.steerSensitivity), settings.steerID);
    }
    // The seat's stored yaw; the driver-seat view turns to it at once.
    const float seatYaw = gc->player->settings->busPreferences.Get(gc->player->selectedBusID).driverHPosAdj;
    if (_vehicleCameraController) {
        _vehicleCameraController->attachTo.driverPosPref = seatYaw;
        _vehicleCameraController->attachTo.AdjustDefaultRotation();
    }
    if (TrafficController* traffic = gc->sceneController ? gc->sceneController->Traffic() : nullptr) {
        traffic->ChangeTrafficDensity(TrafficController::DensityFromSettings());
    }
    if (_vehicleVisualEffects) {
        _vehicleVisualEffects->EnableRearviewMirror(settings.leftRearView, settings.rightRearView);
    }
}

void UIController::SwipeController() {
    HUDController* hud = CarInput();
    if (hud != nullptr && hud->dynamicController) {
        for (const auto& child : hud->dynamicController->children()) {
            SwipePosition(*child);
        }
    }
    _leftControl = !_leftControl;
}

// Negating the local x mirrors the object about its parent's origin: 120 becomes -120, y and z
// stay, and a second call restores the position.
void UIController::SwipePosition(engine::GameObject& object) {
    engine::Vector3 local = object.transform().localPosition();
    local.x = -local.x;
    object.transform().SetLocalPosition(local);
}

void UIController::OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& event) {
    HUDController* hud = CarInput();
    if (hud == nullptr) {
        return;
    }
    // The camera's own mode decides the touch zone and the HUD state; the event's mode is the
    // fallback when no camera controller was found.
    const VehicleCameraMode mode = _vehicleCameraController ? _vehicleCameraController->mode : event.mode;
    if (auto* zone = hud->touchZone ? hud->touchZone->GetComponent<engine::RectTransform>() : nullptr) {
        const bool driver = mode == VehicleCameraMode::DriverView;
        zone->SetOffsetMin(driver ? kDriverViewTouchZoneMin : engine::Vector2(0.0f, 0.0f));
        zone->SetOffsetMax(driver ? kDriverViewTouchZoneMax : engine::Vector2(0.0f, 0.0f));
    }
    hud->SetCameraState(mode);
    SetMinimapPlacement(event.mode == VehicleCameraMode::DriverView ? static_cast<MinimapPlacement*>(&mapAttached)
                                                                     : static_cast<MinimapPlacement*>(&mapOnTop));
}

// Charges only when the game mode says that fuel is paid for. KeepMoney follows AddCash, so it
// runs with the reduced balance; OnPayToll keeps the same order under its own condition.
void UIController::OnPayFuel(const GameplayEvent::PayFuel& event) {
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->gameMode != nullptr && gc->player != nullptr && gc->gameMode->IsPayBuyFuel()) {
        // The cast to a signed type comes before the minus, so a TotalPaid of 15000 is added as
        // -15000 even if the field is unsigned.
        gc->player->AddCash(-static_cast<long long>(event.TotalPaid));
        gc->gameMode->KeepMoney();
    }
}

void UIController::OnPayToll(const GameplayEvent::TollPaid& event) {
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->gameMode != nullptr && gc->player != nullptr && gc->gameMode->IsPayToll()) {
        gc->player->AddCash(-static_cast<long long>(event.TotalPaid));
        gc->gameMode->KeepMoney();
    }
}

void UIController::GameOver(const GameplayEvent::GameOver&) {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "popuptitle_gameover";
    param->message = "popupmessage_gameover";
    // The popup runs the action later, when this controller may be gone, so the lambda keeps a Ref
    // and tests it.
    engine::Ref<UIController> self(this);
    param->actions.emplace_back("popup_ok", [self] {
        if (self) self->ExitGame();
    });
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void UIController::ExitGame() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr) {
        gc->EndGame(menuSceneName);
    }
}

// A source that is missing counts as 0. Passengers are counted in career mode only, so in other
// modes the panel shows 0 and the cabin-full warning stays off.
void UIController::DisplayDashboard() {
    GameController* gc = gameController;
    if (gc == nullptr || _minimapPlacement == nullptr) {
        return;
    }
    PassengerController* passengersOnRoute = gc->passengerController.get();
    const int passengers = gc->gameMode == GameMode::CAREER_MODE && passengersOnRoute != nullptr
                               ? static_cast<int>(passengersOnRoute->passengerOnBus.size())
                               : 0;
    const int limit = _vehicleVisualEffects ? _vehicleVisualEffects->passengerCountLimit : 0;
    const float cash = gc->player != nullptr ? static_cast<float>(gc->player->cash) : 0.0f;
    // The factor 3.6 converts metres per second to kilometres per hour: 20 with a speedMarkup of 1
    // shows 72. The absolute value keeps the figure positive in reverse.
    const float speed = std::fabs((_vehicleController ? _vehicleController->speed() : 0.0f) * 3.6f * gc->speedMarkup);
    const float fuel = _machineController ? std::nearbyint(_machineController->FuelLevel()) : 0.0f;
    _minimapPlacement->DisplayInfo(passengers, limit, cash, speed, fuel);
    ShowCabinFullWarning(passengers, limit);
}

// Reads gameController without a test because DisplayDashboard, its caller, has already returned
// on null.
void UIController::ShowCabinFullWarning(int passengers, int limit) {
    const PassengerController* passengerService = gameController->passengerController.get();
    // DisplayDashboard passes a limit of 0 when the visual effects are missing; without the first
    // test, 0 passengers would already count as a full cabin. A full bus with closed doors, or
    // with nobody waiting nearby, shows no warning.
    const bool shown = limit > 0 && passengers >= limit && passengerService != nullptr &&
                       passengerService->isAnyPassengerNearPlayerBus && _machineController &&
                       _machineController->isDoorsOpened();
    if (cabinFullVisibility.ThisFrame(shown)) {
        for (const auto& text : cabinFullMessages) {
            if (text) text->gameObject().SetActive(shown);
        }
    }
    if (shown) {
        // The absolute sine falls to 0 every pi / 8, about 0.39 seconds, so the text pulses
        // roughly two and a half times a second.
        const float alpha = std::fabs(std::sin(kWarningBlinkRate * engine::Time::time()));
        for (const auto& text : cabinFullMessages) {
            if (text) text->SetAlpha(alpha);
        }
    }
}

void UIController::DisplayHUDDashboard(bool on) {
    if (HUDController* hud = CarInput()) {
        hud->ShowTouchScreenButtonOnly(on);
    }
    if (dashboardCanvas) {
        dashboardCanvas->SetActive(on);
    }
}

void UIController::GotoMenu(engine::GameObject* source, engine::GameObject* destination) {
    _lastMenu = engine::Ref<engine::GameObject>(source);
    if (source != nullptr) {
        source->SetActive(false);
    }
    if (destination != nullptr) {
        destination->SetActive(true);
    }
}

void UIController::GoBackFromMenu(engine::GameObject* current) {
    if (!_lastMenu) {
        if (current != nullptr) current->SetActive(false);
        return;
    }
    // GotoMenu stores the current menu as the last one, so the ref is cleared afterwards;
    // otherwise a second step back would reopen the menu just left. Going from pause to settings
    // and back shows pause again and leaves no further step.
    GotoMenu(current, _lastMenu.get());
    _lastMenu = {};
}

void UIController::CloseMenu(engine::GameObject* current) {
    if (current != nullptr) {
        current->SetActive(false);
    }
}

void UIController::GotoRestMenu() {
    if (pauseMenu) {
        pauseMenu->SetActive(true);
    }
}

void UIController::SaveRestorePoint(engine::GameObject* point) {
    if (point == nullptr) {
        return;
    }
    for (const auto& known : restorePoints) {
        if (known.get() == point) return;
    }
    restorePoints.emplace_back(point);
}

engine::Transform* UIController::GetNearestRestorePoint() const {
    GameController* gc = GameController::Instance();
    engine::Transform* best = gc != nullptr && gc->playerSpawner ? &gc->playerSpawner->transform() : nullptr;
    if (!_busObject) {
        return best;
    }
    const engine::Vector3 bus = _busObject->transform().position();
    // The spawner's own distance is not compared: a listed point nearer than this bound replaces
    // it, so the spawner serves when the list yields nothing. The strict comparison below keeps
    // the earlier of two equally distant points. With neither spawner nor point the result is
    // null.
    float bestDistance = kNoRestorePointFound;
    for (const auto& point : restorePoints) {
        if (!point) continue;
        const float distance = engine::Vector3::Distance(point->transform().position(), bus);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &point->transform();
        }
    }
    return best;
}

void UIController::Update() {
    if (!GameIsGoing() || !_busObject) {
        return;
    }
    // The key comes from the bus's pause component, so a key set there applies here too; P stands
    // in without it.
    const engine::KeyCode pauseKey =
        _vehicleRigidBodyPause ? _vehicleRigidBodyPause->pauseKey : engine::KeyCode::P;
    if (engine::Input::GetKeyDown(pauseKey) && pauseMenu) {
        pauseMenu->SetActive(true);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::F5)) {
        ShowServicePopup();
    }
    DisplayDashboard();
}
