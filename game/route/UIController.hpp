// The in-drive interface controller: HUD in step with the bus, dashboard panel, settings, payments, menus and crane.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/ChangedTrigger.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/route/MinimapPlacement.hpp"

class GameController;
class GameSettings;
class HUDController;
class MachineController;
class RestMenuContainer;
class ServiceMenuContainer;
class SettingsMenu;
class SteeringController;
class ZORVEKRigidbodyPause;
class ZORVEKVehicleCameraController;
class ZORVEKVehicleVisualEffects;

namespace engine {
class Rigidbody;
class Transform;
class VehicleController;
}  // namespace engine

/// The driving interface of a route, instantiated from the game controller's interface template
/// when the gameplay scene is prepared. It finds the bus's components once when it starts; the
/// per-frame work (pause key, F5, dashboard) runs only while the game is going.
class UIController : public engine::Behaviour {
public:
    static constexpr int kCranePrice = 20000;

    engine::Ref<engine::GameObject> controllerRig;
    std::string menuSceneName = "Main";
    engine::Ref<engine::GameObject> CraneServiceButton;
    engine::Ref<engine::Canvas> MenuCanvas;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> serviceMenu;
    engine::Ref<engine::GameObject> settingMenu;
    engine::Ref<engine::GameObject> completeMenu, shareScreenshotMenu;
    engine::Ref<engine::GameObject> fuelMenu;
    engine::Ref<engine::GameObject> craneLoader;
    float loadingMapWait = 2.0f;
    engine::Ref<engine::Rigidbody> _vehicleRigidbody;
    engine::Ref<ZORVEKRigidbodyPause> _vehicleRigidBodyPause;
    engine::Ref<ZORVEKVehicleVisualEffects> _vehicleVisualEffects;
    engine::Ref<ZORVEKVehicleCameraController> _vehicleCameraController;
    engine::Ref<engine::VehicleController> _vehicleController;
    engine::Ref<MachineController> _machineController;
    engine::Ref<ServiceMenuContainer> _serviceMenuContainer;
    GameController* gameController = nullptr;
    engine::Ref<engine::GameObject> _busObject;
    std::vector<engine::Ref<engine::GameObject>> restorePoints;
    engine::Ref<engine::GameObject> nearestRestorePoint;
    engine::Ref<engine::GameObject> dashboardCanvas;
    UpperRight mapOnTop;
    AttachTo mapAttached;
    std::vector<engine::Ref<engine::Text>> cabinFullMessages;
    ChangedTriggerBool cabinFullVisibility{false};
    bool _doReset = false;
    bool _leftControl = true;
    engine::Ref<engine::GameObject> _lastMenu;
    std::shared_ptr<GameSettings> _playerSettings;
    engine::Ref<SettingsMenu> _settingMenuContainer;
    engine::Ref<engine::TouchInputRig> _inputRig;
    engine::Ref<SteeringController> _steeringController;

    UIController() = default;
    /// The placements bind listeners to this object, so a clone starts from a fresh controller.
    UIController(const UIController&) = delete;
    UIController& operator=(const UIController&) = delete;

    MinimapPlacement* minimapPlacement() const { return _minimapPlacement; }
    void SetMinimapPlacement(MinimapPlacement* placement);
    HUDController* CarInput() const;

    void SyncHUD(const GameplayEvent::HUDChanged* event);
    void OnHUDChanged(const GameplayEvent::HUDChanged& event) { SyncHUD(&event); }
    void ApplyPlayerSettings();
    void OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& event);
    void OnPayFuel(const GameplayEvent::PayFuel& event);
    void OnPayToll(const GameplayEvent::TollPaid& event);
    void GameOver(const GameplayEvent::GameOver& event);
    void ExitGame();
    void DisplayDashboard();
    void DisplayHUDDashboard(bool on);
    void GotoMenu(engine::GameObject* source, engine::GameObject* destination);
    void GoBackFromMenu(engine::GameObject* current);
    void CloseMenu(engine::GameObject* current);
    void GotoRestMenu();
    void SwipeController();
    static void SwipePosition(engine::GameObject& object);
    void SaveRestorePoint(engine::GameObject* point);
    engine::Transform* GetNearestRestorePoint() const;

    // The crane service (UIControllerCrane.cpp).
    void ShowServicePopup();
    void ServicingVehicle();
    void CraneServiceLoading();
    void CraneServiceLoadingDone();
    void ResetToRestorePoint();
    void CustomResetVehicle();
    void WatchRewardedAd();
    void OnVideoRewarded();
    /// "Rp. 20.000".
    static std::string CranePriceText();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void TakeBusComponents();
    void ApplySteering(const GameSettings& settings);
    void ShowCabinFullWarning(int passengers, int limit);
    /// The crane's finish action: the bus upright on the restore point, at rest.
    void PlaceBusOnRestorePoint();
    bool GameIsGoing() const;

    MinimapPlacement* _minimapPlacement = nullptr;
    bool listening_ = false;
};
